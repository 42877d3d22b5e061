// The Nodeflash program: its one state block, its windows and what they
// share. Everything runs on the GUI thread: the 50 ms tick is a timer of the
// main window, the scan, selection, warning and upload windows are modal
// dialogs over it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "loader/loader_state.h"
#include "loader/loader_view.h"
#include "platform/serial_port.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"
#include "platform/ui/window_handle.h"

namespace loader {

namespace ui = platform::ui;

inline constexpr const char* kMainWindowClass = "NODEFLASH";
inline constexpr const char16_t* kMainWindowTitle = u"Nodeflash";

// Main window buttons and the program's own commands.
inline constexpr int kCmdScanNetwork = 34817;
inline constexpr int kCmdSelectProgram = 34818;
inline constexpr int kCmdStartUpload = 34819;
inline constexpr int kCmdExitToDryer = 34820;
inline constexpr int kCmdShowSplash = 34821;    // posted by the first paint
inline constexpr int kCmdShowMessages = 34822;  // message boxes the tick queued

// Controls of the dialogs.
inline constexpr int kScanList = 1002;
inline constexpr int kScanExit = 1003;
inline constexpr int kScanAgain = 1004;
inline constexpr int kSelectionList = 1004;
inline constexpr int kSelectionAccept = 1005;
inline constexpr int kSelectionUp = 1006;
inline constexpr int kSelectionDown = 1007;
inline constexpr int kUploadLog = 1006;
inline constexpr int kUploadExit = 1007;
inline constexpr int kUploadStart = 1008;
inline constexpr int kUploadNodeList = 1009;
inline constexpr int kWarningList = 1009;
inline constexpr int kWarningOk = 1015;
inline constexpr int kSplashButton = 1017;
inline constexpr int kSplashPicture = 113;

// The loader's list boxes are the list boxes of whichever window is open.
class WindowView : public LoaderView {
 public:
  void AppendUpload(std::string_view line) override;
  void ReplaceLastUpload(std::string_view line) override;
  void ClearUpload() override;
  void HighlightNode(int index) override;
  void AppendScan(std::string_view line) override;
  void ClearScan() override;
  void Wait(int ms) override;
  void CloseSplash() override;
  void CloseUpload() override;
  void ShowMessage(std::string_view text, std::string_view caption) override;

  ui::Window splash, scan, upload;
  // Boxes asked for by the tick, shown from the main window's handler.
  std::deque<std::pair<std::string, std::string>> messages;
};

struct Nodeflash {
  LoaderState state;
  WindowView view;
  std::unique_ptr<platform::SerialPort> port;
  std::string startup_word;
  bool auto_scan = false;
  ui::Window main_window;
};

Nodeflash& Program();

// The windows (one file each).
bool CreateMainWindow();
// Starts the 50 ms tick on the main window.
void StartTick();
void OpenSplash(ui::Window owner);
void OpenScanWindow(ui::Window owner);
void OpenProgramSelection(ui::Window owner);
void OpenWarningWindow(ui::Window owner);
void OpenUploadWindow(ui::Window owner);
// Closes the port and starts the dryer program (or the installer); the
// caller ends the program.
void ExitToDryer(ui::Window owner);
void StartInstaller();

int RunNodeflash(const platform::Settings& settings, const ui::UiOptions& ui_options,
                 std::string startup_word);

}  // namespace loader
