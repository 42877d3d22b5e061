// The dialog-item calls on a real dialog made from a template, driven
// through the headless display as an operator would.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/headless_harness.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// Opens a template dialog on the headless desktop and checks the calls that address a control by
// its dialog and id. The fixture starts DialogBox through the harness; its handler stores the
// dialog's window at kInitDialog and collects the id of each kCommand. The tests work on that
// stored window, wrapping direct calls in h_.Gui and sending touches from outside such a block.
constexpr int kLabel = 10;
constexpr int kValue = 11;
constexpr int kFast = 21;
constexpr int kMedium = 22;
constexpr int kSlow = 23;
constexpr int kMetric = 30;
constexpr int kAccept = 40;
constexpr std::uint32_t kShown = kStyleVisible;

// The three radio buttons stand in a row with ids 21 to 23, so kFast and kSlow can bound the range
// given to CheckRadioButton.
DialogTemplate SettingsTemplate() {
  DialogTemplate t;
  t.id = 512;
  t.caption = u"SETTINGS";
  t.width = 200;
  t.height = 120;
  t.items = {
      {kStaticClass, u"MINUTES", kLabel, 5, 5, 60, 10, kShown},
      {kEditClass, u"0", kValue, 70, 5, 60, 12, kShown},
      {kButtonClass, u"FAST", kFast, 5, 25, 60, 12, kShown | kButtonAutoRadio},
      {kButtonClass, u"MEDIUM", kMedium, 5, 40, 60, 12, kShown | kButtonAutoRadio},
      {kButtonClass, u"SLOW", kSlow, 5, 55, 60, 12, kShown | kButtonAutoRadio},
      {kButtonClass, u"METRIC", kMetric, 100, 25, 60, 12, kShown | kButtonAutoCheckBox},
      {kButtonClass, u"ACCEPT", kAccept, 70, 95, 60, 17, kShown},
  };
  return t;
}

class DialogItemsTest : public ::testing::Test {
 protected:
  DialogItemsTest() {
    // Started from the constructor body, when all members are built, because the handler writes
    // dialog_ and commands_.
    h_.Start([this] {
      DialogBox(SettingsTemplate(), Window(), [this](Window d, const Message& m) {
        if (m.id == MessageId::kInitDialog) dialog_ = d;
        if (m.id == MessageId::kCommand) commands_.push_back(m.param1);
        // True for kCommand alone; kInitDialog yields false even though its window was stored.
        return m.id == MessageId::kCommand;
      });
    });
  }

