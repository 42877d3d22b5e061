// A headless desktop with one full-screen parent window (client = screen
// coordinates) that records what its controls tell it, and draws every
// owner-drawn button as a solid red "picture".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/headless_harness.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui::testing {

// Gives control tests a full-screen parent window whose handler turns what the controls send into
// Event values. The harness is handed MakeParent, which registers the window class and creates the
// parent. Tests add controls with Make, act through h_, and compare TakeEvents with lists built by
// Command and Draw. The handler and the fixture share one ParentRecord, which the fixture reads
// inside h_.Gui.
inline constexpr draw::Color kPictureRed{255, 0, 0};
inline constexpr draw::Color kParentFace{0, 128, 0};

struct Event {
  MessageId id = MessageId::kNull;
  int param1 = 0;
  int param2 = 0;
  bool pressed = false;  // kDrawItem
  // Compares all four fields, so an expected event must also match in param2 and pressed.
  friend bool operator==(const Event&, const Event&) = default;
};

// Lets gtest print events readably when a comparison fails; the id appears as its number.
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << static_cast<int>(e.id) << ", " << e.param1 << ", " << e.param2 << ", "
            << e.pressed << "}";
}

inline Event Command(int id, int notification = kNotifyClicked) {
  return {MessageId::kCommand, id, notification, false};
}
// param2 is 0 because the parent's handler leaves it out when it records a kDrawItem.
inline Event Draw(int id, bool pressed) {
  return {MessageId::kDrawItem, id, 0, pressed};
}

struct ParentRecord {
  std::vector<Event> events;
  int paints = 0;
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() : h_([this] { MakeParent(); }) {}

  // Creates a control of `class_name` on the parent (GUI thread inside).
  Window Make(std::string_view class_name, std::u16string text, draw::Rect rect,
              std::uint32_t style, int id) {
    return h_.Gui([&] {
      CreateParams p;
      p.class_name = std::string(class_name);
      p.text = std::move(text);
      p.rect = rect;
      // Visibility is added here, so callers pass only the style bits of the control's class.
      p.style = kStyleVisible | style;
      p.parent = parent_;
      p.id = id;
      return CreateWindow(p);
    });
  }

  std::vector<Event> TakeEvents() {
    return h_.Gui([&] {
      std::vector<Event> out;
      // Reading and emptying happen in one Gui call, so each call returns just the events since
      // the last one.
      out.swap(record_->events);
      return out;
    });
  }
  int ParentPaints() {
    return h_.Gui([&] { return record_->paints; });
  }
  // The darkest grey level in `r` of the screen (0 black .. 255 white).
  int Darkest(const draw::Rect& r) {
    const draw::Surface shot = h_.Screenshot();
    // An empty rectangle keeps this start value and reads as white.
    int darkest = 255;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const draw::Color c = shot.At(x, y);
        // The level is the plain mean of the channels: kParentFace gives (0 + 128 + 0) / 3 = 42.
        darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
      }
    }
    return darkest;
  }
  bool ScreenHas(const draw::Rect& r, draw::Color color) {
    const draw::Surface shot = h_.Screenshot();
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        // Only an exact colour match counts; an empty rectangle gives false.
        if (shot.At(x, y) == color) return true;
      }
    }
    return false;
  }

  std::shared_ptr<ParentRecord> record_ = std::make_shared<ParentRecord>();
  Window parent_;
  // Declared last, so it is built after record_ and parent_, which MakeParent uses, and destroyed
  // before them.
  HeadlessHarness h_;

 private:
  void MakeParent() {
    // The handler captures this copy and not the fixture, so the record lives as long as the
    // registered class holds the handler.
    auto record = record_;
    RegisterWindowClass({"CONTROLS_TEST_PARENT",
                         [record](Window w, const Message& m) -> LResult {
                           switch (m.id) {
                             case MessageId::kPaint:
                               ++record->paints;
                               m.canvas->FillRect(GetClientRect(w), kParentFace);
                               return 0;
                             case MessageId::kEraseBackground:
                               // Reports the erase as done, since kPaint fills the whole client
                               // area itself.
                               return 1;
                             case MessageId::kDrawItem:
                               record->events.push_back(
                                   Draw(m.param1, m.draw_item && m.draw_item->pressed));
                               m.draw_item->canvas->FillRect(m.draw_item->rect, kPictureRed);
                               return 1;
                             case MessageId::kCommand:
                             case MessageId::kHScroll:
                             case MessageId::kVScroll:
                               record->events.push_back({m.id, m.param1, m.param2, false});
                               return 0;
                             default:
                               return DefWindowProc(w, m);
                           }
                         },
                         std::nullopt});
    CreateParams p;
    p.class_name = "CONTROLS_TEST_PARENT";
    p.rect = {0, 0, kScreenWidth, kScreenHeight};
    p.style = kStyleVisible;
    parent_ = CreateWindow(p);
  }
};

}  // namespace platform::ui::testing
