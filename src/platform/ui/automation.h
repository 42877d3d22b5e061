// The automation channel: a Unix socket through which a script or a test
// drives a running program as an operator would, and reads back what the
// screen shows. Enabled by `--automation PATH` on every program that uses
// this layer (see ui_options.h); `--headless` selects the headless display.
//
// One command per line (LF; a CR before it and blanks around words are
// ignored), one answer per line. Answers start with "ok" (and the value
// asked for, after one space) or "err" and a reason. Texts in answers are
// UTF-8 with backslash escapes: \n, \r, \t, \\ and \| (a bar inside a text,
// since a bar separates fields). A line longer than 4096 bytes is answered
// "err line too long" and dropped whole.
//
//   tap X Y          touch down and up at screen pixel X, Y
//   down X Y         touch down (the finger stays until "up")
//   up               release the touch where it went down
//   wait MS          let MS milliseconds pass; on a virtual clock time moves
//                    on timer by timer, so a held button sees every tick; on
//                    the real clock at most 60000, cut short when the
//                    program ends
//   click ID         press and release the control ID of the topmost dialog
//                    (or, with none open, of the topmost window that has it)
//   press LABEL      the same for the enabled control showing LABEL (ASCII
//                    case ignored): "press Yes" in a confirmation
//   shot FILE.png    save the screen as a PNG file (a new file renamed into
//                    place: a link at FILE is replaced, not followed, and a
//                    failure leaves what was there)
//   visible CLASS    "ok 1" when a window of that class is visible, "ok 0"
//   text CLASS|ID    the caption of the window of that class, or the text of
//                    control ID (a number) as for click
//   state ID         "ok visible=V enabled=E checked=C pressed=P" (0 or 1)
//   where ID         "ok X Y", the screen pixel at the middle of control ID
//                    (for "down" on a button held down)
//   list ID          "ok SEL|LINE|LINE..." of a list box or list view (SEL
//                    -1: none; a list view row's cells are joined by \t)
//   box              "ok CAPTION|TEXT|BUTTON,BUTTON..." of the open message
//                    box, "err no message box" when none is open
//   answer BUTTON    press the message box button with that label
//   quit             end the program's message loop
//   help             the commands and their arguments
// (The table in automation_commands.cpp is the one list.)
//
// Every command that acts waits until the program has done everything the
// action caused before it answers, or until the program's message loop has
// ended (a touch on an Exit button answers "ok" as soon as it has); after
// that, commands that read the screen answer "err program has ended". When
// the program's GUI thread does not take a command within 10 s the answer is
// "err program not responding" and the command is dropped, never carried
// out later.
//
// Who may connect: the socket file is made with mode 0600 whatever the
// umask, and a connection from a process of another user is refused.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/automation_commands.h"
#include "platform/ui/desktop.h"

namespace platform::ui {

class AutomationServer {
 public:
  // Listens on `socket_path` and serves one client at a time on a thread of
  // its own. A socket left at the path by a program that has ended is
  // replaced; anything else there (a file, a live socket) is left alone and
  // the server does not listen.
  AutomationServer(Desktop& desktop, std::string socket_path, AutomationLimits limits = {});
  // Stops listening and removes the socket file it made.
  ~AutomationServer();
  AutomationServer(const AutomationServer&) = delete;
  AutomationServer& operator=(const AutomationServer&) = delete;

  // False when the socket could not be set up; Error() says why.
  bool Listening() const;
  const std::string& Error() const;

  // Carries out one command line and returns the answer (without the line
  // break). Not on the GUI thread.
  std::string Execute(std::string_view line);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
