/*
 * Draws the timer selection screen from two tables: kPanes says what stands where on each pane,
 * and kTimers gives each timer's preset field, limits and button. Painting reads presets from a
 * status snapshot; a pressed button is matched to its timer by control id and opens the keypad
 * with that timer's request. The window values in g_panes are shared with the communication
 * thread: they are stored when a pane's buttons are added, cleared when it is destroyed, and read
 * by RedrawTimerPane to ask for a repaint.
 */
#include "setup/timer_setup.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lang/string_table.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "look/palette.h"
#include "look/text.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/utf.h"
#include "setup/pane_screen.h"
#include "setup/picture_buttons.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/timer_request.h"
#include "shell/window_set.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr int kPresetText = 49;
constexpr int kMinutesText = 50;
constexpr int kSecondsText = 51;
constexpr int kDefaultText = 55;
constexpr int kPreviousLoadText = 57;
constexpr int kTimerButtonWidth = 200;
constexpr int kTimerButtonHeight = 50;

constexpr draw::Color kPresetBlue{0, 0, 255};
constexpr draw::Color kValueRed{255, 0, 0};
constexpr draw::Color kDefaultPurple{176, 0, 255};
constexpr draw::Color kTouchBlue{16, 0, 192};
constexpr draw::Color kNoteGreen{17, 125, 10};

// A fixed line of a pane: a language text at (x, y).
struct PaneText {
  // 0 marks an unused slot, which PaintPane skips; this lets panes with two lines share the array
  // of three.
  int text = 0;
  draw::Color color;
  int x = 0, y = 0;
};

// One timer on a pane: its button at (3, y), "PRESET" at (215, y) and the
// two value lines below it.
struct PaneTimer {
  // The default of -1 marks an empty slot. It must be tested before use, since it would index
  // outside kTimers.
  int timer = -1;  // index into kTimers
  int y = 0;
};

enum class PaneExtra : std::uint8_t { kNone, kPreviousLoad };

struct PaneSpec {
  std::string_view class_name;
  std::u16string_view caption;
  int caption_text;
  draw::Rect rect;
  f::Screen screen;
  std::array<PaneTimer, 2> timers;
  std::array<PaneText, 3> texts;  // in black
  // This is only the printed figure. The keypad's DEFAULT key takes default_value from kTimers, so
  // a new default has to be entered in both tables.
  int default_minutes;            // "DEFAULT = n MIN" at (5, 125); -1: none
  int touch_text;                 // at (5, 140); 0: none
  PaneExtra extra;
};

// A pane's position here is also its slot in g_panes, so both arrays need the same length. The
// timer numbers are positions in kTimers: the fan pane holds timers 2 and 3, at heights 3 and 80.
// The out of grain pane starts its fixed texts at 90 because the previous load lines occupy 60 and
// 75.
const std::array<PaneSpec, 4> kPanes = {{
    {"LOAD_DELAY_CHILD_WINDOW",
     u" Load Startup Delay",
     45,
     draw::Rect::FromSize(0, 0, 314, 190),
     f::Screen::kLoadDelayPane,
     {{{0, 10}, {}}},
     {{{52, look::kBlack, 5, 70}, {53, look::kBlack, 5, 90}, {54, look::kBlack, 5, 110}}},
     1,
     56,
     PaneExtra::kNone},
    {"OUT_OF_GRAIN_CHILD_WINDOW",
     u" Out of Grain Timer",
     46,
     draw::Rect::FromSize(316, 0, 314, 190),
     f::Screen::kOutOfGrainPane,
     {{{1, 10}, {}}},
     {{{60, look::kBlack, 5, 90}, {61, look::kBlack, 5, 110}, {}}},
     8,
     62,
     PaneExtra::kPreviousLoad},
    {"FAN_DELAY_CHILD_WINDOW",
     u" Fan Setup",
     47,
     draw::Rect::FromSize(0, 191, 314, 190),
     f::Screen::kFanPane,
     {{{2, 3}, {3, 80}}},
     {{{65, look::kBlack, 5, 58}, {66, look::kBlack, 5, 135}, {}}},
     -1,
     0,
     PaneExtra::kNone},
    {"UNLOAD_DELAY_CHILD_WINDOW",
     u" Unload Cleanout Delay",
     48,
     draw::Rect::FromSize(316, 191, 314, 190),
     f::Screen::kUnloadDelayPane,
     {{{4, 10}, {}}},
     {{{67, look::kBlack, 5, 70}, {68, look::kBlack, 5, 90}, {}}},
     1,
     69,
     PaneExtra::kNone},
}};

