/*
 * Holds the program's single state object and runs the program from start to finish. The start-up
 * word is stored first, then the window, port, link state and tick are set up in that order, and
 * the message loop runs until the main window is destroyed.
 */
#include "loader/nodeflash.h"

#include <cstdio>

#include "loader/link_protocol.h"
#include "loader/scan_report.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace loader {

Nodeflash& Program() {
  // The program-wide state lives until the process ends.
  static Nodeflash program;
  return program;
}

int RunNodeflash(const platform::Settings& settings, const ui::UiOptions& ui_options,
                 std::string startup_word) {
  Nodeflash& program = Program();
  if (startup_word.size() > kMaxNameLength) startup_word.resize(kMaxNameLength);
  // Has to come before the move below, which leaves startup_word without a dependable value.
  program.auto_scan = IsWarningWord(startup_word);
  program.startup_word = std::move(startup_word);

  ui::UiHost host(ui_options, "Nodeflash");
  if (!CreateMainWindow()) return 1;
  auto port = platform::SerialPort::Open(settings.com1_device);
  if (port) {
    program.port = std::move(*port);
  } else {
    std::fprintf(stderr, "Nodeflash: cannot open %s: %s\n", settings.com1_device.c_str(),
                 port.status().message().c_str());
    // Start-up continues without a port; program.port stays null and the windows still work.
    ui::MessageBox(program.main_window, u"COULD NOT OPEN SERIAL PORT", u"", {});
  }
  // Done before the timer starts, so the first tick already finds the link state reset.
  ResetLink(program.state.link);
  StartTick();
  ui::InvalidateWindow(program.main_window, true);
  ui::UpdateWindow(program.main_window);
  const int code = ui::RunMessageLoop();
  program.port.reset();
  return code;
}

}  // namespace loader
