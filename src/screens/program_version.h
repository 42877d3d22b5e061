// The panel program's version, one fact for every place that shows it: the
// status bar ("VER: 2.02") and the system information dialog.
#pragma once

namespace screens {

inline constexpr int kProgramMajor = 2;
inline constexpr int kProgramMinor = 2;

}  // namespace screens
