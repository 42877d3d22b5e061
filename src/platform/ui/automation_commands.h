// The automation channel's commands: how a byte stream becomes command
// lines, the table of commands with their arguments and help, and the
// session that carries them out on a desktop. The framing and the parser
// need neither a socket nor a GUI (the fuzz target drives them alone); the
// socket server is automation_server.cpp.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/draw/geometry.h"

namespace platform::ui {

class Desktop;
class AutomationSession;

// Splits the bytes a client sends into lines at LF. A line longer than
// kMaxLine is given as one `too_long` entry and everything up to its LF is
// dropped, so no part of it is ever taken for a command.
class CommandLineReader {
 public:
  static constexpr std::size_t kMaxLine = 4096;

  struct Entry {
    std::string line;  // without its LF
    bool too_long = false;
  };
  void Feed(std::string_view bytes, std::vector<Entry>& out);
  // Bytes held for a line not yet ended (at most kMaxLine).
  std::size_t Pending() const { return buffer_.size(); }

 private:
  std::string buffer_;
  bool discarding_ = false;
};

// What a command takes after its name.
enum class ArgumentKind {
  kNone,
  kPoint,   // X Y, screen pixels
  kNumber,  // one whole number (a control id, milliseconds)
  kText,    // the rest of the line, blanks at both ends removed; not empty
};

struct CommandArguments {
  int x = 0;
  int y = 0;
  int number = 0;
  std::string text;
};

struct AutomationCommand {
  std::string_view name;
  std::string_view arguments;  // as the usage shows them: "X Y", "ID"
  std::string_view help;
  ArgumentKind kind;
  std::string (*run)(AutomationSession& session, const CommandArguments& args);
};

// Every command, in the order `help` lists them.
std::span<const AutomationCommand> AutomationCommands();

struct ParsedCommand {
  const AutomationCommand* command = nullptr;  // null: `error` says why
  CommandArguments args;
  std::string error;  // the whole answer, "err ..."
};

// Reads one line. Blanks (space, tab, CR) around and between words count
// alike, so CR LF clients and tab-separated words work as plain ones.
ParsedCommand ParseAutomationCommand(std::string_view line);

// Answers' texts: UTF-8 with \n, \r, \t, \\ and \| escaped (a bar
// separates fields).
std::string EscapeAnswerText(std::u16string_view text);

struct AutomationLimits {
  // Real time the GUI thread gets to take a task before the answer is
  // "err program not responding" (the task is then dropped, never run).
  Millis gui_timeout_ms = 10000;
  // Longest "wait" on the real clock: it holds the channel, and the
  // program's exit, for that long.
  Millis longest_real_wait_ms = 60000;
};

// One client's commands on one desktop (the touch a "down" leaves for "up").
// Not on the GUI thread.
class AutomationSession {
 public:
  explicit AutomationSession(Desktop& desktop, AutomationLimits limits = {});

  // Carries out one command line and returns the answer (no line break).
  std::string Execute(std::string_view line);

  // Any thread: ends a "wait" on the real clock now, and every later one
  // at once (the channel is closing).
  void Interrupt();

 private:
  friend struct CommandHandlers;

  // Runs `fn` on the GUI thread; the answer, or why it could not run.
  std::string OnGui(const std::function<std::string()>& fn);
  void Touch(bool down, draw::Point at);
  // Lets `ms` of the (real) program clock pass, less when interrupted or
  // when the message loop ends.
  void SleepReal(Millis ms);

  Desktop& desktop_;
  AutomationLimits limits_;
  draw::Point touch_{0, 0};
  std::mutex mu_;
  std::condition_variable cv_;
  bool interrupted_ = false;
};

}  // namespace platform::ui
