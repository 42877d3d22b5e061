// The main window: the full-screen parent of the panel's windows. It owns
// the five main buttons along the bottom edge and the auto-start button,
// routes their commands, and takes the two commands that the message loop
// raises from frame processing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/ui/window_handle.h"

namespace shell {

// Any fixed name serves, as long as the single-instance test and every
// search for the main window use it.
inline constexpr std::string_view kMainWindowClass = "TELLAN_DRYER_MAIN";

// Commands.
inline constexpr int kCmdTimers = 34817;
inline constexpr int kCmdTemps = 34818;
inline constexpr int kCmdSetup = 34819;
inline constexpr int kCmdView = 34820;
inline constexpr int kCmdMisc = 34821;
inline constexpr int kCmdOpenMeterRoll = 34822;
inline constexpr int kCmdDefaultsPrompt = 34823;
inline constexpr int kCmdAutoStart = 37011;
// The setup menu's auto-start command (its button's id). The menu hands it
// to AUTO_START_CONFIG_WINDOW, whose own opening sequence differs from the
// main window's: the notice comes first, and auto-start already active
// leads to its status window.
inline constexpr int kCmdOpenAutoStart = 36996;

enum class MainButton : std::uint8_t { kTimers, kTemps, kSetup, kView, kMisc, kAutoStart, kCount };
inline constexpr int kMainButtonCount = static_cast<int>(MainButton::kCount);

struct MainButtonSpec {
  MainButton button;
  std::u16string_view text;
  int command;
  platform::draw::Rect rect;
  bool shown_at_creation;
  int picture;           // button picture of the language folder, 0: none
  int resource_picture;  // built-in picture, 0: none
};

inline constexpr std::array<MainButtonSpec, kMainButtonCount> kMainButtons = {{
    {MainButton::kTimers, u"TIMERS", kCmdTimers, {20, 427, 125, 467}, true, 1, 0},
    {MainButton::kTemps, u"TEMPS", kCmdTemps, {144, 427, 249, 467}, true, 2, 0},
    {MainButton::kSetup, u"SETUP", kCmdSetup, {268, 427, 373, 467}, true, 3, 0},
    {MainButton::kView, u"VIEW", kCmdView, {392, 427, 497, 467}, true, 4, 0},
    {MainButton::kMisc, u"MISC", kCmdMisc, {516, 427, 621, 467}, true, 5, 0},
    {MainButton::kAutoStart, u"", kCmdAutoStart, {585, 427, 629, 467}, false, 0, 595},
}};

// Built-in pictures the main window holds for its life: 137 and 136 for the
// auto-start window, 210, 211, and 595 for the auto-start button.
inline constexpr std::array<int, 5> kMainResourcePictures = {137, 136, 210, 211, 595};

inline constexpr std::u16string_view kBetaText = u"BETA VERSION OF SOFTWARE";
inline constexpr platform::draw::Rect kBetaTextRect{25, 250, 200, 300};

// Messages that the link hooks post from the communication thread.
inline constexpr int kMsgApplyViewRule = 0x400 + 1;
inline constexpr int kMsgApplyBatchButtons = 0x400 + 2;
// Questions the 1 s tick decides on and posts here, so that the tick never
// waits for an answer: the data log near-full question, and a batch timer
// reload prompt (param1: its row of `kReloadPrompts`).
inline constexpr int kMsgDataLogNearFull = 0x400 + 3;
inline constexpr int kMsgReloadPrompt = 0x400 + 4;

// Registers the main window class (black background).
void RegisterMainWindowClass();
// Creates the visible, topmost main window over the whole screen; null on
// failure.
platform::ui::Window CreateMainWindow();
// The main window of this program, null before it exists.
platform::ui::Window MainWindow();
platform::ui::Window MainButtonOf(MainButton button);

// Creates the main buttons over the button bar. The bar lies above the
// main window (it is one of the windows the main window owns), so the
// buttons sit on the bar and hand their drawing and commands on to the main
// window; their places on the screen are those of the table.
void CreateMainButtons(platform::ui::Window button_bar);

// Hides the main display (TIMERS, TEMPS, SETUP and auto-start do this
// first); `GRAPH_WINDOW` and the left status bar stay as they are.
void HideMainDisplay();

// Brings the main display back, as the screens opened from the main
// buttons do when they close: the button bar, the right status bar, the
// five main buttons and the dryer picture, then the view rule for the right
// half. The auto-start button stays as it is (its screens show it).
void RestoreMainDisplay();

// The command handlers (main_commands.cpp).
void OnMainCommand(int command);
void RunMiscDialogue();
void RunAutoStart();
// The last step of both auto-start opening sequences: sets the
// auto-start-active flag, seeds the requested `auto_start_flags` and
// `auto_start_aux` from the status copy (flags left clear), hides the main
// display, the warning window and the setup menu, clears the view-refresh
// permission and shows AUTO_START_CONFIG_WINDOW.
void ShowAutoStartWindow();
// The way back from AUTO_START_CONFIG_WINDOW: hides it, clears the
// auto-start-active flag, gives back the view-refresh permission and
// brings the main display back.
void LeaveAutoStartWindow();
void OpenMeterRollCommand();

// Forgets the handles (tests that start a new desktop).
void ResetMainWindow();

}  // namespace shell
