// VIEW_SELECTION_WINDOW: seven picture buttons over the main screen: the
// status chart or the graph in the right half, the owner's manuals, the
// shutdown history, the system information, the release notes, or leave.
#pragma once

#include <array>
#include <memory>

#include "lang/picture_slots.h"
#include "platform/ui/message.h"

namespace screens {

inline constexpr int kChartViewButton = 36898;
inline constexpr int kGraphViewButton = 36897;
inline constexpr int kManualsButton = 36895;
inline constexpr int kHistoryButton = 36901;
inline constexpr int kSystemInfoButton = 36904;
inline constexpr int kReleaseNotesButton = 36995;
inline constexpr int kExitViewButton = 36896;
inline constexpr int kViewButtonCount = 7;

struct ViewSelectionData {
  std::array<std::unique_ptr<lang::PictureSlot>, kViewButtonCount> pictures;
};

platform::ui::LResult ViewSelectionProc(platform::ui::Window window, ViewSelectionData& data,
                                        const platform::ui::Message& message);

// The chart (false) or graph (true) in the right half of the main screen:
// the bit goes to the dryer whatever happens; in batch drying the change
// is refused with a box and nothing else moves. True when the view changed.
bool ChooseMainView(platform::ui::Window owner, bool graph);

}  // namespace screens
