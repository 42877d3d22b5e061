// Buttons: the owner-drawn press and release sequence, held state, check
// box kinds, disabled buttons, and that unchanged states repaint nothing.
#include <gtest/gtest.h>

#include <ostream>

#include "controls_fixture.h"
#include "platform/ui/controls/control_look.h"

namespace platform::ui::testing {
namespace {

constexpr draw::Rect kButton{100, 100, 200, 140};  // centre (150, 120)

using ButtonTest = ControlsTest;

// TakeEvents hands over what was recorded since the last call, so each comparison covers one step
// only. The vectors are compared in order: a command sent before the button is drawn normal again
// would fail.
TEST_F(ButtonTest, OwnerDrawnIsDrawnPressedAtDownThenNormalThenSendsItsCommand) {
  const Window b = Make(kButtonClass, u"TIMERS", kButton, kButtonOwnerDraw, 34817);
  h_.Settle();
  TakeEvents();  // the first paint

  h_.Down(150, 120);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{Draw(34817, true)}));
  EXPECT_TRUE(h_.Gui([&] { return IsButtonHeld(b); }));
  // The pressed mark: the picture's edge shows inverted, its middle not.
  EXPECT_EQ(h_.Pixel(100, 100), (draw::Color{0, 255, 255}));
  EXPECT_EQ(h_.Pixel(150, 120), kPictureRed);

  h_.Up(150, 120);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{Draw(34817, false), Command(34817)}));
  EXPECT_FALSE(h_.Gui([&] { return IsButtonHeld(b); }));
  EXPECT_EQ(h_.Pixel(100, 100), kPictureRed);
}

// The finger goes down, off, back on and off again before it lifts. Held state and picture follow
// each crossing, but the release at (300, 300) lies outside the button.
TEST_F(ButtonTest, ReleaseOutsideDrawsNormalAndSendsNothing) {
  const Window b = Make(kButtonClass, u"", kButton, kButtonOwnerDraw, 7);
  h_.Settle();
  TakeEvents();
  h_.Down(150, 120);
  h_.Move(300, 300);
  EXPECT_FALSE(h_.Gui([&] { return IsButtonHeld(b); }));  // no repeat while off it
  h_.Move(150, 120);
  EXPECT_TRUE(h_.Gui([&] { return IsButtonHeld(b); }));
  h_.Move(300, 300);
  h_.Up(300, 300);
  // Down and the return draw the button pressed, and each of the two exits draws it normal. The
  // final release adds neither a fifth drawing nor a command.
  EXPECT_EQ(TakeEvents(),
            (std::vector<Event>{Draw(7, true), Draw(7, false), Draw(7, true), Draw(7, false)}));
}

TEST_F(ButtonTest, IdsOneTwoThreeAreOrdinaryButtons) {
  // Each button sits id * 60 pixels below kButton: id 1 spans y 160 to 200 and id 3 spans 280 to
  // 320, so the taps at 180 and 300 hit their centres.
  for (int id : {1, 2, 3}) Make(kButtonClass, u"X", kButton.Offset(0, id * 60), kButtonPush, id);
  h_.Settle();
  h_.Tap(150, 180);  // id 1
  h_.Tap(150, 300);  // id 3
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{Command(1), Command(3)}));
}

// Two ways of losing a press are run one after the other. Events are read only at the end, so a
// command from either release would show up there.
TEST_F(ButtonTest, HidingOrDisablingAHeldButtonDropsItWithoutACommand) {
  const Window b = Make(kButtonClass, u"INCREASE", kButton, kButtonPush, 1047);
  h_.Down(150, 120);
  EXPECT_TRUE(h_.Gui([&] { return IsButtonHeld(b); }));
  h_.Gui([&] { EnableWindow(b, false); });
  EXPECT_FALSE(h_.Gui([&] { return IsButtonHeld(b); }));
  h_.Up(150, 120);
  // The button must be enabled again before the second press, or that press would be ignored and
  // the hiding case would test nothing.
  h_.Gui([&] { EnableWindow(b, true); });
  h_.Down(150, 120);
  h_.Gui([&] { ShowWindow(b, false); });
  h_.Up(150, 120);
  EXPECT_FALSE(h_.Gui([&] { return IsButtonHeld(b); }));
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchAndLooksGreyed) {
  const Window b = Make(kButtonClass, u"ACCEPT", kButton, kButtonPush, 1013);
  h_.Settle();
  // Inset 10 pixels from the sides and 8 from the top and bottom, so the button's edge does not
  // count towards the darkest pixel.
  const draw::Rect label{110, 108, 190, 132};
  EXPECT_EQ(Darkest(label), 0);  // black label
  h_.Gui([&] { EnableWindow(b, false); });
  h_.Settle();
  EXPECT_GE(Darkest(label), 100);  // grey label, nothing black
  h_.Tap(150, 120);
  EXPECT_TRUE(TakeEvents().empty());
  // A state of 0 shows that the tap left no pressed or checked mark behind on the disabled button.
  EXPECT_EQ(h_.Gui([&] { return SendMessage(b, SimpleMessage(MessageId::kGetState)); }), 0);
}

