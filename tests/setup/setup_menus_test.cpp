// The setup menus: which buttons the operator sees, where each button leads,
// and what leaving the menus hands back to the main display and the dryer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

#include "lang/button_pictures.h"
#include "lang/lang_fixture.h"
#include "lang/string_table.h"
#include "platform/draw/bitmap.h"
#include "setup/menu_targets.h"
#include "setup_fixture.h"

namespace setup_test {
namespace {

namespace draw = platform::draw;

// --- Visibility rules of the menus' own paint ---

struct PaintRuleCase {
  std::string name;
  bool extended;  // which menu
  int drying_mode;
  int auto_start_state;
  // Control id looked up on whichever menu is open, so it must belong to the menu that extended
  // selects.
  int button;
  bool shown;
};

// googletest finds PrintTo through the argument's namespace, so it has to stay beside the struct.
// With it a failing case prints its name, not a dump of its bytes.
void PrintTo(const PaintRuleCase& c, std::ostream* os) {
  *os << c.name;
}

class PaintRuleTest : public SetupFixture, public ::testing::WithParamInterface<PaintRuleCase> {};

TEST_P(PaintRuleTest, ButtonShowsOnlyWhenItsRuleHolds) {
  const PaintRuleCase& c = GetParam();
  StartPanel();
  // Both status values go in before the menu opens, because the menu applies its rule when it is
  // shown. Set afterwards, they could leave the button as an earlier status had it.
  SetStatus(f::kDryingMode, c.drying_mode);
  SetStatus(f::kAutoStartState, c.auto_start_state);
  if (c.extended) {
    OpenExtendedMenu();
  } else {
    OpenSetupMenu();
  }
  // ControlVisible only asks for the state, so a hidden button is a valid answer here. Press would
  // fail the test on one.
  EXPECT_EQ(ControlVisible(Surface(), c.button), c.shown);
}

// The auto-start cases single out bit 6: 0x40 sets that bit alone and shows the button in mode 0,
// while 0xBF sets every other bit and must not. Mode 1 hides the button although the bit is set.
// The batch counter goes the other way, hidden in mode 0 and shown in modes 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Menus, PaintRuleTest,
    ::testing::Values(PaintRuleCase{"auto start with continuous flow and offered", false, 0, 0x40,
                                    36996, true},
                      PaintRuleCase{"auto start in batch mode", false, 1, 0x40, 36996, false},
                      PaintRuleCase{"auto start not offered", false, 0, 0xBF, 36996, false},
                      PaintRuleCase{"batch counter in continuous flow", true, 0, 0, 36990, false},
                      PaintRuleCase{"batch counter in staged batch", true, 1, 0, 36990, true},
                      PaintRuleCase{"batch counter in mode 3", true, 3, 0, 36990, true}),
    shell_test::CaseName{});

// A menu shown again applies its rule again: the button follows the status
// copy between two visits.
TEST_F(SetupFixture, TheExtendedMenuReappliesItsRuleWhenShownAgain) {
  StartPanel();
  SetStatus(f::kDryingMode, 1);
  OpenExtendedMenu();
  EXPECT_TRUE(ControlVisible(Surface(), 36990));
  Press(36980);  // back to the setup menu
  // Just one menu may be visible at a time: Surface() picks the setup menu whenever that one
  // shows, so an overlap would send later presses to the wrong window.
  EXPECT_TRUE(Visible(WindowId::kSetupSelection));
  EXPECT_FALSE(Visible(WindowId::kExtendedSetupSelection));
  // The mode changes while the extended menu is hidden, so only showing it again can bring the
  // button in line.
  SetStatus(f::kDryingMode, 0);
  // Pressed directly, since OpenExtendedMenu would send the SETUP command again although the setup
  // menu is already up.
  Press(36977);
  EXPECT_TRUE(Visible(WindowId::kExtendedSetupSelection));
  EXPECT_FALSE(ControlVisible(Surface(), 36990));
}

// --- Where the buttons lead ---

struct TargetCase {
  std::string name;
  int button;
  int drying_mode;
  int dryer_type_switches;
  int dialog;  // 0: nothing opens
};

void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.name;
}

