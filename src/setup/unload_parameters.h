// The unload parameters (dialog 513): the maximum and minimum unload rate
// the moisture control may use, in percent of the metering capacity, with
// the bushels per hour each gives.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kUnloadParametersTemplate = 513;

// Serves the dialog modally over `request.owner`.
int ServeUnloadParameters(const shell::DialogRequest& request);

// The first warning about a maximum not above the minimum is the only one
// the INCREASE and DECREASE buttons give in a program run; tests start a
// new run here.
void ResetUnloadRateWarning();

}  // namespace setup