// Toggling and sending are separate answers: a push-like check box that is not automatic sends its
// command but leaves the check to the program.
struct CheckCase {
  const char* name;
  std::uint32_t style;
  bool toggles;  // the check follows a tap by itself
  bool sends;    // the parent hears of the tap
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the window helpers of the fixture with GetParam, which TEST_P needs to run the same body
// for each kind.
class CheckKindTest : public ControlsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckKindTest, TapTogglesAndReportsAsTheKindSays) {
  const CheckCase& c = GetParam();
  const Window b = Make(kButtonClass, u"Sensor", kButton, c.style, 1334);
  h_.Tap(150, 120);
  EXPECT_EQ(h_.Gui([&] { return IsButtonChecked(b); }), c.toggles);
  EXPECT_EQ(TakeEvents(), c.sends ? std::vector<Event>{Command(1334)} : std::vector<Event>{});
  h_.Tap(150, 120);
  // False for each kind: those that toggle have been switched on and off again, and the others
  // never changed.
  EXPECT_FALSE(h_.Gui([&] { return IsButtonChecked(b); }));
  // The program marks any kind.
  h_.Gui([&] { CheckButton(b, true); });
  EXPECT_TRUE(h_.Gui([&] { return IsButtonChecked(b); }));
}

// The last argument names each test after its case. GoogleTest requires these names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckKindTest,
    ::testing::Values(CheckCase{"AutoCheckBox", kButtonAutoCheckBox, true, true},
                      CheckCase{"Indicator", kButtonCheckBox, false, false},
                      CheckCase{"RadioIndicator", kButtonRadio, false, false},
                      CheckCase{"PushLikeToggle", kButtonCheckBox | kButtonPushLike, false, true},
                      CheckCase{"PushLikeAuto", kButtonAutoCheckBox | kButtonPushLike, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Marks as large as the control allows, and round radio marks: their edge
// pixels blend ink into the field instead of stepping from one to the other.
TEST_F(ButtonTest, CheckAndRadioMarksFillTheControlAndRadiosAreSmooth) {
  // Both controls are 24 pixels high and have empty labels, so whatever differs from the
  // background belongs to the mark.
  const Window check = Make(kButtonClass, u"", {10, 10, 200, 34}, kButtonAutoCheckBox, 1);
  const Window radio = Make(kButtonClass, u"", {10, 50, 200, 74}, kButtonAutoRadio, 2);
  h_.Gui([&] {
    CheckButton(check, true);
    CheckButton(radio, true);
  });
  h_.Settle();
  const draw::Surface shot = h_.Screenshot();
  for (const draw::Rect& control : {draw::Rect{10, 10, 200, 34}, draw::Rect{10, 50, 200, 74}}) {
    // Starts inside out so that the first mark pixel sets all four sides. For the check box it
    // begins as {200, 34, 10, 10}; a pixel at (12, 12) makes it {12, 12, 13, 13}. If nothing is
    // drawn the width stays negative and the size check fails.
    draw::Rect mark{control.right, control.bottom, control.left, control.top};
    int blended = 0;
    for (int y = control.top; y < control.bottom; ++y) {
      for (int x = control.left; x < control.right; ++x) {
        const draw::Color c = shot.At(x, y);
        if (c == kSystemFace) continue;
        mark = {std::min(mark.left, x), std::min(mark.top, y), std::max(mark.right, x + 1),
                std::max(mark.bottom, y + 1)};
        // A colour that is neither pure ink nor pure field counts as blended.
        if (c != look::kText && c != look::kField) ++blended;
      }
    }
    EXPECT_GE(mark.Width(), 20) << control.top;
    EXPECT_GE(mark.Height(), 20) << control.top;
    // Only the radio, whose top is 50, has to show blending; the square check mark may have hard
    // edges.
    if (control.top == 50) {
      EXPECT_GE(blended, 12);
    }
  }
}

// The push button created between the radios ends the first run, so checking b clears a but leaves
// the last radio alone. The single command expected also shows that CheckButton itself sends none.
TEST_F(ButtonTest, AutoRadioClearsTheOtherRadiosOfItsRunOnly) {
  const Window a = Make(kButtonClass, u"1 min", {10, 10, 110, 30}, kButtonAutoRadio, 1222);
  const Window b = Make(kButtonClass, u"5 min", {10, 40, 110, 60}, kButtonAutoRadio, 1224);
  Make(kButtonClass, u"ACCEPT", {10, 70, 110, 90}, kButtonPush, 1189);
  const Window other = Make(kButtonClass, u"x", {10, 100, 110, 120}, kButtonAutoRadio, 1300);
  h_.Gui([&] {
    CheckButton(a, true);
    CheckButton(other, true);
  });
  h_.Tap(60, 50);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{Command(1224)}));
  EXPECT_EQ(h_.Gui([&] {
    return std::vector<bool>{IsButtonChecked(a), IsButtonChecked(b), IsButtonChecked(other)};
  }),
            (std::vector<bool>{false, true, true}));
}