// Needs no panel: the rule is a function of a button row and a status snapshot, so the test fills
// the snapshot's bytes by hand.
class ButtonTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ButtonTargetTest, ButtonOpensTheDialogItsRuleNames) {
  const TargetCase& c = GetParam();
  f::StatusSnapshot s;
  s.bytes[f::kDryingMode.offset] = static_cast<std::uint8_t>(c.drying_mode);
  s.bytes[f::kDryerTypeSwitches.offset] = static_cast<std::uint8_t>(c.dryer_type_switches);
  const setup::MenuButton* b = setup::MenuButtonOf(c.button);
  // Fatal on purpose, as the next line dereferences the row.
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(setup::DialogOfButton(*b, s), c.dialog);
}

// Moisture setup leads to 515 in mode 0 and to 516 in modes 1 and 2. For burner mode only bit 5
// matters: 0xDF has every bit but that one and still opens 177, while 0x20 is that bit alone and
// opens nothing. The unload parameters case sets the same bit to show that it does not hold back
// other buttons.
INSTANTIATE_TEST_SUITE_P(
    Rules, ButtonTargetTest,
    ::testing::Values(TargetCase{"moisture setup in continuous flow", 34883, 0, 0, 515},
                      TargetCase{"moisture setup in staged batch", 34883, 1, 0, 516},
                      TargetCase{"moisture setup in mode 2", 34883, 2, 0, 516},
                      TargetCase{"burner mode", 34867, 0, 0xDF, 177},
                      TargetCase{"burner mode with bit 5 set", 34867, 0, 0x20, 0},
                      TargetCase{"unload parameters", 36974, 1, 0x20, 513},
                      TargetCase{"exit opens no dialog", 34879, 0, 0, 0}),
    shell_test::CaseName{});

// Checks the dialog table in both directions: no number appears twice, each dialog a button leads
// to has a row, and each row can be reached. A new row therefore needs a button that leads to it,
// or an explicit entry in reachable like the one below.
TEST(MenuTableTest, EveryDialogAButtonCanOpenHasOneRow) {
  std::set<int> numbers;
  for (const setup::MenuDialog& d : setup::kMenuDialogs) {
    EXPECT_TRUE(numbers.insert(d.number).second) << "dialog " << d.number << " twice";
  }
  std::set<int> reachable;
  f::StatusSnapshot s;
  // Both modes are needed because the moisture setup button leads to 515 in mode 0 and 516 in mode
  // 1. With one mode alone, the other dialog's row would look unreachable.
  for (std::uint8_t mode : {0, 1}) {
    s.bytes[f::kDryingMode.offset] = mode;
    for (const auto& table : {std::span<const setup::MenuButton>(setup::kSetupMenuButtons),
                              std::span<const setup::MenuButton>(setup::kExtendedMenuButtons)}) {
      for (const setup::MenuButton& b : table) {
        const int dialog = setup::DialogOfButton(b, s);
        // Zero means the button opens no dialog, as with exit, so there is no row to look for.
        if (dialog == 0) continue;
        reachable.insert(dialog);
        EXPECT_NE(setup::MenuDialogOf(dialog), nullptr) << "button " << b.id;
      }
    }
  }
  // A dialog that another setup dialog opens through the same opener: the
  // five-speed setup from the continuous flow setup.
  reachable.insert(setup::kFiveSpeedSetup);
  EXPECT_EQ(reachable, numbers);  // no row for a dialog nothing opens
}

struct OpenCase {
  std::string name;
  bool extended;
  int button;
  int dialog;
  int close;  // the control that closes it
};

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenDialogTest : public SetupFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDialogTest, PressingTheButtonOpensItsDialogOverTheMenu) {
  const OpenCase& c = GetParam();
  StartPanel();
  // Has to precede opening the menu, whose rule would otherwise hide button 36990 and make Press
  // fail for that case.
  SetStatus(f::kDryingMode, 1);  // the batch counter button shows
  state_.link.status.WriteByte(f::kDioSwitches.At(f::kSwitchByte183), 0x04);  // dryer model
  if (c.extended) {
    OpenExtendedMenu();
  } else {
    OpenSetupMenu();
  }
  // The clock is virtual, so this costs no real waiting. It must come before the press, since
  // Press refuses a control that is still hidden.
  H().Advance(1000);  // the 1 s tick shows the switch-dependent buttons
  Press(c.button);
  EXPECT_EQ(TopDialogTemplate(), c.dialog);
  Press(c.close);
  // Template 0 stands for no open dialog, so this proves the closing control worked and the menu
  // is the surface again.
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(Visible(c.extended ? WindowId::kExtendedSetupSelection : WindowId::kSetupSelection));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, OpenDialogTest,
    ::testing::Values(OpenCase{"drying mode selection", false, 34865, 512, 1008},
                      OpenCase{"unload parameters", false, 36974, 513, 1010},
                      OpenCase{"plenum temperature manager", false, 36975, 514, 1010},
                      OpenCase{"hardware setup", true, 36982, 164, 1013},
                      OpenCase{"batch counter reset", true, 36990, 599, 1395},
                      OpenCase{"language selection", true, 37044, 615, 1505}),
    shell_test::CaseName{});