  // Taps the middle of an item on the screen.
  void TapItem(int id) {
    const draw::Point p = h_.Gui([&] {
      // The rectangle is taken as dialog client coordinates, hence the conversion through dialog_:
      // left 70 and right 130 give x = 100 before the dialog's own offset.
      const draw::Rect r = GetWindowRect(GetControl(dialog_, id));
      return ClientToScreen(dialog_, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
    h_.Tap(p.x, p.y);
  }
  std::vector<int> Commands() {
    // Hands out a copy and leaves the list filled, so a later call sees the earlier commands
    // again.
    return h_.Gui([&] { return commands_; });
  }

  HeadlessHarness h_;
  Window dialog_;
  std::vector<int> commands_;
};

TEST_F(DialogItemsTest, TextsAndNumbersGoInAndComeBack) {
  h_.Gui([&] {
    SetItemText(dialog_, kLabel, u"SECONDS");
    EXPECT_EQ(GetItemText(dialog_, kLabel), u"SECONDS");
    SetItemNumber(dialog_, kValue, -42);
    EXPECT_EQ(GetItemText(dialog_, kValue), u"-42");
    bool ok = false;
    EXPECT_EQ(GetItemNumber(dialog_, kValue, &ok), -42);
    EXPECT_TRUE(ok);
    // An id the dialog does not have reads as nothing.
    SetItemText(dialog_, 999, u"LOST");
    EXPECT_EQ(GetItemText(dialog_, 999), u"");
    // ok is still true from the read above, so the check that follows proves a failed read writes
    // false.
    EXPECT_EQ(GetItemNumber(dialog_, 999, &ok), 0);
    EXPECT_FALSE(ok);
  });
}

TEST_F(DialogItemsTest, OnlyAWholeDecimalNumberThatFitsReadsAsANumber) {
  struct Case {
    std::u16string text;
    bool ok;
    int value;
  };
  // Spaces are accepted around the number but not inside it, and a minus sign is accepted but a
  // plus is not. 2147483647 passes, while one more is refused and does not wrap. The lowest value
  // is written as a subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {u"180", true, 180},
      {u"  -7 ", true, -7},
      {u"0", true, 0},
      {u"2147483647", true, 2147483647},
      {u"-2147483648", true, -2147483647 - 1},
      {u"2147483648", false, 0},
      {u"99999999999999999999", false, 0},
      {u"", false, 0},
      {u"   ", false, 0},
      {u"-", false, 0},
      {u"12a", false, 0},
      {u"1 2", false, 0},
      {u"+5", false, 0},
      {u"18.5", false, 0},
  };
  for (const Case& c : cases) {
    h_.Gui([&] {
      SetItemText(dialog_, kValue, c.text);
      // Preset to the wrong answer, so a call that leaves ok untouched fails the case.
      bool ok = !c.ok;
      EXPECT_EQ(GetItemNumber(dialog_, kValue, &ok), c.value)
          << std::string(c.text.begin(), c.text.end());
      EXPECT_EQ(ok, c.ok) << std::string(c.text.begin(), c.text.end());
    });
  }
}

TEST_F(DialogItemsTest, CheckRadioButtonMarksOneOfItsRangeAndLeavesTheRest) {
  h_.Gui([&] {
    // Id 30 lies outside the range 21 to 23, so this mark must survive the radio calls.
    CheckItem(dialog_, kMetric, true);
    CheckRadioButton(dialog_, kFast, kSlow, kMedium);
    EXPECT_FALSE(IsItemChecked(dialog_, kFast));
    EXPECT_TRUE(IsItemChecked(dialog_, kMedium));
    EXPECT_FALSE(IsItemChecked(dialog_, kSlow));
    EXPECT_TRUE(IsItemChecked(dialog_, kMetric));
    CheckRadioButton(dialog_, kFast, kSlow, kSlow);
    EXPECT_FALSE(IsItemChecked(dialog_, kMedium));
    EXPECT_TRUE(IsItemChecked(dialog_, kSlow));
  });
  // The operator's touch moves the mark within the group as the program's
  // call did.
  TapItem(kFast);
  EXPECT_TRUE(h_.Gui([&] { return IsItemChecked(dialog_, kFast); }));
  EXPECT_FALSE(h_.Gui([&] { return IsItemChecked(dialog_, kSlow); }));
  // The box has been checked since the start of the test, so one touch clears it.
  TapItem(kMetric);
  EXPECT_FALSE(h_.Gui([&] { return IsItemChecked(dialog_, kMetric); }));
}

TEST_F(DialogItemsTest, AHiddenOrDisabledItemTakesNoTouch) {
  h_.Gui([&] { ShowItem(dialog_, kAccept, false); });
  TapItem(kAccept);
  h_.Gui([&] {
    // Shown again before it is disabled, so the second tap tests the disabled state alone.
    ShowItem(dialog_, kAccept, true);
    EnableItem(dialog_, kAccept, false);
  });
  TapItem(kAccept);
  EXPECT_TRUE(Commands().empty());
  h_.Gui([&] { EnableItem(dialog_, kAccept, true); });
  TapItem(kAccept);
  // Exactly one entry also shows that neither ignored touch was delivered late.
  EXPECT_EQ(Commands(), std::vector<int>{kAccept});
}

}  // namespace
}  // namespace platform::ui
