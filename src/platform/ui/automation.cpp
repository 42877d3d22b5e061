/*
 * Lets another process drive the user interface by text lines over a Unix socket. The constructor
 * opens a stop pipe and the listening socket, then starts a thread on which Serve accepts one
 * client after another and ServeClient cuts the bytes into lines for Execute. Execute does its
 * window lookups and queries inside RunOnGui, but posts touches from its own thread and waits for
 * the desktop to become idle after them. The stop pipe is part of each blocking poll, and the
 * destructor writes to it to end the thread before the descriptors are closed.
 */
#include "platform/ui/automation.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstring>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/virtual_clock.h"

namespace platform::ui {
namespace {

// Longest command line taken; a longer one is answered with an error.
constexpr std::size_t kMaxLine = 4096;

// The leading byte tells the length and each following byte carries six bits: U+00E9 becomes C3
// A9, and U+20AC becomes E2 82 AC. Escape passes no surrogates here, having joined or replaced
// them.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 to escaped UTF-8 (a lone surrogate becomes U+FFFD).
std::string Escape(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Each half of a pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600. The increment consumes the second half, which would otherwise be taken
      // for a lone surrogate on the next turn.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    // A raw line break would end the answer early and a raw bar would look like a field separator;
    // the backslash is doubled so that a reader can undo the escapes.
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
        AppendUtf8(out, c);
    }
  }
  return out;
}

// UTF-8 to UTF-16; bytes that do not form a character become U+FFFD.
std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the number of continuation bytes: 110 one, 1110 two, 11110 three. A
    // stray continuation byte or a lead byte of 0xF8 and above gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    bool ok = extra >= 0 && i + extra < s.size() + (extra == 0 ? 1 : 0);
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      ok = (cb & 0xC0) == 0x80;
      c = (c << 6) | (cb & 0x3F);
    }
    // Only one byte is skipped, so decoding picks up again at the next one: C3 41 gives U+FFFD and
    // then A, and a cut-off E2 82 gives U+FFFD twice.
    if (!ok || c > 0x10FFFF) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The whole word must be a number that fits an int: 12a, +5, an empty word and an overflowing
// value give nothing, while -5 is accepted.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The argument: everything after the command word, trimmed.
std::string_view Rest(std::string_view line, std::string_view command) {
  // The command is the first word, with only blanks before it, so the first match is the word
  // itself even if the argument repeats it.
  std::size_t start = line.find(command) + command.size();
  while (start < line.size() && line[start] == ' ') ++start;
  std::size_t end = line.size();
  while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\r')) --end;
  return line.substr(start, end - start);
}

// Depth first, a child before its own children, so with a repeated ID the first one met wins. A
// hidden window is skipped along with everything inside it.
Window FindControlIn(Window root, int id) {
  for (Window c : GetChildren(root)) {
    if (!IsWindowVisible(c)) continue;
    if (GetControlId(c) == id) return c;
    if (Window inner = FindControlIn(c, id)) return inner;
  }
  return {};
}

// The control as "click" finds it: in the innermost open dialog, else in
// the visible top-level windows from the top. GUI thread.
Window FindControl(int id) {
  const std::vector<Window> modal = ModalStack();
  // With a dialog open the search ends there, found or not; the windows behind it are not tried.
  if (!modal.empty()) return FindControlIn(modal.back(), id);
  for (Window w : TopLevelWindows()) {
    if (Window c = FindControlIn(w, id)) return c;
  }
  return {};
}

}  // namespace

struct AutomationServer::Impl {
  Desktop& desktop;
  std::string path;
  std::string error;
  int listen_fd = -1;
  int stop_pipe[2] = {-1, -1};
  std::thread thread;
  // Where the latest down, tap or click landed; a later up releases there.
  draw::Point touch{0, 0};

  Impl(Desktop& d, std::string p) : desktop(d), path(std::move(p)) {}

  void Serve(AutomationServer& server);
  void ServeClient(AutomationServer& server, int fd);
  bool WaitReadable(int fd);
};

