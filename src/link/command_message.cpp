// The command message builder: every pending item that fits, in table order.
#include <cstring>

#include "link/command_items.h"
#include "link/link_state.h"

namespace dryer_link {
namespace {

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

    if (item.source == Source::kStatusCopy && !have_status) {
      status = state.status.Snapshot();
      have_status = true;
    }
    std::uint8_t data[kLongestItem];
    if (!ReadItemData(state, item, flags, &status, data)) continue;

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
        // settings: they go out once and the request keeps only the upper
        // six bits.
        state.pending.Retire(item.number, 0, flags[0]);
        state.requested.Replace(item.from, data[0], static_cast<std::uint8_t>(data[0] & ~0x03));
        break;
      case Retire::kThreeFlags:
        if (flags[kItem60OnceFlag] != 0) {
          state.pending.Retire(item.number, kItem60OnceFlag, flags[kItem60OnceFlag]);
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

}  // namespace dryer_link
