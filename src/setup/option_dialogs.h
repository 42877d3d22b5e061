// Three one-choice dialogs of the extended setup menu, each changing one
// dryer setting through the setting editor: the user settings (save or
// restore the dryer's settings), the units of measure, and the metering
// roll reverse option. Each opens modally over `owner`, returns the id of
// the button that closed it, and keeps no state of its own.
#pragma once

#include "platform/ui/window_handle.h"

namespace setup {

inline constexpr int kUserSettingsTemplate = 479;
inline constexpr int kUserSettingsSave = 2;
inline constexpr int kUserSettingsRestore = 3;
inline constexpr int kUserSettingsCancel = 1287;

inline constexpr int kUnitsTemplate = 597;
inline constexpr int kUnitsQuestion = 1382;
inline constexpr int kUnitsYes = 1379;
inline constexpr int kUnitsNo = 1381;
inline constexpr int kUnitsCancel = 1380;

inline constexpr int kMeteringRollReverseTemplate = 598;
inline constexpr int kMeteringRollReverseQuestion = 1386;
inline constexpr int kMeteringRollReverseYes = 1383;
inline constexpr int kMeteringRollReverseNo = 1384;
inline constexpr int kMeteringRollReverseCancel = 1385;

// Bit 4 of `option_flags`.
inline constexpr unsigned kMeteringRollReverseBit = 0x10;

int OpenUserSettings(platform::ui::Window owner);
int OpenUnitsDialog(platform::ui::Window owner);
int OpenMeteringRollReverse(platform::ui::Window owner);

}  // namespace setup
