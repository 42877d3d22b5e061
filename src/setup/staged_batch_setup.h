// The staged batch setup (dialog 516): the criteria that end a batch, the
// safety limits, single or dual plenum and the heat split of batch moisture
// control.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kStagedBatchTemplate = 516;

// Serves the dialog modally over `request.owner`; returns ACCEPT, the only
// way out. Opened over the drying mode selection, its ACCEPT ends that
// dialog as well.
int ServeStagedBatchSetup(const shell::DialogRequest& request);

}  // namespace setup
