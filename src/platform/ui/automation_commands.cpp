/*
 * Carries out the automation commands on a running program's windows. CommandLineReader cuts
 * incoming bytes into lines; AutomationSession::Execute takes one line, has ParseAutomationCommand
 * match it against a table and check its arguments, and calls the handler stored in the row found.
 * Handlers look at windows through OnGui, which runs them on the GUI thread, and press controls
 * through Touch; both wait for the desktop to become idle. The session remembers the last touch
 * between commands, and its interrupt flag, guarded by a mutex, cuts a long real-time wait short
 * from another thread.
 */
#include "platform/ui/automation_commands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "platform/draw/bitmap.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "platform/virtual_clock.h"

namespace platform::ui {
namespace {

// How soon a "wait" on the real clock notices that the message loop ended.
constexpr Millis kLoopEndCheckMs = 50;

// The carriage return counts as a blank, so lines ending in CR LF parse like those ending in LF.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Takes a word only when all of it is a number in int range: -5 passes, while +5, 5x and
// 99999999999 do not. Wait therefore checks the sign itself.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The first visible window below `root` (depth first, as the children lie)
// that `match` accepts.
template <typename Match>
Window FindBelow(Window root, const Match& match) {
  for (Window c : GetChildren(root)) {
    // A hidden window takes all that lies inside it out of the search, so commands on a control
    // there answer as if it did not exist.
    if (!IsWindowVisible(c)) continue;
    if (match(c)) return c;
    if (Window inner = FindBelow(c, match)) return inner;
  }
  return {};
}

// A control as "click" and "press" find it: in the innermost open dialog,
// else in the visible top-level windows from the top. GUI thread.
template <typename Match>
Window FindControl(const Match& match) {
  const std::vector<Window> modal = ModalStack();
  if (!modal.empty()) return FindBelow(modal.back(), match);
  for (Window w : TopLevelWindows()) {
    if (Window c = FindBelow(w, match)) return c;
  }
  return {};
}

Window FindControlById(int id) {
  return FindControl([id](Window c) { return GetControlId(c) == id; });
}

// Commands that look up by number leave `text` empty, while press has a label that the parser has
// checked not to be empty, so the message names what was asked for.
std::string NoControl(const CommandArguments& a) {
  return "err no control " + (a.text.empty() ? std::to_string(a.number) : a.text);
}

}  // namespace

// The commands' bodies; friends of the session.
struct CommandHandlers {
  static std::string Tap(AutomationSession& s, const CommandArguments& a) {
    s.Touch(true, {a.x, a.y});
    s.Touch(false, {a.x, a.y});
    return "ok";
  }
  static std::string Down(AutomationSession& s, const CommandArguments& a) {
    s.Touch(true, {a.x, a.y});
    return "ok";
  }
  static std::string Up(AutomationSession& s, const CommandArguments&) {
    // After down 100 50 this releases at 100, 50; the point stays stored, so a second up uses it
    // again.
    s.Touch(false, s.touch_);
    return "ok";
  }

  static std::string Wait(AutomationSession& s, const CommandArguments& a) {
    if (a.number < 0) return "err usage: wait MS";
    // Virtual time is moved on by command and costs no real waiting, so the limit below concerns
    // the real clock alone.
    if (auto* virtual_clock = dynamic_cast<VirtualClock*>(&s.desktop_.GetClock())) {
      AdvanceVirtualTime(s.desktop_, *virtual_clock, a.number);
      return "ok";
    }
    if (a.number > s.limits_.longest_real_wait_ms) {
      return "err wait on the real clock is limited to " +
             std::to_string(s.limits_.longest_real_wait_ms) + " ms";
    }
    s.SleepReal(a.number);
    // Work that came due during the sleep is finished before the answer goes out.
    s.desktop_.WaitIdle();
    return "ok";
  }

