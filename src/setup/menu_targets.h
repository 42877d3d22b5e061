// The setup menus' buttons as one table each, and the table of what every
// dialog a menu opens is served by. A dialog whose screen is not built yet
// has no opener here and names its gap; the work that builds it adds its
// opener to its row and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/status_copy.h"
#include "platform/ui/window_handle.h"

namespace setup {

// What pressing a menu button does.
enum class MenuAction : std::uint8_t {
  kOpenDialog,  // the dialog of `dialog` (or of the rule below for 34883, 34867)
  kAutoStart,   // the auto-start window's opening sequence
  kToExtended,  // setup menu -> extended setup menu
  kLeaveSetup,  // setup menu -> main display
  kToSetup,     // extended setup menu -> setup menu
  kLanguage,    // the language selection, then every picture again
};

// Who decides whether a button shows: the menu's paint or the shell's 1 s
// tick (which finds the button by its id).
enum class Shown : std::uint8_t { kAlways, kByPaint, kBySecondTick };

struct MenuButton {
  int id;
  int x, y;
  int picture;  // button picture catalogue index; 0: the built-in picture
  Shown shown;
  MenuAction action;
  int dialog;  // kOpenDialog: the dialog template it opens
};

inline constexpr int kLanguagePictureResource = 600;
inline constexpr int kExitPicture = 41;

// Control ids the rules below name.
inline constexpr int kDryingModeButton = 34865;
inline constexpr int kMoistureSetupButton = 34883;
inline constexpr int kAutoStartButton = 36996;
inline constexpr int kUnloadButton = 36974;
inline constexpr int kPlenumManagerButton = 36975;
inline constexpr int kBurnerModeButton = 34867;
inline constexpr int kCalibrationButton = 36976;
inline constexpr int kExtendedSetupButton = 36977;
inline constexpr int kSetupExitButton = 34879;
inline constexpr int kBatchCounterButton = 36990;
inline constexpr int kLanguageButton = 37044;
inline constexpr int kExtendedExitButton = 36980;
inline constexpr int kDryerModelButton = 36982;

// Continuous flow setup and staged batch setup.
inline constexpr int kContinuousFlowSetup = 515;
inline constexpr int kStagedBatchSetup = 516;
inline constexpr int kFiveSpeedSetup = 435;

inline constexpr std::array<MenuButton, 9> kSetupMenuButtons = {{
    {kDryingModeButton, 10, 20, 23, Shown::kAlways, MenuAction::kOpenDialog, 512},
    {kMoistureSetupButton, 10, 90, 24, Shown::kAlways, MenuAction::kOpenDialog,
     kContinuousFlowSetup},
    {kAutoStartButton, 10, 160, 73, Shown::kByPaint, MenuAction::kAutoStart, 0},
    {kUnloadButton, 222, 20, 25, Shown::kAlways, MenuAction::kOpenDialog, 513},
    {kPlenumManagerButton, 222, 90, 26, Shown::kAlways, MenuAction::kOpenDialog, 514},
    {kBurnerModeButton, 222, 160, 27, Shown::kBySecondTick, MenuAction::kOpenDialog, 177},
    {kCalibrationButton, 440, 20, 28, Shown::kAlways, MenuAction::kOpenDialog, 223},
    {kExtendedSetupButton, 440, 90, 29, Shown::kAlways, MenuAction::kToExtended, 0},
    {kSetupExitButton, 230, 395, kExitPicture, Shown::kAlways, MenuAction::kLeaveSetup, 0},
}};

inline constexpr std::array<MenuButton, 12> kExtendedMenuButtons = {{
    {36978, 10, 20, 30, Shown::kAlways, MenuAction::kOpenDialog, 168},
    {36979, 10, 90, 31, Shown::kAlways, MenuAction::kOpenDialog, 170},
    {36991, 10, 230, 33, Shown::kBySecondTick, MenuAction::kOpenDialog, 598},
    {36983, 222, 20, 35, Shown::kAlways, MenuAction::kOpenDialog, 226},
    {36984, 222, 90, 36, Shown::kAlways, MenuAction::kOpenDialog, 199},
    {36985, 222, 160, 37, Shown::kAlways, MenuAction::kOpenDialog, 597},
    {kDryerModelButton, 222, 230, 38, Shown::kBySecondTick, MenuAction::kOpenDialog, 164},
    {36987, 440, 20, 39, Shown::kAlways, MenuAction::kOpenDialog, 258},
    {36989, 440, 90, 40, Shown::kAlways, MenuAction::kOpenDialog, 479},
    {kBatchCounterButton, 440, 160, 63, Shown::kByPaint, MenuAction::kOpenDialog, 599},
    {kLanguageButton, 555, 300, 0, Shown::kAlways, MenuAction::kLanguage, 0},
    {kExtendedExitButton, 230, 395, kExitPicture, Shown::kAlways, MenuAction::kToSetup, 0},
}};

// The button's size on the screen: the exit picture and the built-in
// language picture are smaller than the others.
struct ButtonSize {
  int width;
  int height;
};
constexpr ButtonSize SizeOf(const MenuButton& b) {
  if (b.picture == kExitPicture) return {159, 41};
  if (b.picture == 0) return {60, 60};
  return {175, 50};
}

// Opens a dialog modally over the menu.
using DialogOpener = void (*)(platform::ui::Window menu);

struct MenuDialog {
  int number;             // the dialog template
  std::string_view what;  // the screen, and for one not built yet its gap
  DialogOpener open;      // null: not built yet, nothing opens
};

// Every dialog the two menus open.
extern const std::array<MenuDialog, 18> kMenuDialogs;

// The dialog a press of `button` opens now, or 0 for none: the
// moisture-control setup follows the drying mode, and the burner mode
// button does nothing on a dryer that has no burner mode to choose (bit 5
// of `dryer_type_switches`; the button can still show for up to a second).
int DialogOfButton(const MenuButton& button, const dryer_link::StatusSnapshot& s);

// The row of dialog `number`, or null.
const MenuDialog* MenuDialogOf(int number);

// Opens dialog `number` over `menu`; false when nothing serves it (yet).
bool OpenMenuDialog(int number, platform::ui::Window menu);

// The button of either menu with control id `id`, or null.
const MenuButton* MenuButtonOf(int id);

}  // namespace setup
