// The command message builder: every pending item that fits, in table order;
// and the framing of every message the panel sends.
#include <algorithm>
#include <cstring>

#include "common/crc16.h"
#include "link/command_items.h"
#include "link/link_state.h"

namespace dryer_link {
namespace {

constexpr std::uint8_t kSentOnceOptions = kRestoreUserSettings | kSaveUserSettings;
// The bits of `panel_options` that are commands rather than settings.
static_assert(Item(ItemFor(kPanelOptions)).retire == Retire::kOnceLowBits);

// Reads the bytes an item sends. For a requested slot the flags are read
// before and after the bytes: when a screen rewrote the slot meanwhile the
// read is dropped (the item stays pending and goes out next cycle), so a
// half-written value never leaves the panel.
bool ReadItemData(const LinkState& state, const CommandItem& item, const std::uint8_t* before,
                  const StatusSnapshot* status, std::uint8_t* out) {
  if (item.source == Source::kStatusCopy) {
    std::memcpy(out, status->bytes.data() + item.from, item.length);
    return true;
  }
  // Get() loads with acquire, so the flag re-check cannot move before it.
  for (int i = 0; i < item.length; ++i) out[i] = state.requested.Get(item.from + i);
  for (int f = 0; f < item.flags; ++f) {
    if (state.pending.Load(item.number, f) != before[f]) return false;
  }
  return true;
}

// Every item that writes `mr_control` carries bit 7 as the status copy has
// it: that bit is the dryer's knob-press marker, and a message that flipped
// it would come back in the next frame as a press of the knob.
void KeepKnobMarker(const CommandItem& item, const StatusSnapshot& status, std::uint8_t* data) {
  const int at = kMrControl.offset - item.offset;
  if (at < 0 || at >= item.length) return;
  data[at] = static_cast<std::uint8_t>((data[at] & ~kMrKnobPressed) |
                                       (status.Byte(kMrControl) & kMrKnobPressed));
}

}  // namespace

bool BuildCommandMessage(LinkState& state, std::uint8_t* buffer) {
  std::uint8_t gen[kPendingFlagCount];
  state.pending.LoadAll(gen);

  // The status copy is read only when an item sends from it.
  StatusSnapshot status;
  bool have_status = false;

  int position = 2;
  int count = 0;
  for (const CommandItem& item : kCommandItems) {
    const std::uint8_t* flags = gen + FirstFlag(item.number);
    bool pending = false;
    for (int f = 0; f < item.flags; ++f) pending = pending || flags[f] != 0;
    if (!pending) continue;
    if (item.placement == Placement::kPositionTest && position >= kPositionLimit) continue;

    const bool covers_knob_marker =
        item.offset <= kMrControl.offset && kMrControl.offset < item.offset + item.length;
    if ((item.source == Source::kStatusCopy || covers_knob_marker) && !have_status) {
      status = state.status.Snapshot();
      have_status = true;
    }
    std::uint8_t data[kLongestItem];
    if (!ReadItemData(state, item, flags, &status, data)) continue;
    if (covers_knob_marker) KeepKnobMarker(item, status, data);

    std::uint8_t* p = buffer + position;
    p[0] = static_cast<std::uint8_t>(item.offset >> 8);
    p[1] = static_cast<std::uint8_t>(item.offset & 0xFF);
    p[2] = item.length;
    std::memcpy(p + kItemHeaderSize, data, item.length);
    position += static_cast<int>(kItemHeaderSize) + item.length;
    ++count;

    switch (item.retire) {
      case Retire::kOnce:
        state.pending.Retire(item.number, 0, flags[0]);
        break;
      case Retire::kOnceLowBits:
        // Save and restore of the user settings are commands, not
        // settings: they go out once and the request keeps the other bits.
        state.pending.Retire(item.number, 0, flags[0]);
        state.requested.Replace(item.from, data[0],
                                static_cast<std::uint8_t>(data[0] & ~kSentOnceOptions));
        break;
      case Retire::kPerFlag:
        for (int f = 0; f < item.flags; ++f) {
          if (item.echoes[f].mask == 0 && flags[f] != 0) {
            state.pending.Retire(item.number, f, flags[f]);
          }
        }
        break;
      default:
        break;
    }
  }
  buffer[0] = static_cast<std::uint8_t>(position + 2);
  buffer[1] = static_cast<std::uint8_t>(count);
  return count > 0;
}

std::span<const std::uint8_t> FrameMessage(MessageKind kind, std::uint8_t* transmit) {
  std::size_t length = 0;
  switch (kind) {
    case MessageKind::kIdle:
      length = std::copy(kIdleMessage.begin(), kIdleMessage.end(), transmit) - transmit;
      break;
    case MessageKind::kResync:
      length = std::copy(kResyncMessage.begin(), kResyncMessage.end(), transmit) - transmit;
      break;
    case MessageKind::kCommand:
      // Byte 0 already counts the two CRC bytes.
      length = common::Crc16Append(transmit, transmit[0] - 2u);
      break;
  }
  return {transmit, length};
}

}  // namespace dryer_link
