// The CopyTellanFiles program: its one state block and its windows. The
// start menu, its seconds tick and every dialog run on the window thread;
// only the copy worker has a thread of its own, and it reaches the progress
// window by posting.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "installer/copy_worker.h"
#include "installer/usb_choice.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"
#include "platform/ui/window_handle.h"

namespace installer {

namespace ui = platform::ui;

inline constexpr const char* kStartMenuClass = "COPYTELLANFILES";
inline constexpr const char16_t* kStartMenuTitle = u"Copy Dryer Files";

// Start menu buttons and menu commands.
inline constexpr int kCmdStartNodeflash = 8000;
inline constexpr int kCmdExitToDesktop = 8001;
inline constexpr int kCmdCopyFromUsb = 8002;
inline constexpr int kCmdStartDryer = 8003;
inline constexpr int kCmdExit = 40002;
inline constexpr int kCmdAbout = 40003;
inline constexpr int kCmdSearchTimedOut = 40010;  // posted by the seconds tick
inline constexpr int kCmdSearchFound = 40011;
inline constexpr int kTitlePicture = 123;

// Search window.
inline constexpr int kSearchCancel = 1001;
inline constexpr int kSearchBar = 1002;
// Program list window.
inline constexpr int kListCancel = 1004;
inline constexpr int kListBox = 1006;
inline constexpr int kListDown = 1007;
inline constexpr int kListUp = 1008;
inline constexpr int kListCopy = 1009;
inline constexpr int kListNewest = 1010;
// Progress window.
inline constexpr int kProgressBar = 1036;
inline constexpr int kProgressCancel = 1037;
inline constexpr int kProgressList = 1038;
inline constexpr int kLanguageText = 1041;

struct CopyTellanFiles {
  ui::Window start_menu;
  ui::Window search_window;
  UsbSearch search;
  std::string selected_program = "none selected";
  // The copy worker and what stops it; one at a time.
  std::thread worker;
  std::unique_ptr<StopSignal> stop;
};

CopyTellanFiles& Program();

bool CreateStartMenu();
// Copy from USB: the choice, the search, the list, the copy.
void CopyFromUsb(ui::Window owner);
// The seconds tick: the search window's step.
void OnSecondsTick(ui::Window owner);
void OnSearchTimedOut(ui::Window owner);
void OnSearchFound(ui::Window owner);
// Copies `name` with the progress window; returns when the window closed.
void CopySet(ui::Window owner, const std::string& name);
// The three ways out; each ends the program (the desktop only on Yes).
void StartDryer(ui::Window owner);
void StartNodeflash(ui::Window owner);
void ExitToDesktop(ui::Window owner);
void ShowAbout(ui::Window owner);

// The message boxes of the installer's questions, over `owner`.
class WindowAsker : public Asker {
 public:
  explicit WindowAsker(ui::Window owner) : owner_(owner) {}
  Answer Ask(const Question& question) override;

 private:
  ui::Window owner_;
};

int RunCopyTellanFiles(const ui::UiOptions& ui_options);

}  // namespace installer