AutomationServer::AutomationServer(Desktop& desktop, std::string socket_path)
    : impl_(std::make_unique<Impl>(desktop, std::move(socket_path))) {
  sockaddr_un addr{};
  // The path must leave room in sun_path for its terminating null, which the copy below includes.
  if (impl_->path.empty() || impl_->path.size() >= sizeof(addr.sun_path)) {
    impl_->error = "socket path empty or too long: " + impl_->path;
    return;
  }
  if (pipe(impl_->stop_pipe) != 0) {
    impl_->error = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  impl_->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, impl_->path.c_str(), impl_->path.size() + 1);
  unlink(impl_->path.c_str());
  if (impl_->listen_fd < 0 ||
      bind(impl_->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      listen(impl_->listen_fd, 4) != 0) {
    impl_->error = "cannot listen on " + impl_->path + ": " + std::strerror(errno);
    if (impl_->listen_fd >= 0) close(impl_->listen_fd);
    impl_->listen_fd = -1;
    return;
  }
  // Started last, when the descriptors it polls are in place; after a failure above there is no
  // thread to join.
  impl_->thread = std::thread([this] { impl_->Serve(*this); });
}

AutomationServer::~AutomationServer() {
  if (impl_->stop_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(impl_->stop_pipe[1], &byte, 1);
  }
  // The thread must be gone before its descriptors are closed, or it could poll a number already
  // given to another file. The join also waits for a command that is still being carried out.
  if (impl_->thread.joinable()) impl_->thread.join();
  if (impl_->listen_fd >= 0) {
    close(impl_->listen_fd);
    unlink(impl_->path.c_str());
  }
  for (int fd : impl_->stop_pipe) {
    if (fd >= 0) close(fd);
  }
}

bool AutomationServer::Listening() const {
  return impl_->listen_fd >= 0;
}
const std::string& AutomationServer::Error() const {
  return impl_->error;
}

// Blocks until `fd` has something to report or the server is to stop. The stop byte is never read,
// so it stays visible: the call in ServeClient returns false and then the one in Serve does too.
bool AutomationServer::Impl::WaitReadable(int fd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
  for (;;) {
    const int n = poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents & POLLIN)) return false;
    if (fds[0].revents) return true;
  }
}

void AutomationServer::Impl::Serve(AutomationServer& server) {
  while (WaitReadable(listen_fd)) {
    const int client = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ServeClient(server, client);
    close(client);
  }
}

void AutomationServer::Impl::ServeClient(AutomationServer& server, int fd) {
  std::string buffer;
  char chunk[512];
  while (WaitReadable(fd)) {
    const ssize_t n = read(fd, chunk, sizeof(chunk));
    if (n <= 0) return;
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t nl;
    // One read can bring several commands or only part of one; complete lines are answered in
    // order and the remainder waits in the buffer for the next read.
    while ((nl = buffer.find('\n')) != std::string::npos) {
      std::string answer = server.Execute(std::string_view(buffer).substr(0, nl)) + "\n";
      buffer.erase(0, nl + 1);
      for (std::size_t sent = 0; sent < answer.size();) {
        // The kernel may take only part of the answer, hence the loop. MSG_NOSIGNAL makes a
        // vanished client an error return instead of a SIGPIPE, which by default would end the
        // whole program.
        const ssize_t w = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (w <= 0) return;
        sent += static_cast<std::size_t>(w);
      }
    }
    if (buffer.size() > kMaxLine) {
      buffer.clear();
      const char kTooLong[] = "err line too long\n";
      if (send(fd, kTooLong, sizeof(kTooLong) - 1, MSG_NOSIGNAL) <= 0) return;
    }
  }
}

