// The auto-start window on the headless panel: the setup menu's opening
// sequence, the grain and moisture pages as the operator uses them, and
// what INITIATE and EXIT send. The switch notice and the status window are
// other screens'; recording servers stand in for them.
#include "autostart/auto_start_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "autostart/moisture_setpoint.h"
#include "link/status_frame.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/panel_fixture.h"
#include "support/reference_image.h"

namespace autostart_test {
namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;
using shell::WindowId;

// An index into kGrains that also serves as the value sent to the dryer. Index 6 starts the second
// marker column, so 7 is that column's second row, at y 80.
constexpr int kHemp = 7;

TEST(AutoStartPagesTest, GrainMarkersSitBesideTheirColumns) {
  // Six rows 50 pixels apart make a column: index 5 sits at 30 + 5 * 50 = 280, and index 6 goes
  // back to the top, 150 pixels to the right.
  EXPECT_EQ(autostart::GrainMarker(0), (draw::Point{290, 30}));
  EXPECT_EQ(autostart::GrainMarker(5), (draw::Point{290, 280}));
  EXPECT_EQ(autostart::GrainMarker(6), (draw::Point{440, 30}));
  EXPECT_EQ(autostart::GrainMarker(kHemp), (draw::Point{440, 80}));
  EXPECT_EQ(autostart::GrainMarker(11), (draw::Point{440, 280}));
}

TEST(AutoStartPagesTest, MoistureValuesEndInAPercentSign) {
  // The argument is in tenths of a percent, so 155 reads 15.5. The page writes the sign without a
  // space, unlike the setpoint dialog's "12.0 %".
  EXPECT_EQ(autostart::PageMoistureText(155), u"15.5%");
  EXPECT_EQ(autostart::PageMoistureText(0), u"0.0%");
  EXPECT_EQ(autostart::PageMoistureText(999), u"99.9%");
}

// What the stand-ins for the other screens' dialogs saw.
struct Openers {
  int notices = 0;
  int status_windows = 0;
  // The dryer takes up auto-start while the notice is open.
  bool dryer_starts_during_notice = false;
};

class AutoStartWindowTest : public shell_test::PanelFixture {
 protected:
  // The setpoint window and its keypad are the real ones, so the moisture page can be worked right
  // down to the link. Only the notice and the status window are replaced by counters.
  void Start() {
    ASSERT_TRUE(root_.InstallEnglish());
    shell::PlugIns plug_ins;
    plug_ins.windows[WindowId::kAutoStartConfig] =
        ui::ServeWithData<autostart::AutoStartWindowData, autostart::AutoStartWindowProc>;
    plug_ins.dialogs[shell::ShellDialog::kMoistureSetpoint] = autostart::ServeMoistureSetpoint;
    plug_ins.dialogs[shell::ShellDialog::kPercentageKeypad] = autostart::ServePercentageKeypad;
    plug_ins.dialogs[shell::ShellDialog::kAutoStartSwitchNotice] =
        [this, o = openers_](const shell::DialogRequest&) {
          ++o->notices;
          // Bit 0 of the flags rises before the notice returns. The opening sequence can notice it
          // only by reading the status again after the operator's OK.
          if (o->dryer_starts_during_notice) SetStatus(f::kAutoStartFlags, 0x01);
          return shell::kSwitchNoticeOk;
        };
    plug_ins.dialogs[shell::ShellDialog::kAutoStartStatus] =
        [o = openers_](const shell::DialogRequest&) {
          ++o->status_windows;
          return 0;
        };
    PanelFixture::Start(std::move(plug_ins));
  }

  // What the setup menu's auto-start button does.
  void OpenFromSetupMenu() {
    // The command can end in a message box that stays open, as it does when the dryer is running.
    // It is therefore posted and left to the panel, and Settle gives the panel time to act on it
    // before the test looks.
    H().Start([] {
      ui::PostCommand(shell::WindowOf(WindowId::kAutoStartConfig), shell::kCmdOpenAutoStart);
    });
    H().Settle();
  }
  // Opened, with the dryer idle and auto-start not yet active.
  void StartOpened() {
    Start();
    OpenFromSetupMenu();
    ASSERT_TRUE(Visible(WindowId::kAutoStartConfig));
  }

