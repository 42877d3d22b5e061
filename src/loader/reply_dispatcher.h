// Turns a ready reply into the outcome flags that the upload and the scan
// read.
#pragma once

#include "loader/loader_state.h"
#include "loader/loader_view.h"

namespace loader {

void DispatchReply(LoaderState& state, LoaderView& view);

}  // namespace loader
