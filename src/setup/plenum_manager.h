// The plenum temperature manager (dialog 514): on/off, the time between
// plenum temperature steps and the size of a step, all in one byte of the
// dryer, `plenum_manager_mode`: bit 7 on, bits 3-5 the time index, bits 0-2
// the step index.
#pragma once

#include <cstdint>
#include <string>

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kPlenumManagerTemplate = 514;

inline constexpr std::uint8_t kManagerOn = 0x80;
inline constexpr int kTimeShift = 3;

// The index in bits 3-5 (time) or 0-2 (step) moved by `delta`, wrapping
// 7 <-> 0; the other bits are kept.
std::uint8_t StepTimeIndex(std::uint8_t mode, int delta);
std::uint8_t StepStepIndex(std::uint8_t mode, int delta);

// The texts of the two value fields: "15  MINUTES", "5        °F".
std::u16string ManagerTimeText(std::uint8_t mode);
std::u16string ManagerStepText(std::uint8_t mode);

// Serves the dialog modally over `request.owner`.
int ServePlenumManager(const shell::DialogRequest& request);

}  // namespace setup