  // Looks only among the auto-start window's own controls. Controls of a dialog lying over it are
  // reached through TapInDialog.
  ui::Window Button(int id) {
    return H().Gui(
        [id] { return ui::GetControl(shell::WindowOf(WindowId::kAutoStartConfig), id); });
  }
  // The tap is aimed at screen coordinates, not at the control. A hidden button would let it land
  // on whatever else is there, so visibility is asserted first.
  void Tap(int id) {
    const ui::Window button = Button(id);
    ASSERT_TRUE(Visible(button)) << "button " << id << " hidden";
    const draw::Point p = CentreOf(button);
    H().Tap(p.x, p.y);
    H().Settle();
  }
  void TapInDialog(int id) {
    // Takes the topmost dialog, so the same call reaches the keypad while it is open and the
    // setpoint window once the keypad has closed. A dialog must be open, because back() needs a
    // stack that is not empty.
    const ui::Window control =
        H().Gui([id] { return ui::GetControl(ui::ModalStack().back(), id); });
    ASSERT_TRUE(control) << "no control " << id;
    const draw::Point p = CentreOf(control);
    H().Tap(p.x, p.y);
    H().Settle();
  }

  // The window's client area, as the operator sees it.
  draw::Surface WindowPicture() { return ClientPicture(shell::WindowId::kAutoStartConfig); }
  // The middle of grain `index`'s marker, in the window's client area.
  draw::Color MarkerPixel(const draw::Surface& picture, int index) {
    const draw::Point at = autostart::GrainMarker(index);
    // The marker's point plus 5 each way: grain 7 has its marker at (440, 80), so the pixel read
    // is (445, 85).
    return picture.At(at.x + 5, at.y + 5);
  }

  int VisibleGrainButtons() {
    int shown = 0;
    for (const autostart::Grain& g : autostart::kGrains) shown += Visible(Button(g.id)) ? 1 : 0;
    return shown;
  }
  // True needs both buttons. False says only that at least one is hidden, so a check that the
  // buttons are gone has to ask about a button by itself.
  bool ContinueShown() {
    return Visible(Button(autostart::kContinueUpperButton)) &&
           Visible(Button(autostart::kContinueLowerButton));
  }
  bool DryerScreensShown() {
    return Visible(WindowId::kButtonBar) && Visible(WindowId::kDryerPicture) &&
           Visible(shell::MainButtonOf(shell::MainButton::kMisc));
  }

  // Shared with the two recording servers, which hold their own copies of the pointer. A test can
  // still change the switch or read the counts after Start has handed the servers to the panel.
  std::shared_ptr<Openers> openers_ = std::make_shared<Openers>();
};

// Filled by position in the table below, so the order of the fields matters.
struct OpeningCase {
  const char* name;
  // The whole flags byte as the dryer reports it. Only bit 0 means auto-start is active.
  std::uint8_t auto_start_flags;
  bool dryer_starts_during_notice;
  int notices;
  int status_windows;
  // Also decides what is expected of the active flag, the setup menu and the dryer screens: they
  // change together with the window or not at all.
  bool window_shown;
};

class OpeningTest : public AutoStartWindowTest,
                    public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, NoticeThenStatusWindowOrTheAutoStartWindow) {
  const OpeningCase& c = GetParam();
  Start();
  SetStatus(f::kAutoStartFlags, c.auto_start_flags);
  SetStatus(f::kAutoStartAux, 4);
  // Can be set after Start because the notice server reads the switch anew at each call.
  openers_->dryer_starts_during_notice = c.dryer_starts_during_notice;
  // The setup menu has to be up beforehand, otherwise its absence afterwards would not show that
  // opening the window hid it.
  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kSetupSelection), true); });
  OpenFromSetupMenu();
  EXPECT_EQ(openers_->notices, c.notices);
  EXPECT_EQ(openers_->status_windows, c.status_windows);
  EXPECT_EQ(Visible(WindowId::kAutoStartConfig), c.window_shown);
  EXPECT_EQ(state_.auto_start_active, c.window_shown ? 1 : 0);
  EXPECT_EQ(Visible(WindowId::kSetupSelection), !c.window_shown);
  EXPECT_EQ(DryerScreensShown(), !c.window_shown);
  if (c.window_shown) {
    // Opening takes the dryer's grain, 4 here, into the request bytes so that the window starts
    // from it. Item 85 is not marked pending, so merely opening the window sends nothing.
    EXPECT_EQ(state_.link.requested.Get(f::kAutoStartAux.offset), 4);
    EXPECT_FALSE(state_.link.pending.IsSet(85));
  }
}