  // Presses and releases the middle of the control `match` finds.
  template <typename Match>
  static std::string ClickControl(AutomationSession& s, const CommandArguments& a,
                                  const Match& match) {
    // Stays empty when nothing matches, which keeps that case apart from a GUI thread that did not
    // run the lookup, reported in `failed`.
    std::optional<draw::Point> centre;
    const std::string failed = s.OnGui([&]() -> std::string {
      if (Window c = FindControl(match)) {
        const draw::Rect r = GetClientRect(c);
        centre = ClientToScreen(c, {r.Width() / 2, r.Height() / 2});
      }
      return {};
    });
    if (!failed.empty()) return failed;
    if (!centre) return NoControl(a);
    // Posted after OnGui has returned and not inside it, because Touch waits for the desktop to
    // become idle and the lookup itself keeps the GUI thread busy.
    s.Touch(true, *centre);
    s.Touch(false, *centre);
    return "ok";
  }
  static std::string Click(AutomationSession& s, const CommandArguments& a) {
    return ClickControl(s, a, [id = a.number](Window c) { return GetControlId(c) == id; });
  }
  static std::string Press(AutomationSession& s, const CommandArguments& a) {
    const std::u16string label = Utf8ToUtf16(a.text);
    return ClickControl(s, a, [&label](Window c) {
      // Being enabled is part of the match, so the search goes on past a disabled control with the
      // same label to a later one that can be pressed.
      return IsWindowEnabled(c) && SameLabel(GetWindowText(c), label);
    });
  }

  static std::string Shot(AutomationSession& s, const CommandArguments& a) {
    draw::Surface frame;
    const std::string failed = s.OnGui([&] {
      // The GUI thread is held only for fetching the frame; the PNG is encoded and written
      // afterwards on the calling thread.
      frame = s.desktop_.GetDisplay().Frame();
      return std::string();
    });
    if (!failed.empty()) return failed;
    std::string error;
    return draw::SavePng(frame, a.text, &error) ? "ok" : "err " + error;
  }

  static std::string Visible(AutomationSession& s, const CommandArguments& a) {
    return s.OnGui([&] { return IsWindowVisible(FindWindowByClass(a.text)) ? "ok 1" : "ok 0"; });
  }

  static std::string Text(AutomationSession& s, const CommandArguments& a) {
    // The number form is tried first: 12 means control 12, while 12a is taken as a class name.
    const auto id = ParseInt(a.text);
    return s.OnGui([&]() -> std::string {
      const Window w = id ? FindControlById(*id) : FindWindowByClass(a.text);
      if (!w) return "err no window " + a.text;
      return "ok " + EscapeAnswerText(GetWindowText(w));
    });
  }

  static std::string State(AutomationSession& s, const CommandArguments& a) {
    return s.OnGui([&]() -> std::string {
      const Window c = FindControlById(a.number);
      if (!c) return NoControl(a);
      const LResult state = SendMessage(c, SimpleMessage(MessageId::kGetState));
      const LResult check = SendMessage(c, SimpleMessage(MessageId::kGetCheck));
      std::ostringstream out;
      out << "ok visible=" << IsWindowVisible(c) << " enabled=" << IsWindowEnabled(c)
          << " checked=" << (check == kChecked || (state & kStateChecked) ? 1 : 0)
          << " pressed=" << ((state & kStatePressed) ? 1 : 0);
      return out.str();
    });
  }

  // Where a control lies, for touches that are not a click: a held button.
  static std::string Where(AutomationSession& s, const CommandArguments& a) {
    return s.OnGui([&]() -> std::string {
      const Window c = FindControlById(a.number);
      if (!c) return NoControl(a);
      const draw::Rect r = GetClientRect(c);
      const draw::Point centre = ClientToScreen(c, {r.Width() / 2, r.Height() / 2});
      return "ok " + std::to_string(centre.x) + " " + std::to_string(centre.y);
    });
  }

  static std::string List(AutomationSession& s, const CommandArguments& a) {
    return s.OnGui([&]() -> std::string {
      const Window c = FindControlById(a.number);
      if (!c) return NoControl(a);
      const LResult count = SendMessage(c, SimpleMessage(MessageId::kListCount));
      std::string out =
          "ok " + std::to_string(SendMessage(c, SimpleMessage(MessageId::kListGetSel)));
      for (LResult i = 0; i < count; ++i) {
        std::u16string text;
        // `text` is new on each turn and `m` points to it, so SendMessage has to fill it before
        // returning.
        Message m = SimpleMessage(MessageId::kListGetText, static_cast<int>(i), -1);
        m.text_out = &text;
        SendMessage(c, m);
        out += "|" + EscapeAnswerText(text);
      }
      return out;
    });
  }

  static std::string Box(AutomationSession& s, const CommandArguments&) {
    return s.OnGui([&]() -> std::string {
      MessageBoxInfo info;
      if (!GetOpenMessageBox(info)) return "err no message box";
      std::string out =
          "ok " + EscapeAnswerText(info.caption) + "|" + EscapeAnswerText(info.text) + "|";
      for (std::size_t i = 0; i < info.buttons.size(); ++i) {
        out += (i ? "," : "") + EscapeAnswerText(info.buttons[i]);
      }
      return out;
    });
  }