// The panes while the screen exists, for frame processing's redraws from
// the communication thread.
std::array<std::atomic<std::uint32_t>, 4> g_panes{};

draw::Font PaneFont() {
  return look::DefaultFace(14, 400);
}

void Write(draw::Canvas& canvas, std::u16string_view text, int x, int y, draw::Color color) {
  draw::DrawTextAt(canvas, PaneFont(), text, {x, y}, {color, true, look::kGrey});
}

// Puts a number before a language text: pattern "%03d" with value 8 gives "008", a space and the
// text. The pattern must take exactly one int.
std::u16string Printf(const char* pattern, int value, int text) {
  char digits[16];
  std::snprintf(digits, sizeof digits, pattern, value);
  return platform::Utf8ToUtf16(digits) + u" " + lang::GetText(text);
}

// A preset is two neighbouring bytes, minutes at the field's offset and seconds right after it.
// The caller must have ruled out an empty slot, as t.timer is used as an index unchecked.
void PaintTimer(draw::Canvas& canvas, const PaneTimer& t, const f::StatusSnapshot& s) {
  const f::Field preset = kTimers[t.timer].preset;
  const int minutes = s.Byte(preset.offset);
  const int seconds = s.Byte(preset.offset + 1);
  Write(canvas, lang::GetText(kPresetText), 215, t.y, kPresetBlue);
  look::WriteLine(canvas, PaneFont(), Printf("%03d", minutes, kMinutesText),
                  {215, t.y + 15, 300, t.y + 30}, kValueRed);
  look::WriteLine(canvas, PaneFont(), Printf("%02d", seconds, kSecondsText),
                  {215, t.y + 30, 300, t.y + 45}, kValueRed);
}

void PaintPreviousLoad(draw::Canvas& canvas, const f::StatusSnapshot& s) {
  // The previous load time is only measured while the load runs in Auto.
  if ((s.Byte(f::kDioSwitches, f::kSwitchByte179) & f::kSwitchLoadOn) != 0) {
    Write(canvas, u"Previous Load Timer is only", 5, 60, kNoteGreen);
    Write(canvas, u"functional when load is in Auto", 5, 75, kNoteGreen);
    return;
  }
  // The stored time is in seconds and is split for display: 754 gives 12 minutes and 34 seconds,
  // shown as 012 and 34. It comes from the link state itself, not from the snapshot that supplies
  // the switch byte.
  const auto seconds = static_cast<int>(shell::State().link.previous_load_time.load());
  Write(canvas, lang::GetText(kPreviousLoadText), 5, 60, kNoteGreen);
  char digits[24];
  std::snprintf(digits, sizeof digits, ": %03d     ", seconds / 60);
  char rest[8];
  std::snprintf(rest, sizeof rest, ": %02d", seconds % 60);
  Write(canvas,
        lang::GetText(kMinutesText) + platform::Utf8ToUtf16(digits) + lang::GetText(kSecondsText) +
            platform::Utf8ToUtf16(rest),
        5, 75, kNoteGreen);
}