// Flags 0x06 have bit 0 clear and behave like 0x00: one notice, then the window. With 0x01 the
// status window comes at once and no notice is given. In the last case the bit rises during the
// notice, so each is counted once and the auto-start window stays shut.
INSTANTIATE_TEST_SUITE_P(
    Openings, OpeningTest,
    ::testing::Values(OpeningCase{"not_active", 0x00, false, 1, 0, true},
                      OpeningCase{"other_flag_bits_do_not_count", 0x06, false, 1, 0, true},
                      OpeningCase{"already_active", 0x01, false, 0, 1, false},
                      OpeningCase{"taken_up_while_the_notice_was_read", 0x00, true, 1, 1, false}),
    shell_test::CaseName{});

TEST_F(AutoStartWindowTest, RefusedWhileTheDryerRuns) {
  Start();
  // Bit 6 of the run flags is enough for the panel to treat the dryer as running.
  SetStatus(f::kRunFlags, 0x40);
  OpenFromSetupMenu();
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u"ATTENTION");
  EXPECT_EQ(box.text, u"Cannot initiate auto-start with dryer running.");
  Answer(u"OK");
  H().Settle();
  // One OK ends the sequence: no second box follows and the window is not opened behind it.
  EXPECT_FALSE(OpenBox(box));
  EXPECT_EQ(openers_->notices, 1) << "the notice comes first";
  EXPECT_FALSE(Visible(WindowId::kAutoStartConfig));
  EXPECT_EQ(state_.auto_start_active, 0);
}

// The window opens on neither page, so both sets of buttons are hidden until one is chosen. Going
// straight from grain to moisture also shows that the old page's buttons are taken away.
TEST_F(AutoStartWindowTest, PagesShowOnlyTheirOwnButtons) {
  StartOpened();
  EXPECT_EQ(VisibleGrainButtons(), 0);
  EXPECT_FALSE(Visible(Button(autostart::kContinueUpperButton)));
  Tap(autostart::kGrainSelectButton);
  EXPECT_EQ(VisibleGrainButtons(), 12);
  EXPECT_FALSE(Visible(Button(autostart::kContinueUpperButton)));
  Tap(autostart::kMoistureSettingsButton);
  EXPECT_EQ(VisibleGrainButtons(), 0);
  EXPECT_TRUE(ContinueShown());
  // These four belong to the window rather than to a page and have to survive a page change, or
  // the operator could not switch pages or leave.
  for (int id : {autostart::kGrainSelectButton, autostart::kMoistureSettingsButton,
                 autostart::kInitiateButton, autostart::kExitButton}) {
    EXPECT_TRUE(Visible(Button(id))) << id;
  }
}

TEST_F(AutoStartWindowTest, ChosenGrainIsMarkedAndSentOnExit) {
  StartOpened();
  Tap(autostart::kGrainSelectButton);
  Tap(autostart::kGrains[kHemp].id);
  // The choice is stored among the request bytes at once, as the grain's index and not its button
  // id. What waits for EXIT is the pending mark on item 85.
  EXPECT_EQ(state_.link.requested.Get(f::kAutoStartAux.offset), kHemp);
  EXPECT_FALSE(state_.link.pending.IsSet(85)) << "nothing is sent before EXIT";
  const draw::Surface picture = WindowPicture();
  EXPECT_EQ(MarkerPixel(picture, kHemp), draw::Rgb(255, 0, 0));
  EXPECT_NE(MarkerPixel(picture, 0), draw::Rgb(255, 0, 0)) << "only one marker";
  EXPECT_TRUE(
      test_support::MatchesReference(picture, "autostart/references/auto_start_grain.png", 8));

  Tap(autostart::kExitButton);
  EXPECT_FALSE(Visible(WindowId::kAutoStartConfig));
  EXPECT_TRUE(DryerScreensShown());
  EXPECT_EQ(state_.auto_start_active, 0);
  // Leaving has to undo the window's hold on the panel: the active flag goes back to 0 and the
  // refresh permission stands at 1.
  EXPECT_EQ(state_.view_refresh_permission.load(), 1);
  EXPECT_TRUE(state_.link.pending.IsSet(85));
  EXPECT_EQ(state_.link.requested.Get(f::kAutoStartAux.offset), kHemp);
  // Item 82 carries the flags. EXIT sends the grain without them, the reverse of answering No to
  // INITIATE, which sends the flags without the grain.
  EXPECT_FALSE(state_.link.pending.IsSet(82));
}

