// How a setup dialog hands an edited value to the dryer on ACCEPT.
#pragma once

#include <cstdint>

#include "link/link_state.h"
#include "link/status_frame.h"

namespace setup {

// Commits `value` as element `index` of `field` when it differs from what
// the dryer reports, or when an earlier request for it is still on its way
// (the operator's latest word must replace it). An unchanged, settled value
// sends nothing.
void CommitIfChanged(dryer_link::LinkState& link, dryer_link::Field field, std::int64_t value,
                     int index = 0);

// Commits only the bits of `mask` of a byte that the dryer shares with
// other screens and with its own state, when they differ from the status
// copy or the byte is pending: the other bits are never written back from
// an old copy.
void CommitBitsIfChanged(dryer_link::LinkState& link, dryer_link::Field field, std::uint8_t mask,
                         std::uint8_t bits);

// The byte an editor starts from: the request still on its way, else the
// dryer's own value.
std::uint8_t StartByte(const dryer_link::LinkState& link, dryer_link::Field field);

// Copies the status copy into the requested slot of `field`'s item unless a
// request for it is on its way (then the operator's request stays).
void RefreshRequested(dryer_link::LinkState& link, dryer_link::Field field, int index = 0);

}  // namespace setup
