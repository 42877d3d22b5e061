/*
 * Turns screen edits into requested item bytes, and gives editors the value to start from.
 * StartValue and CommitBits read through ItemStartBytes, and every commit ends in CommitItem,
 * which does the checking and touches the pending flags. Field-based calls first map the field to
 * an item number, where 0 means no item carries it: reading then falls back to the status copy and
 * committing returns false.
 */
#include "link/setting_editor.h"

#include <array>

#include "platform/clock.h"

namespace dryer_link {
namespace {

bool ValidItem(int number) {
  return number >= 1 && number <= kCommandItemCount;
}

}  // namespace

void ItemStartBytes(const LinkState& state, int number, std::uint8_t* out) {
  // An invalid number leaves `out` untouched, so callers fill it beforehand.
  if (!ValidItem(number)) return;
  const CommandItem& item = Item(number);
  if (item.source == Source::kRequested && state.pending.AnySet(number)) {
    for (int i = 0; i < item.length; ++i) out[i] = state.requested.Get(item.from + i);
    return;
  }
  // One snapshot keeps a multi-byte item from mixing two frames.
  const StatusSnapshot status = state.status.Snapshot();
  for (int i = 0; i < item.length; ++i) out[i] = status.Byte(item.offset + i);
}

bool CommitItem(LinkState& state, int number, std::span<const std::uint8_t> bytes, int flag) {
  if (!ValidItem(number)) return false;
  const CommandItem& item = Item(number);
  if (flag < 0 || flag >= item.flags) return false;
  if (item.source != Source::kRequested) {
    if (!bytes.empty()) return false;
    // Items that send the status copy carry no value of their own.
    state.pending.Raise(number, flag);
    return true;
  }
  if (bytes.size() != item.length) return false;
  // The slot's bytes change only between BeginWrite and EndWrite, and the flag goes in with
  // EndWrite, after the last byte.
  const PendingFlags::SlotWrite write = state.pending.BeginWrite(number);
  for (int i = 0; i < item.length; ++i) state.requested.Set(item.from + i, bytes[i]);
  state.pending.EndWrite(number, flag, write);
  return true;
}

std::int64_t StartValue(const LinkState& state, Field field, int index) {
  const int number = ItemFor(field, index);
  if (number == 0) return state.status.Value(field, index);
  std::array<std::uint8_t, kFrameSize> bytes{};
  // The item's bytes land at the field's own frame offset, because DecodeField looks for them
  // there.
  ItemStartBytes(state, number, bytes.data() + field.At(index));
  return DecodeField(bytes.data(), field, index);
}

bool CommitValue(LinkState& state, Field field, std::int64_t value, int index) {
  const int number = ItemFor(field, index);
  if (number == 0) return false;
  std::array<std::uint8_t, kFrameSize> bytes{};
  EncodeField(bytes.data(), field, value, index);
  return CommitItem(state, number,
                    std::span<const std::uint8_t>(bytes.data() + field.At(index),
                                                  static_cast<std::size_t>(field.ElementSize())));
}

bool CommitBits(LinkState& state, Field field, std::uint8_t mask, std::uint8_t bits, int index) {
  if (field.ElementSize() != 1) return false;
  const int number = ItemFor(field, index);
  if (number == 0) return false;
  std::uint8_t current = 0;
  ItemStartBytes(state, number, &current);
  // With current 0x81, mask 0x40 and bits 0x40 the result is 0xC1. Starting from a pending request
  // keeps an earlier, unsent change to another bit.
  const std::uint8_t value = static_cast<std::uint8_t>((current & ~mask) | (bits & mask));
  return CommitItem(state, number, std::span<const std::uint8_t>(&value, 1));
}

void CommitPanelClock(LinkState& state, const platform::LocalTime& now) {
  const std::uint8_t bytes[5] = {
      static_cast<std::uint8_t>(now.minute), static_cast<std::uint8_t>(now.hour),
      static_cast<std::uint8_t>(now.day), static_cast<std::uint8_t>(now.month),
      static_cast<std::uint8_t>(now.year % 100)};
  CommitItem(state, kPanelClockItem, bytes);
}

}  // namespace dryer_link