std::string AutomationServer::Execute(std::string_view line) {
  Impl& s = *impl_;
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) return "err empty command";
  const std::string_view cmd = words[0];
  auto settle = [&] { s.desktop.WaitIdle(); };
  auto input = [&](InputEvent::Kind kind, draw::Point p) {
    s.desktop.PostInput({kind, p});
    settle();
  };
  // Runs `fn` on the GUI thread and waits for what it set off. `fn` captures locals by reference,
  // so this depends on RunOnGui never running it after it has returned.
  auto gui = [&](auto fn) -> std::string {
    std::string answer;
    if (!s.desktop.RunOnGui([&] { answer = fn(); })) {
      return s.desktop.LoopEnded() ? "err program has ended" : "err program not responding";
    }
    settle();
    return answer;
  };

  if (cmd == "tap" || cmd == "down") {
    const auto x = words.size() == 3 ? ParseInt(words[1]) : std::nullopt;
    const auto y = words.size() == 3 ? ParseInt(words[2]) : std::nullopt;
    if (!x || !y) return "err usage: " + std::string(cmd) + " X Y";
    s.touch = {*x, *y};
    input(InputEvent::Kind::kDown, s.touch);
    // The effects of the press have settled before the release is posted, because input() waits
    // for idle each time.
    if (cmd == "tap") input(InputEvent::Kind::kUp, s.touch);
    return "ok";
  }
  if (cmd == "up") {
    input(InputEvent::Kind::kUp, s.touch);
    return "ok";
  }
  if (cmd == "wait") {
    const auto ms = words.size() == 2 ? ParseInt(words[1]) : std::nullopt;
    if (!ms || *ms < 0) return "err usage: wait MS";
    // On a virtual clock no real time needs to pass; any other clock is slept on by this thread,
    // which leaves the GUI thread free to run.
    if (auto* virtual_clock = dynamic_cast<VirtualClock*>(&s.desktop.GetClock())) {
      AdvanceVirtualTime(s.desktop, *virtual_clock, *ms);
    } else {
      s.desktop.GetClock().Sleep(*ms);
      settle();
    }
    return "ok";
  }
  if (cmd == "click" || cmd == "state" || cmd == "list") {
    const auto id = words.size() == 2 ? ParseInt(words[1]) : std::nullopt;
    if (!id) return "err usage: " + std::string(cmd) + " ID";
    if (cmd == "click") {
      // Only the middle of the control is worked out on the GUI thread; the touches are then
      // posted from this one, since each of them waits for idle.
      std::optional<draw::Point> centre;
      s.desktop.RunOnGui([&] {
        if (Window c = FindControl(*id)) {
          const draw::Rect r = GetClientRect(c);
          centre = ClientToScreen(c, {r.Width() / 2, r.Height() / 2});
        }
      });
      if (!centre && s.desktop.LoopEnded()) return "err program has ended";
      if (!centre) return "err no control " + std::to_string(*id);
      s.touch = *centre;
      input(InputEvent::Kind::kDown, s.touch);
      input(InputEvent::Kind::kUp, s.touch);
      return "ok";
    }
    if (cmd == "state") {
      return gui([&]() -> std::string {
        const Window c = FindControl(*id);
        if (!c) return "err no control " + std::to_string(*id);
        const LResult state = SendMessage(c, SimpleMessage(MessageId::kGetState));
        // A control may report its check mark through either message, so either one is enough for
        // checked=1.
        const LResult check = SendMessage(c, SimpleMessage(MessageId::kGetCheck));
        std::ostringstream out;
        out << "ok visible=" << IsWindowVisible(c) << " enabled=" << IsWindowEnabled(c)
            << " checked=" << (check == kChecked || (state & kStateChecked) ? 1 : 0)
            << " pressed=" << ((state & kStatePressed) ? 1 : 0);
        return out.str();
      });
    }
    return gui([&]() -> std::string {
      const Window c = FindControl(*id);
      if (!c) return "err no control " + std::to_string(*id);
      const LResult count = SendMessage(c, SimpleMessage(MessageId::kListCount));
      std::string out =
          "ok " + std::to_string(SendMessage(c, SimpleMessage(MessageId::kListGetSel)));
      for (LResult i = 0; i < count; ++i) {
        std::u16string text;
        Message m = SimpleMessage(MessageId::kListGetText, static_cast<int>(i), -1);
        m.text_out = &text;
        SendMessage(c, m);
        out += "|" + Escape(text);
      }
      return out;
    });
  }
  if (cmd == "shot") {
    const std::string file(Rest(line, cmd));
    if (file.empty()) return "err usage: shot FILE.png";
    draw::Surface frame;
    // Only fetching the frame occupies the GUI thread; encoding and writing the file happen on
    // this one.
    if (!s.desktop.RunOnGui([&] { frame = s.desktop.GetDisplay().Frame(); })) {
      return s.desktop.LoopEnded() ? "err program has ended" : "err program not responding";
    }
    std::string error;
    return draw::SavePng(frame, file, &error) ? "ok" : "err " + error;
  }
  if (cmd == "visible") {
    const std::string cls(Rest(line, cmd));
    return gui([&] { return IsWindowVisible(FindWindowByClass(cls)) ? "ok 1" : "ok 0"; });
  }
  if (cmd == "text") {
    const std::string target(Rest(line, cmd));
    if (target.empty()) return "err usage: text CLASS|ID";
    // A target that is wholly a number means a control ID: 12 looks up control 12, but 12a a
    // window class.
    const auto id = ParseInt(target);
    return gui([&]() -> std::string {
      const Window w = id ? FindControl(*id) : FindWindowByClass(target);
      if (!w) return "err no window " + target;
      return "ok " + Escape(GetWindowText(w));
    });
  }
  if (cmd == "box") {
    return gui([&]() -> std::string {
      MessageBoxInfo info;
      if (!GetOpenMessageBox(info)) return "err no message box";
      std::string out = "ok " + Escape(info.caption) + "|" + Escape(info.text) + "|";
      for (std::size_t i = 0; i < info.buttons.size(); ++i) {
        out += (i ? "," : "") + Escape(info.buttons[i]);
      }
      return out;
    });
  }
  if (cmd == "answer") {
    const std::u16string label = FromUtf8(Rest(line, cmd));
    return gui([&]() -> std::string {
      MessageBoxInfo info;
      // Looked at first so that a missing box and a wrong label get different answers.
      if (!GetOpenMessageBox(info)) return "err no message box";
      return AnswerMessageBox(label) ? "ok" : "err no such button";
    });
  }
  if (cmd == "quit") {
    PostQuitMessage(0);
    return "ok";
  }
  return "err unknown command " + std::string(cmd);
}

}  // namespace platform::ui