void PaintPane(const PaneSpec& pane, ui::Window window, draw::Canvas& canvas) {
  ui::SetWindowText(window, lang::GetText(pane.caption_text));
  // One snapshot serves the whole pane, so both timers and the load switch are drawn from the same
  // status.
  const f::StatusSnapshot s = shell::State().link.status.Snapshot();
  for (const PaneTimer& t : pane.timers) {
    if (t.timer >= 0) PaintTimer(canvas, t, s);
  }
  for (const PaneText& t : pane.texts) {
    if (t.text != 0) Write(canvas, lang::GetText(t.text), t.x, t.y, t.color);
  }
  if (pane.default_minutes >= 0) {
    Write(canvas,
          lang::GetText(kDefaultText) + u" = " + Printf("%d", pane.default_minutes, kMinutesText),
          5, 125, kDefaultPurple);
  }
  if (pane.touch_text != 0) Write(canvas, lang::GetText(pane.touch_text), 5, 140, kTouchBlue);
  if (pane.extra == PaneExtra::kPreviousLoad) PaintPreviousLoad(canvas, s);
}

// Returns null for an id that belongs to no timer, which Command takes as nothing to do. The
// pointer leads into kTimers and so stays valid.
const TimerSpec* TimerOf(int control_id) {
  for (const TimerSpec& timer : kTimers) {
    if (timer.control_id == control_id) return &timer;
  }
  return nullptr;
}

// The keypad is owned by the whole selection screen, not by the pane. The pane is invalidated
// after the modal call returns, so it is painted again from the status held by then.
void OpenTimerKeypad(const TimerSpec& timer, ui::Window pane) {
  shell::DialogRequest request;
  request.owner = shell::WindowOf(shell::WindowId::kTimerSelect);
  request.timer = TimerRequest(timer);
  shell::OpenShellDialog(shell::ShellDialog::kTimerKeypad, request);
  ui::InvalidateWindow(pane, true);
}

// Works by address, so the argument must be an element of kPanes itself. A copied PaneSpec would
// give a meaningless index, which is why Panes() returns a reference.
std::size_t IndexOf(const PaneSpec& pane) {
  return static_cast<std::size_t>(&pane - kPanes.data());
}

// The timer selection screen: four panes, two above two.
struct TimerScreen {
  static constexpr int kCaptionText = 44;
  static constexpr int kExitId = kTimerScreenExit;
  static constexpr int kExitPicture = 41;
  static constexpr draw::Rect kExitRect = draw::Rect::FromSize(240, 390, 159, 41);

  static const auto& Panes() { return kPanes; }

  static void AddButtons(const PaneSpec& pane, ui::Window window, PictureButtons& buttons) {
    for (const PaneTimer& t : pane.timers) {
      if (t.timer < 0) continue;
      // The button carries the timer's own control id, which is what lets Command find the timer
      // again through TimerOf.
      const TimerSpec& timer = kTimers[t.timer];
      buttons.Add(window, timer.control_id, timer.picture,
                  draw::Rect::FromSize(3, t.y, kTimerButtonWidth, kTimerButtonHeight));
    }
    g_panes[IndexOf(pane)].store(window.Value());
  }
  static void Destroyed(const PaneSpec& pane) { g_panes[IndexOf(pane)].store(0); }
  static constexpr auto Paint = PaintPane;
  static void Command(const PaneSpec&, ui::Window window, int control_id) {
    if (const TimerSpec* timer = TimerOf(control_id)) OpenTimerKeypad(*timer, window);
  }
  // Leaving hides the screen and does not itself clear g_panes; a slot goes back to 0 through
  // Destroyed.
  static void Exit(ui::Window screen) {
    ui::ShowWindow(screen, false);
    shell::RestoreMainDisplay();
  }
};

}  // namespace

shell::TimerEntryRequest TimerRequest(const TimerSpec& timer) {
  return shell::TimerPresetRequest(timer.preset, timer.minimum, timer.maximum, timer.default_value);
}

ui::LResult TimerScreenProc(ui::Window window, const ui::Message& message) {
  return ui::ServeWithData<PictureButtons, ServePaneScreen<TimerScreen>>(window, message);
}

void RedrawTimerPane(f::Screen screen) {
  for (std::size_t i = 0; i < kPanes.size(); ++i) {
    if (kPanes[i].screen != screen) continue;
    // The slot is loaded once into a local. Testing and then loading again could pick up a 0
    // stored in between by the window's destruction.
    if (const std::uint32_t pane = g_panes[i].load()) ui::InvalidateWindow(ui::Window(pane), true);
  }
}

}  // namespace setup
