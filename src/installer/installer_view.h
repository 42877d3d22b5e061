// What the installer's logic asks of its windows: questions answered by the
// operator (message boxes, on the window thread) and the progress window
// that the copy worker writes to from its own thread.
#pragma once

#include <string>
#include <string_view>

namespace installer {

enum class Buttons { kOk, kYesNo, kYesNoCancel, kRetryCancel };
enum class Icon { kNone, kInformation, kQuestion, kWarning };
enum class Answer { kOk, kYes, kNo, kCancel, kRetry, kClosed };

struct Question {
  std::string text;
  std::string caption;
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;

  friend bool operator==(const Question&, const Question&) = default;
};

// Message boxes over the start menu; window thread only.
class Asker {
 public:
  virtual ~Asker() = default;
  virtual Answer Ask(const Question& question) = 0;
};

// The progress window as the copy worker sees it. Every call may come from
// the worker's thread and must not wait for the window thread (the window
// implementation posts), so a Cancel pressed meanwhile never deadlocks.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // Appends a line to the progress list and scrolls to it.
  virtual void Append(std::string line) = 0;
  // Shows the language text and bar (hidden until the languages start).
  virtual void ShowLanguageProgress() = 0;
  // The language bar: range 0 .. high, at `position`.
  virtual void SetLanguageBar(int position, int high) = 0;
  // A message box the worker cannot wait for; shown over the start menu.
  virtual void Tell(Question question) = 0;
  // Closes the progress window.
  virtual void Close() = 0;
};

}  // namespace installer
