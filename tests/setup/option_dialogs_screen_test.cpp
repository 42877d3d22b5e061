// The option dialogs and the timer screen's two kinds of note as the
// operator sees them, compared with their reference pictures.
#include <gtest/gtest.h>

#include <ostream>

#include "reference_image.h"
#include "selection_fixture.h"
#include "setup/option_dialogs.h"

namespace setup_test {

// As the other screen tests: a changed text, colour or place shows.
constexpr int kChannelTolerance = 16;

namespace {

struct DialogShot {
  const char* name;
  int (*open)(ui::Window owner);
  int template_id;
  int cancel;
  const char* reference;
};

void PrintTo(const DialogShot& c, std::ostream* os) {
  *os << c.name;
}

const DialogShot kShots[] = {
    {"user settings", setup::OpenUserSettings, setup::kUserSettingsTemplate,
     setup::kUserSettingsCancel, "setup/references/user_settings.png"},
    {"units", setup::OpenUnitsDialog, setup::kUnitsTemplate, setup::kUnitsCancel,
     "setup/references/units.png"},
    {"metering roll reverse", setup::OpenMeteringRollReverse, setup::kMeteringRollReverseTemplate,
     setup::kMeteringRollReverseCancel, "setup/references/metering_roll_reverse.png"},
};

class OptionDialogShotTest : public SelectionFixture,
                             public ::testing::WithParamInterface<DialogShot> {};

TEST_P(OptionDialogShotTest, LooksLikeItsReference) {
  const DialogShot& c = GetParam();
  Start();
  H().Start([open = c.open] { open(shell::MainWindow()); });
  H().Settle();
  ASSERT_EQ(TopDialogTemplate(), c.template_id);
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(), c.reference, kChannelTolerance));
  Tap(c.cancel);
  EXPECT_EQ(TopDialogTemplate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, OptionDialogShotTest, ::testing::ValuesIn(kShots),
                         shell_test::CaseName());

}  // namespace
}  // namespace setup_test

namespace setup_test {
namespace {

// The out-of-grain pane's note: the previous load time (4000 s reads 066
// and 40), or, while the load switch is on by hand, why there is none.
TEST_F(SelectionFixture, TimerScreenShowsThePreviousLoadOrWhyNot) {
  Start();
  state_.link.previous_load_time.store(4000);
  MainCommand(shell::kCmdTimers);
  H().Settle();
  EXPECT_TRUE(test_support::MatchesReference(
      H().Screenshot(), "setup/references/timer_screen_previous_load.png", kChannelTolerance));
  SetStatus(dryer_link::kDioSwitches, dryer_link::kSwitchLoadOn);
  H().Gui([] { ui::InvalidateWindow(shell::WindowOf(shell::WindowId::kTimerSelect), true, true); });
  H().Settle();
  EXPECT_TRUE(test_support::MatchesReference(
      H().Screenshot(), "setup/references/timer_screen_load_on.png", kChannelTolerance));
}

}  // namespace
}  // namespace setup_test