TEST_F(AutoStartWindowTest, MoisturePageEditsEachTargetInItsByteOrder) {
  StartOpened();
  // 14.2 % setpoint, high byte first; 12.0 % auto-start moisture, low first.
  SetStatus(f::kMoistureSp, 0x00);
  // 142 fits in one byte, so the other byte is 0 either way. Here the value sits in the second
  // byte of the field; in the auto-start moisture below it sits in the first.
  state_.link.status.WriteByte(f::kMoistureSp.offset + 1, 142);
  state_.link.status.WriteByte(f::kAutoStartMoisture.offset, 120);
  state_.link.status.WriteByte(f::kAutoStartMoisture.offset + 1, 0);
  Tap(autostart::kMoistureSettingsButton);
  EXPECT_TRUE(test_support::MatchesReference(WindowPicture(),
                                             "autostart/references/auto_start_moisture.png", 8));

  // 15.5 % is 155, or 0x009B. Item 83 carries it from offset 281 as 9B 00, item 54 from offset 199
  // as 00 9B. The text is what the dialog shows before any key is pressed, which proves that each
  // button opened its own target.
  const struct {
    int button;
    const char16_t* shown;
    int item;
    int offset;
    std::uint8_t at_offset, next;
  } targets[] = {{autostart::kContinueUpperButton, u"12.0 %", 83, 281, 0x9B, 0x00},
                 {autostart::kContinueLowerButton, u"14.2 %", 54, 199, 0x00, 0x9B}};
  for (const auto& t : targets) {
    Tap(t.button);
    ASSERT_EQ(TopDialogTemplate(), autostart::kMoistureSetpointTemplate) << t.item;
    EXPECT_EQ(H().Gui([] {
      return ui::GetItemText(ui::ModalStack().back(), autostart::kMoistureValueField);
    }),
              t.shown);
    // MODIFY puts the keypad on top, so the digits and ACCEPT are found there. ACCEPT closes it
    // again, and only then can EXIT be found in the setpoint window.
    TapInDialog(autostart::kMoistureModify);
    for (int digit : {1, 5, 5}) TapInDialog(autostart::kPercentDigits[digit]);
    TapInDialog(autostart::kPercentAccept);
    TapInDialog(autostart::kMoistureExit);
    EXPECT_EQ(TopDialogTemplate(), 0);
    EXPECT_TRUE(state_.link.pending.IsSet(t.item)) << t.item;
    EXPECT_EQ(state_.link.requested.Get(t.offset), t.at_offset) << t.item;
    EXPECT_EQ(state_.link.requested.Get(t.offset + 1), t.next) << t.item;
  }
  // Closing the dialogs must return the operator to the same page, not to the dryer screens.
  EXPECT_TRUE(Visible(WindowId::kAutoStartConfig));
  EXPECT_TRUE(ContinueShown());
}

struct InitiateCase {
  const char* name;
  std::u16string_view answer;
  // The whole byte expected in the request, including the 0x80 that was there before.
  std::uint8_t flags_sent;
  bool grain_sent;
};

class InitiateTest : public AutoStartWindowTest,
                     public ::testing::WithParamInterface<InitiateCase> {};

TEST_P(InitiateTest, EveryAnswerLeavesAndSendsTheFlags) {
  const InitiateCase& c = GetParam();
  Start();
  // Bit 0 is clear in 0x80, so the sequence still counts auto-start as not active and opens the
  // window.
  SetStatus(f::kAutoStartFlags, 0x80);  // a bit of the hardware setup, kept
  OpenFromSetupMenu();
  Tap(autostart::kGrainSelectButton);
  // A grain is chosen in each case, so that there is something for Yes to send and for the other
  // answers to hold back.
  Tap(autostart::kGrains[2].id);
  Tap(autostart::kInitiateButton);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u" AUTO-START INITIATION...");
  EXPECT_EQ(box.text, u"Do you wish to initiate the Auto-Start Process?");
  Answer(c.answer);
  H().Settle();
  EXPECT_FALSE(Visible(WindowId::kAutoStartConfig));
  EXPECT_TRUE(DryerScreensShown());
  EXPECT_EQ(state_.auto_start_active, 0);
  EXPECT_TRUE(state_.link.pending.IsSet(82));
  EXPECT_EQ(state_.link.requested.Get(f::kAutoStartFlags.offset), c.flags_sent);
  EXPECT_EQ(state_.link.pending.IsSet(85), c.grain_sent);
}

// Yes adds bit 0 to the byte found, 0x80 | 0x01 = 0x81, and sends the grain too. No and Cancel
// send the byte back as 0x80 and leave item 85 unmarked.
INSTANTIATE_TEST_SUITE_P(Answers, InitiateTest,
                         ::testing::Values(InitiateCase{"yes", u"Yes", 0x81, true},
                                           InitiateCase{"no", u"No", 0x80, false},
                                           InitiateCase{"cancel", u"Cancel", 0x80, false}),
                         shell_test::CaseName{});

}  // namespace
}  // namespace autostart_test
