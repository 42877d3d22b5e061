// The user settings, units and metering roll reverse dialogs: each button's
// request, and that the dryer's other option bits survive it.
#include "setup/option_dialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "lang/string_table.h"
#include "platform/ui/controls/control_calls.h"
#include "selection_fixture.h"
#include "setup/menu_targets.h"

namespace setup_test {
namespace {

namespace f = dryer_link;

// One row of the table: the status bytes before the dialog opens, the button tapped, and what must
// be pending afterwards. An item of 0 stands for a button that requests nothing, and requested is
// then not compared.
struct OptionCase {
  const char* name;
  int (*open)(ui::Window owner);
  int template_id;
  std::uint8_t panel_options;  // status copy
  std::uint8_t option_flags;   // status copy
  int question;                // control, 0: none
  int question_text;           // language text it shows
  int button;
  int item;  // 0: nothing requested
  std::uint8_t requested;
  int units_flag_after;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of OptionCase;
// without it a failed case prints as raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.name;
}

// The starting bytes carry bits the dialog does not own, so that a request built from zero fails.
// Save turns 0x40 into 0x42, Fahrenheit takes only 0x80 out of 0xC8 and leaves 0x48, and reverse
// off takes only 0x10 out of 0x31 and leaves 0x21.
const OptionCase kOptionCases[] = {
    {"save keeps the graph view bit", setup::OpenUserSettings, 479, 0x40, 0, 0, 0,
     setup::kUserSettingsSave, 78, 0x42, 0},
    {"restore keeps Celsius", setup::OpenUserSettings, 479, 0xC0, 0, 0, 0,
     setup::kUserSettingsRestore, 78, 0xC1, 1},
    {"user settings cancel", setup::OpenUserSettings, 479, 0x40, 0, 0, 0,
     setup::kUserSettingsCancel, 0, 0, 0},
    {"to Celsius", setup::OpenUnitsDialog, 597, 0x40, 0, setup::kUnitsQuestion, 133,
     setup::kUnitsYes, 78, 0xC0, 1},
    {"to Fahrenheit", setup::OpenUnitsDialog, 597, 0xC8, 0, setup::kUnitsQuestion, 137,
     setup::kUnitsYes, 78, 0x48, 0},
    {"units no", setup::OpenUnitsDialog, 597, 0x40, 0, setup::kUnitsQuestion, 133, setup::kUnitsNo,
     0, 0, 0},
    {"reverse on keeps bit 5", setup::OpenMeteringRollReverse, 598, 0, 0x20,
     setup::kMeteringRollReverseQuestion, 139, setup::kMeteringRollReverseYes, 19, 0x30, 0},
    {"reverse off", setup::OpenMeteringRollReverse, 598, 0, 0x31,
     setup::kMeteringRollReverseQuestion, 140, setup::kMeteringRollReverseYes, 19, 0x21, 0},
    {"reverse cancel", setup::OpenMeteringRollReverse, 598, 0, 0x20,
     setup::kMeteringRollReverseQuestion, 139, setup::kMeteringRollReverseCancel, 0, 0, 0},
};

// WithParamInterface rather than TestWithParam, because the fixture already brings in the gtest
// base class.
class OptionDialogTest : public SelectionFixture,
                         public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionDialogTest, ButtonRequestsOnlyItsOwnBit) {
  const OptionCase& c = GetParam();
  Start();
  SetStatus(f::kPanelOptions, c.panel_options);
  SetStatus(f::kOptionFlags, c.option_flags);
  // The flag starts in step with the Celsius bit of the status byte, so a row that cancels can
  // expect it unchanged.
  state_.link.units_flag.store((c.panel_options & f::kCelsius) != 0 ? 1 : 0);

  H().Start([open = c.open] { open(shell::MainWindow()); });
  H().Settle();
  ASSERT_EQ(TopDialogTemplate(), c.template_id);
  if (c.question != 0) {
    const std::u16string shown =
        H().Gui([&c] { return ui::GetItemText(ui::ModalStack().back(), c.question); });
    EXPECT_EQ(shown, lang::GetText(c.question_text));
    // Two empty strings would pass the comparison above, so a missing language text has to fail
    // here.
    EXPECT_FALSE(shown.empty());
  }
  Tap(c.button);
  EXPECT_EQ(TopDialogTemplate(), 0);
  // Both items are checked in every row: a dialog that requests the other one's item fails, and
  // with item 0 neither may be pending.
  for (int item : {19, 78}) {
    EXPECT_EQ(Pending(item), item == c.item) << "item " << item;
  }
  if (c.item != 0) {
    EXPECT_EQ(state_.link.requested.Get(f::Item(c.item).from), c.requested);
  }
  // No dryer answers in this fixture, so a changed flag, such as 0 to 1 in "to Celsius", comes
  // from the button itself.
  EXPECT_EQ(state_.link.units_flag.load(), c.units_flag_after);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, OptionDialogTest, ::testing::ValuesIn(kOptionCases),
                         shell_test::CaseName());

TEST_F(SelectionFixture, SaveGoesOutInOneMessageOnly) {
  Start();
  SetStatus(f::kPanelOptions, 0x40);
  H().Start([] { setup::OpenUserSettings(shell::MainWindow()); });
  H().Settle();
  Tap(setup::kUserSettingsSave);
  // Only the builder runs here (no link thread in this fixture).
  std::array<std::uint8_t, f::kTransmitBufferSize> first{}, second{};
  // Building the message also takes the item off the pending set, which is why the second build
  // finds nothing to send.
  ASSERT_TRUE(f::BuildCommandMessage(state_.link, first.data()));
  EXPECT_EQ(first[1], 1);  // one item: panel_options
  // The number is sent high byte first: 1 * 256 + 10.
  EXPECT_EQ(first[2] * 256 + first[3], 266);
  EXPECT_EQ(first[5], 0x42);
  EXPECT_FALSE(f::BuildCommandMessage(state_.link, second.data()));
}

}  // namespace
}  // namespace setup_test

namespace setup_test {
namespace {

// The extended setup menu's buttons open these three through its table.
TEST_F(SelectionFixture, TheExtendedMenuOpensEachOptionDialog) {
  Start();
  for (int number :
       {setup::kUserSettingsTemplate, setup::kUnitsTemplate, setup::kMeteringRollReverseTemplate}) {
    H().Start([number] { setup::OpenMenuDialog(number, shell::MainWindow()); });
    H().Settle();
    EXPECT_EQ(TopDialogTemplate(), number);
    // Closed without a button, since the cancel ids differ; the stack must be empty before the
    // next dialog opens.
    H().Gui([] { ui::EndDialog(ui::ModalStack().back(), 0); });
    H().Settle();
    EXPECT_EQ(TopDialogTemplate(), 0);
  }
}

}  // namespace
}  // namespace setup_test
