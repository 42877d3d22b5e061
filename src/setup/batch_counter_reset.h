// The batch counter reset (dialog 599): Yes asks the dryer to set its batch
// counter (`mc_values`, item 61) to zero.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kBatchCounterResetTemplate = 599;
inline constexpr int kBatchCounterYes = 1393;

int ServeBatchCounterReset(const shell::DialogRequest& request);

}  // namespace setup