TEST_F(ButtonTest, UnchangedStatesRepaintNothingAndANewTextOnlyItsControl) {
  // An owner-drawn button reports every paint of its own as a kDrawItem.
  const Window b = Make(kButtonClass, u"TIMERS", kButton, kButtonOwnerDraw, 9);
  const Window check = Make(kButtonClass, u"ON", {300, 100, 400, 130}, kButtonCheckBox, 10);
  h_.Settle();
  TakeEvents();
  // Both counts are taken after the first paints have settled, so any later increase comes from
  // the calls under test.
  const int parent_paints = ParentPaints();
  const int presents = h_.Display().PresentCount();

  // Each call sets a value the control already has.
  h_.Gui([&] {
    SetWindowText(b, u"TIMERS");
    SetButtonPushed(b, false);
    CheckButton(check, false);
    ShowWindow(b, true);
    EnableWindow(b, true);
  });
  h_.Settle();
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(h_.Display().PresentCount(), presents);

  h_.Gui([&] { SetWindowText(b, u"TEMPS"); });
  h_.Settle();
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{Draw(9, false)}));
  h_.Gui([&] { CheckButton(check, true); });
  h_.Settle();
  EXPECT_GT(h_.Display().PresentCount(), presents);
  EXPECT_TRUE(TakeEvents().empty());
  // Still the count from before both real changes: a control repaints its new text or check
  // without its parent being painted again.
  EXPECT_EQ(ParentPaints(), parent_paints);
}

TEST_F(ButtonTest, PushLikeToggleShowsThePushedInLookTheProgramSets) {
  const Window b = Make(kButtonClass, u"ENGLISH", kButton, kButtonCheckBox | kButtonPushLike, 1492);
  h_.Settle();
  // Five pixels in from the left and bottom edges, where the face shows clear of the centred
  // label.
  const draw::Color face_out = h_.Pixel(105, 135);
  h_.Gui([&] { SetButtonPushed(b, true); });
  h_.Settle();
  const draw::Color face_in = h_.Pixel(105, 135);
  EXPECT_NE(face_in, face_out);
  // The state reads as checked although only SetButtonPushed was called, not CheckButton.
  EXPECT_EQ(h_.Gui([&] { return SendMessage(b, SimpleMessage(MessageId::kGetState)); }),
            kStateChecked);
  // Both changes are made before the next settle, so the pixel read afterwards shows the check
  // alone producing the pushed-in face.
  h_.Gui([&] {
    SetButtonPushed(b, false);
    CheckButton(b, true);  // a checked push-like box looks pushed in too
  });
  h_.Settle();
  EXPECT_EQ(h_.Pixel(105, 135), face_in);
}

}  // namespace
}  // namespace platform::ui::testing