// --- Leaving ---

TEST_F(SetupFixture, ExitRefreshesTheRequestedConfigurationWithoutSendingIt) {
  StartPanel();
  SetStatus(f::kMcConfig, 0x85);
  OpenSetupMenu();
  // Cleared only after the menu is open, so the 1 read at the end must have been stored later than
  // this.
  state_.view_refresh_permission.store(0);
  Press(34879);
  // Offset 224 is the configuration's place in the requested values. Leaving copies the reported
  // 0x85 there, and item 62 must stay unmarked because the dryer already holds that value.
  EXPECT_EQ(Requested(224), 0x85);
  EXPECT_FALSE(Pending(62));
  EXPECT_FALSE(Visible(WindowId::kSetupSelection));
  EXPECT_TRUE(Visible(WindowId::kDryerPicture));
  EXPECT_TRUE(Visible(WindowId::kButtonBar));
  EXPECT_TRUE(Visible(shell::MainButtonOf(shell::MainButton::kSetup)));
  EXPECT_EQ(state_.view_refresh_permission.load(), 1);
}

TEST_F(SetupFixture, ExitKeepsARequestStillOnItsWay) {
  StartPanel();
  SetStatus(f::kMcConfig, 0x85);
  // Committing stores 0x11 as requested and marks item 62 pending. If leaving then copied the
  // reported 0x85 over it, the operator's change would be lost before it was sent.
  f::CommitValue(state_.link, f::kMcConfig, 0x11);
  OpenSetupMenu();
  Press(34879);
  EXPECT_EQ(Requested(224), 0x11);
  EXPECT_TRUE(Pending(62));
}

// --- The batch counter reset ---

TEST_F(SetupFixture, BatchCounterResetAsksTheDryerForZeroOnlyOnYes) {
  StartPanel();
  SetStatus(f::kDryingMode, 1);
  SetStatus(f::kMcValues, 7);
  OpenExtendedMenu();
  Press(36990);
  EXPECT_EQ(ItemText(1392), u"Do you wish to clear the batch counter?");
  // No must also close the dialog, otherwise the next press would look for the menu button inside
  // it.
  Press(1394);  // No
  EXPECT_FALSE(Pending(61));
  Press(36990);
  Press(1393);  // Yes
  EXPECT_EQ(TopDialogTemplate(), 0);
  // The pending mark is what tells Yes from No. The zeros that follow are what would be sent, in
  // both bytes at offsets 221 and 222.
  EXPECT_TRUE(Pending(61));
  EXPECT_EQ(Requested(221), 0);
  EXPECT_EQ(Requested(222), 0);
}

// --- Auto-start from the setup menu ---

// The opening sequence is the auto-start window's: the menu hands it the
// command. A stand-in for that window opens the notice through the shell,
// as the real one does first while auto-start is not active.
TEST_F(SetupFixture, AutoStartHandsTheCommandToTheAutoStartWindowWhoseNoticeRefreshesSetupAux) {
  // Shared because the handler keeps its own copy of the pointer inside the plug-ins, while the
  // test reads the same list afterwards.
  auto commands = std::make_shared<std::vector<int>>();
  StartPanel([commands](shell::PlugIns& p) {
    p.windows[WindowId::kAutoStartConfig] = [commands](ui::Window w, const ui::Message& m) {
      if (m.id != ui::MessageId::kCommand) return ui::DefWindowProc(w, m);
      commands->push_back(m.param1);
      shell::OpenShellDialog(shell::ShellDialog::kAutoStartSwitchNotice, shell::MainWindow());
      return ui::LResult{0};
    };
  });
  SetStatus(f::kAutoStartState, 0x40);
  SetStatus(f::kSetupAux, 0x05);
  OpenSetupMenu();
  Press(36996);
  // Comparing the whole list also catches a command delivered twice.
  EXPECT_EQ(*commands, std::vector<int>{shell::kCmdOpenAutoStart});
  EXPECT_EQ(TopDialogTemplate(), 614);
  EXPECT_EQ(Requested(287), 0x05);  // refreshed, not sent
  EXPECT_FALSE(Pending(86));
  Press(shell::kSwitchNoticeOk);
  EXPECT_EQ(TopDialogTemplate(), 0);
}

