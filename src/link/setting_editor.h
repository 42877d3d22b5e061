// How every screen changes a dryer setting: start from what the operator
// last asked for while that request is still on its way, otherwise from what
// the dryer reports; commit by writing the whole requested slot and then
// raising the pending flag. Runs on the GUI thread.
#pragma once

#include <cstdint>
#include <span>

#include "link/link_state.h"
#include "link/status_frame.h"

namespace platform {
struct LocalTime;
}

namespace dryer_link {

// The bytes of item `number` as an editor starts from them: its requested
// slot while any of its flags is set, otherwise the status copy at the
// item's offset. `out` holds the item's length.
void ItemStartBytes(const LinkState& state, int number, std::uint8_t* out);

// Writes the whole slot of item `number` from `bytes` (its length), then
// raises flag `flag` (0 for all items but 59 and 60). False for an item that
// sends the status copy rather than a requested slot, or a wrong length.
bool CommitItem(LinkState& state, int number, std::span<const std::uint8_t> bytes, int flag = 0);

// Field-based forms for the settable fields of the frame: element `index` of
// `field`, encoded in the field's own byte order.
std::int64_t StartValue(const LinkState& state, Field field, int index = 0);
bool CommitValue(LinkState& state, Field field, std::int64_t value, int index = 0);

// For request bytes that hold independent bits (`panel_options`,
// `mr_adjust_mode`, `auto_start_flags`): the bits in `mask` become those of
// `bits`, every other bit keeps its current value (requested while pending,
// else the status copy).
bool CommitBits(LinkState& state, Field field, std::uint8_t mask, std::uint8_t bits, int index = 0);

// The 1 s tick's clock item: minute, hour, day, month, year modulo 100.
void CommitPanelClock(LinkState& state, const platform::LocalTime& now);

}  // namespace dryer_link