  static std::string Answer(AutomationSession& s, const CommandArguments& a) {
    const std::u16string label = Utf8ToUtf16(a.text);
    return s.OnGui([&]() -> std::string {
      MessageBoxInfo info;
      if (!GetOpenMessageBox(info)) return "err no message box";
      return AnswerMessageBox(label) ? "ok" : "err no such button";
    });
  }

  static std::string Quit(AutomationSession&, const CommandArguments&) {
    PostQuitMessage(0);
    return "ok";
  }

  static std::string Help(AutomationSession&, const CommandArguments&) {
    std::string out = "ok";
    // Goes through the accessor because the table itself is defined further down, after the
    // handlers it refers to. The first row is told by its address and gets a space, later ones a
    // bar: ok tap X Y|down X Y|up|wait MS and so on.
    for (const AutomationCommand& c : AutomationCommands()) {
      out += (&c == AutomationCommands().data() ? " " : "|") + std::string(c.name);
      if (!c.arguments.empty()) out += " " + std::string(c.arguments);
    }
    return out;
  }
};

namespace {

using H = CommandHandlers;
using K = ArgumentKind;

// One row per command: name, arguments and description, then how the parser checks the arguments
// and which handler runs. The kind must fit the handler, which reads its number, point or text
// without checking that it was given. Names must differ, as the lookup takes the first match.
const AutomationCommand kCommands[] = {
    {"tap", "X Y", "touch down and up at screen pixel X, Y", K::kPoint, &H::Tap},
    {"down", "X Y", "touch down (the finger stays until \"up\")", K::kPoint, &H::Down},
    {"up", "", "release the touch where it went down", K::kNone, &H::Up},
    {"wait", "MS",
     "let MS milliseconds pass; on a virtual clock time moves on timer by timer, so a held "
     "button sees every tick; on the real clock at most 60000",
     K::kNumber, &H::Wait},
    {"click", "ID",
     "press and release control ID of the innermost open dialog (with none open, of the "
     "topmost window that has it)",
     K::kNumber, &H::Click},
    {"press", "LABEL",
     "press and release the enabled control showing LABEL (ASCII case ignored), found as for "
     "click",
     K::kText, &H::Press},
    {"shot", "FILE.png", "save the screen as a PNG file", K::kText, &H::Shot},
    {"visible", "CLASS", "\"ok 1\" when a window of that class is visible, else \"ok 0\"", K::kText,
     &H::Visible},
    {"text", "CLASS|ID", "the caption of the window of that class, or the text of control ID",
     K::kText, &H::Text},
    {"state", "ID", "\"ok visible=V enabled=E checked=C pressed=P\" (0 or 1)", K::kNumber,
     &H::State},
    {"where", "ID", "\"ok X Y\": the screen pixel at the middle of control ID, found as for click",
     K::kNumber, &H::Where},
    {"list", "ID",
     "\"ok SEL|LINE|LINE...\" of a list box or list view (SEL -1: none; a list view row's "
     "cells are joined by \\t)",
     K::kNumber, &H::List},
    {"box", "", "\"ok CAPTION|TEXT|BUTTON,BUTTON...\" of the open message box", K::kNone, &H::Box},
    {"answer", "BUTTON", "press the message box button with that label", K::kText, &H::Answer},
    {"quit", "", "end the program's message loop", K::kNone, &H::Quit},
    {"help", "", "\"ok NAME ARGS|NAME ARGS...\": the commands", K::kNone, &H::Help},
};

}  // namespace

std::span<const AutomationCommand> AutomationCommands() {
  return kCommands;
}

// Keeps the unfinished line between calls: "up", a line feed and "wa", followed by "it 5" and a
// line feed, give "up" from the first call and "wait 5" from the second.
void CommandLineReader::Feed(std::string_view bytes, std::vector<Entry>& out) {
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, lf);
    if (!discarding_) {
      // Tested before appending, so the buffer never grows past kMaxLine. The error entry goes out
      // at once and the rest of the line, even over later calls, is thrown away up to its line
      // feed.
      if (buffer_.size() + piece.size() > kMaxLine) {
        out.push_back({{}, true});
        buffer_.clear();
        discarding_ = true;
      } else {
        buffer_.append(piece);
      }
    }
    if (lf == std::string_view::npos) return;
    if (!discarding_) out.push_back({std::move(buffer_), false});
    // A moved-from string has no promised content, so it is emptied explicitly. The line feed also
    // ends the discarding of an overlong line.
    buffer_.clear();
    discarding_ = false;
    bytes.remove_prefix(lf + 1);
  }
}

