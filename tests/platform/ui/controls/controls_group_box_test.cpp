// Group boxes in dialog templates: whether the template lists the group box
// before or after the controls it frames, the controls show above it and
// take their own touches, and the dialog's picture shows inside the frame.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/dialog.h"

namespace platform::ui::testing {
namespace {

constexpr draw::Color kDialogPaint{0, 96, 160};
constexpr int kStart = 1;
constexpr int kStop = 2;
constexpr int kGroup = 10;
constexpr std::uint32_t kVisible = kStyleVisible;

DialogTemplate BurnerDialog(bool group_box_last) {
  const DialogItem group{
      kButtonClass, u"Burner", kGroup, 10, 5, 170, 60, kVisible | kButtonGroupBox};
  DialogTemplate t;
  t.id = 700;
  t.caption = u" BURNER";
  t.width = 190;
  t.height = 80;
  t.items = {{kButtonClass, u"START", kStart, 20, 25, 60, 24, kVisible | kButtonPush},
             {kButtonClass, u"STOP", kStop, 100, 25, 60, 24, kVisible | kButtonPush}};
  if (group_box_last) {
    t.items.push_back(group);
  } else {
    t.items.insert(t.items.begin(), group);
  }
  return t;
}

class GroupBoxTest : public ControlsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Open() {
    h_.Start([this] {
      DialogBox(BurnerDialog(GetParam()), parent_, [this](Window d, const Message& m) {
        switch (m.id) {
          case MessageId::kInitDialog:
            dialog_ = d;
            return false;
          case MessageId::kEraseBackground:
            return true;
          case MessageId::kPaint:
            m.canvas->FillRect(GetClientRect(d), kDialogPaint);
            return true;
          case MessageId::kCommand:
            commands_.push_back(m.param1);
            return true;
          default:
            return false;
        }
      });
    });
  }
  // The control's rectangle on the screen.
  draw::Rect ScreenRect(int id) {
    return h_.Gui([&] {
      const Window c = GetControl(dialog_, id);
      const draw::Point p = ClientToScreen(c, {0, 0});
      const draw::Rect r = GetClientRect(c);
      return r.Offset(p.x, p.y);
    });
  }
  std::vector<int> TakeCommands() {
    return h_.Gui([&] {
      std::vector<int> out;
      out.swap(commands_);
      return out;
    });
  }

  Window dialog_;
  std::vector<int> commands_;
};

TEST_P(GroupBoxTest, ControlsShowAboveItAndTakeTheirOwnTouches) {
  Open();
  ASSERT_TRUE(h_.Gui([&] { return IsWindowVisible(dialog_); }));
  const draw::Rect start = ScreenRect(kStart);
  const draw::Rect stop = ScreenRect(kStop);
  const draw::Rect group = ScreenRect(kGroup);
  ASSERT_TRUE(group.Contains(start.left, start.top) && group.Contains(stop.right, stop.bottom));

  // Each button's raised face: black outline, white highlight, grey face,
  // and its black label.
  for (const draw::Rect& b : {start, stop}) {
    EXPECT_EQ(h_.Pixel(b.left, b.top), look::kOutline);
    EXPECT_EQ(h_.Pixel(b.left + 1, b.top + 1), look::kLight);
    EXPECT_EQ(h_.Pixel(b.left + 3, b.bottom - 4), kSystemFace);
    EXPECT_EQ(Darkest({b.left + 4, b.top + 4, b.right - 4, b.bottom - 4}), 0);
  }
  // The frame itself shows; inside it the dialog's own picture does.
  const int frame_line = group.top + look::LabelFont().Height() / 2;
  EXPECT_EQ(h_.Pixel(group.left, frame_line + 10), look::kOutline);
  EXPECT_EQ(h_.Pixel(group.right - 1, frame_line + 10), look::kOutline);
  EXPECT_EQ(h_.Pixel((start.right + stop.left) / 2, start.top + 5), kDialogPaint);
  EXPECT_EQ(h_.Pixel(group.left + 5, group.bottom - 5), kDialogPaint);
  EXPECT_EQ(h_.Pixel(group.left - 3, group.bottom + 3), kDialogPaint);  // outside it

  h_.Tap((start.left + start.right) / 2, (start.top + start.bottom) / 2);
  EXPECT_EQ(TakeCommands(), std::vector<int>{kStart});
  // Held down, the button reads as pressed: the touch reached it.
  h_.Down((stop.left + stop.right) / 2, (stop.top + stop.bottom) / 2);
  EXPECT_TRUE(h_.Gui([&] { return IsButtonHeld(GetControl(dialog_, kStop)); }));
  h_.Up((stop.left + stop.right) / 2, (stop.top + stop.bottom) / 2);
  EXPECT_EQ(TakeCommands(), std::vector<int>{kStop});
  // A touch on the group box itself, between the buttons, does nothing.
  h_.Tap((start.right + stop.left) / 2, start.top + 5);
  h_.Tap(group.left, frame_line + 10);
  EXPECT_TRUE(TakeCommands().empty());
}

INSTANTIATE_TEST_SUITE_P(TemplateOrder, GroupBoxTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "GroupBoxLast" : "GroupBoxFirst";
                         });

}  // namespace
}  // namespace platform::ui::testing
