// A window class for tests: fills its client area with its colour, counts
// what it receives, and runs hooks a case installs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui::testing {

inline constexpr char kTestClass[] = "TEST_WINDOW";

struct Probe {
  draw::Color color{255, 0, 0};
  int paints = 0;
  int erases = 0;
  std::vector<Message> received;  // everything but paint and erase
  std::function<void(Window, const Message&)> on_message;
  int Count(MessageId id) const {
    int n = 0;
    for (const Message& m : received) n += m.id == id;
    return n;
  }
};

inline LResult TestProc(Window w, const Message& m) {
  Probe* p = WindowData<Probe>(w);
  if (!p) return DefWindowProc(w, m);
  if (m.id == MessageId::kPaint) {
    ++p->paints;
    m.canvas->FillRect(GetClientRect(w), p->color);
  } else if (m.id == MessageId::kEraseBackground) {
    ++p->erases;
    return 1;
  } else {
    p->received.push_back(m);
  }
  if (p->on_message) p->on_message(w, m);
  return m.id == MessageId::kPaint ? 0 : DefWindowProc(w, m);
}

inline void RegisterTestClass() {
  RegisterWindowClass({kTestClass, TestProc, draw::Color{}});
}

// A window of the test class with a fresh probe. GUI thread.
inline Window MakeWindow(draw::Rect rect, draw::Color color, std::uint32_t style = kStyleVisible,
                         Window parent = {}, int id = 0, std::u16string text = u"") {
  CreateParams p;
  p.class_name = kTestClass;
  p.rect = rect;
  p.style = style;
  p.parent = parent;
  p.id = id;
  p.text = std::move(text);
  const Window w = CreateWindow(p);
  auto probe = std::make_shared<Probe>();
  probe->color = color;
  SetWindowData(w, probe);
  InvalidateWindow(w);
  return w;
}

inline Probe& ProbeOf(Window w) {
  return *WindowData<Probe>(w);
}

}  // namespace platform::ui::testing