ParsedCommand ParseAutomationCommand(std::string_view line) {
  ParsedCommand out;
  line = Trim(line);
  std::size_t name_end = 0;
  while (name_end < line.size() && !IsBlank(line[name_end])) ++name_end;
  const std::string_view name = line.substr(0, name_end);
  const std::string_view rest = Trim(line.substr(name_end));
  if (name.empty()) {
    out.error = "err empty command";
    return out;
  }
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [name](const AutomationCommand& c) { return c.name == name; });
  if (it == std::end(kCommands)) {
    out.error = "err unknown command " + std::string(name);
    return out;
  }
  const std::vector<std::string_view> words = Words(rest);
  bool ok = false;
  switch (it->kind) {
    case ArgumentKind::kNone:
      ok = words.empty();
      break;
    case ArgumentKind::kPoint: {
      const auto x = words.size() == 2 ? ParseInt(words[0]) : std::nullopt;
      const auto y = words.size() == 2 ? ParseInt(words[1]) : std::nullopt;
      ok = x && y;
      if (ok) out.args.x = *x, out.args.y = *y;
      break;
    }
    case ArgumentKind::kNumber: {
      const auto n = words.size() == 1 ? ParseInt(words[0]) : std::nullopt;
      ok = n.has_value();
      if (ok) out.args.number = *n;
      break;
    }
    case ArgumentKind::kText:
      // Blanks inside the text are kept, so "press Save as" looks for the label "Save as"; only
      // the ends are trimmed.
      ok = !rest.empty();
      out.args.text = std::string(rest);
      break;
  }
  if (!ok) {
    out.error = "err usage: " + std::string(it->name);
    if (!it->arguments.empty()) out.error += " " + std::string(it->arguments);
    return out;
  }
  // Set only once the arguments have passed, because Execute takes a null command to mean that
  // `error` holds the answer.
  out.command = &*it;
  return out;
}

std::string EscapeAnswerText(std::u16string_view text) {
  // UTF-8 never uses ASCII bytes inside a multi-byte character, so the
  // escapes can work byte by byte.
  const std::string utf8 = Utf16ToUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '|':
        out += "\\|";
        break;
      default:
        out += c;
    }
  }
  return out;
}

AutomationSession::AutomationSession(Desktop& desktop, AutomationLimits limits)
    : desktop_(desktop), limits_(limits) {}

std::string AutomationSession::Execute(std::string_view line) {
  const ParsedCommand parsed = ParseAutomationCommand(line);
  if (parsed.command == nullptr) return parsed.error;
  return parsed.command->run(*this, parsed.args);
}

void AutomationSession::Interrupt() {
  std::lock_guard<std::mutex> lock(mu_);
  // Changed under the mutex that SleepReal holds while it tests the flag, so the wake-up cannot
  // fall between its test and its wait. Nothing here clears the flag, so later sleeps return at
  // once.
  interrupted_ = true;
  cv_.notify_all();
}

std::string AutomationSession::OnGui(const std::function<std::string()>& fn) {
  std::string answer;
  // On false there is no answer from `fn`, and the loop's state picks the reason. `fn` refers to
  // locals of the handlers, so RunOnGui must not run it after returning.
  if (!desktop_.RunOnGui([&] { answer = fn(); }, limits_.gui_timeout_ms)) {
    return desktop_.LoopEnded() ? "err program has ended" : "err program not responding";
  }
  desktop_.WaitIdle();
  return answer;
}

void AutomationSession::Touch(bool down, draw::Point at) {
  touch_ = at;
  desktop_.PostInput({down ? InputEvent::Kind::kDown : InputEvent::Kind::kUp, at});
  desktop_.WaitIdle();
}

void AutomationSession::SleepReal(Millis ms) {
  Clock& clock = desktop_.GetClock();
  // Fixed once, so that the short waits below do not add up to more than was asked.
  const Millis deadline = clock.NowMs() + ms;
  std::unique_lock<std::mutex> lock(mu_);
  // A program whose loop has ended is on its way out: its exit does not
  // wait for the rest of the time.
  while (!interrupted_ && !desktop_.LoopEnded()) {
    const Millis now = clock.NowMs();
    if (now >= deadline) return;
    // The end of the message loop is noticed only between waits, so the sleep is cut into slices:
    // 120 ms becomes 50, 50 and 20. An interrupt wakes it through cv_ without waiting for the
    // slice to end.
    clock.WaitUntil(lock, cv_, std::min(deadline, now + kLoopEndCheckMs),
                    [this] { return interrupted_; });
  }
}

}  // namespace platform::ui