// --- The language ---

class LanguageTest : public SetupFixture {
 protected:
  // Writes a picture of one plain colour under the file name the program uses for that button, so
  // a single pixel tells which language's picture is on screen. The temporary stream closes at the
  // end of its statement, so the file is complete on return.
  void PutPicture(const std::string& folder, int index, draw::Color colour) {
    const std::filesystem::path file = std::filesystem::path(root_.Disk()) / "Languages" / folder /
                                       "Bitmaps" / std::string(lang::kButtonPictures[index]);
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint8_t> bytes = draw::EncodeBmp24(draw::Surface(175, 50, colour));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A French string table whose only text is the extended menu's caption.
  void PutFrenchCaption() {
    std::u16string lines;
    for (int id = 1; id < 470; ++id) lines += u"\r\n";
    lines += u" MENU DE CONFIGURATION\r\n";
    const std::vector<std::uint8_t> bytes = lang_test::Utf16File(lines);
    const std::filesystem::path file =
        std::filesystem::path(root_.Disk()) / "Languages" / "FR" / "FrenchStrings.txt";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The colour in the middle of a menu button.
  draw::Color ButtonColour(int id) {
    const draw::Point p = CentreOf(Control(id));
    return H().Pixel(p.x, p.y);
  }
};

TEST_F(LanguageTest, TheLastLanguagePressedHoldsAndEveryPictureFollowsIt) {
  const draw::Color english = draw::Rgb(200, 0, 0);
  const draw::Color french = draw::Rgb(0, 0, 200);
  // For the three buttons used here the picture index is the control id less 36948: 36978 gives
  // 30, 36979 gives 31 and 36987 gives 39.
  PutPicture("EN", 30, english);  // diagnostics
  PutPicture("EN", 31, english);  // burner differential: no French picture
  PutPicture("EN", 39, english);  // data logger
  PutPicture("FR", 30, french);
  PutPicture("FR", 39, french);
  PutFrenchCaption();
  StartPanel();
  OpenExtendedMenu();
  EXPECT_EQ(ButtonColour(36978), english);

  Press(37044);
  // German is pressed first so that the checks after French show the later choice replacing an
  // earlier one, in the current language and in the check marks.
  Press(1497);  // GERMAN
  EXPECT_EQ(lang::CurrentLanguage(), 6);
  Press(1496);  // FRENCH
  EXPECT_EQ(lang::CurrentLanguage(), 5);
  EXPECT_TRUE(ItemChecked(1496));
  EXPECT_FALSE(ItemChecked(1497));
  // Read before Accept is pressed, so the choice must already be written to disk by the press on
  // the language itself.
  std::ifstream config(std::filesystem::path(root_.Disk()) / "TellanLangConfig.txt");
  std::stringstream text;
  text << config.rdbuf();
  EXPECT_NE(text.str().find("French"), std::string::npos) << text.str();
  Press(1505);  // Accept

  EXPECT_EQ(TopDialogTemplate(), 0);
  // These colours can only be read once the dialog is closed, because ButtonColour looks the
  // button up on the innermost open dialog first.
  EXPECT_EQ(ButtonColour(36978), french);
  EXPECT_EQ(ButtonColour(36987), french);
  EXPECT_EQ(ButtonColour(36979), english);  // the English picture stands in
  EXPECT_EQ(
      H().Gui([] { return ui::GetWindowText(shell::WindowOf(WindowId::kExtendedSetupSelection)); }),
      u" MENU DE CONFIGURATION");
}

}  // namespace
}  // namespace setup_test
