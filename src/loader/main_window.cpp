// The full-screen main window: four coloured bands with their texts, four
// buttons, and the 50 ms tick.
#include "common/disk_path.h"
#include "loader/loader_tick.h"
#include "loader/nodeflash.h"
#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/utf.h"

namespace loader {

namespace draw = platform::draw;

namespace {

// Identifies the tick among the main window's timer messages: StartTick sets the timer under this
// number and MainProc compares param1 with it.
constexpr int kTickTimer = 1;

// One button of the left column. `enabled` is only the state at creation; PaintMain works out the
// state of START UPLOAD anew at each paint.
struct ButtonRow {
  const char16_t* label;
  int id;
  int y;
  bool enabled;
};

constexpr ButtonRow kButtons[] = {
    {u"SCAN NETWORK", kCmdScanNetwork, 25, true},
    {u"SELECT PROGRAM", kCmdSelectProgram, 150, false},
    {u"START UPLOAD", kCmdStartUpload, 275, false},
    {u"EXIT TO DRYER", kCmdExitToDryer, 400, true},
};

struct Band {
  draw::Color color;
  int top, bottom;
};

constexpr Band kBands[] = {
    {{20, 220, 20}, 5, 105},
    {{255, 255, 0}, 125, 225},
    {{50, 50, 220}, 248, 348},
    {{255, 25, 50}, 373, 470},
};

// One fixed line of text. `band` is an unchecked index into kBands, which supplies the background
// colour, so reordering the bands means renumbering these rows.
struct BandText {
  int band;
  const char16_t* text;
  int top;
};

constexpr BandText kBandTexts[] = {
    {0, u"Scan the network for all nodes present.", 30},
    {0, u"(This will also report address conflicts for Fan/Heaters.)", 55},
    {1, u"Select program to upload.", 155},
    {2, u"Start uploading new program to dryer.", 280},
    {2, u"(Once started this cannot be cancelled!)", 305},
    {3, u"Exit Nodeflash and Start Dryer.", 405},
};

// Centre lines of the black rules, each lying in the gap between two bands: 112 is drawn from 111
// to 113, between the band ending at 105 and the one starting at 125.
constexpr int kSeparators[] = {112, 237, 362};
constexpr int kTextLeft = 225;
constexpr int kTextRight = 640;
constexpr int kLineHeight = 25;
constexpr int kProgramNameLeft = 375;

const draw::Font& SystemFont() {
  static const draw::Font font("System", 13, 700);
  return font;
}

// The box is one kLineHeight tall and reaches to the right edge of the window. Lines placed 25
// apart therefore just touch: a text at 30 fills 30 to 55, and the next one starts at 55. Pass the
// colour of the band underneath as `background`.
void WriteText(draw::Canvas& canvas, std::u16string_view text, int left, int top,
               draw::Color background) {
  draw::DrawText(canvas, SystemFont(), text, {left, top, kTextRight, top + kLineHeight},
                 draw::kTextLeft | draw::kTextSingleLine, {draw::Rgb(0, 0, 0), true, background});
}

// The single rule for starting an upload, shared by the button state and the command handler.
// StartScan clears scan_done, so a new scan withdraws the permission until its reply arrives.
bool UploadAllowed() {
  const LoaderState& state = Program().state;
  return state.programs.selected && state.scan.scan_done;
}

// Paints from back to front: white ground, bands, rules, then texts. It also refreshes the START
// UPLOAD button, so a change of selection or scan state reaches the button only when the window is
// invalidated.
void PaintMain(ui::Window window, draw::Canvas& canvas) {
  canvas.FillRect({0, 0, 640, 480}, draw::Rgb(255, 255, 255));
  for (const Band& band : kBands) canvas.FillRect({10, band.top, 630, band.bottom}, band.color);
  for (int y : kSeparators) {
    canvas.FillRect({10, y - 1, 630, y + 1}, draw::Rgb(0, 0, 0));
  }
  for (const BandText& t : kBandTexts) {
    WriteText(canvas, t.text, kTextLeft, t.top, kBands[t.band].color);
  }
  const ProgramSelection& programs = Program().state.programs;
  const draw::Color yellow = kBands[1].color;
  if (programs.selected) {
    WriteText(canvas, u"PROGRAM TO UPLOAD -->", kTextLeft, 180, yellow);
    WriteText(canvas, platform::Utf8ToUtf16(programs.selected_name), kProgramNameLeft, 180, yellow);
  } else {
    WriteText(canvas, u"(Must select PROGRAM prior to upload.)", kTextLeft, 180, yellow);
  }
  // An upload needs a program and a scan that answered: without the scan
  // the loader knows no node to program.
  ui::EnableItem(window, kCmdStartUpload, UploadAllowed());
}

void OnCreate(ui::Window window) {
  for (const ButtonRow& b : kButtons) {
    ui::CreateParams params;
    params.class_name = std::string(ui::kButtonClass);
    params.text = b.label;
    // Every button is 200 wide and 50 high; y = 25 gives 25 to 75, inside the first band's 5 to
    // 105.
    params.rect = {15, b.y, 215, b.y + 50};
    params.style = ui::kStyleVisible | (b.enabled ? 0u : ui::kStyleDisabled);
    params.parent = window;
    params.id = b.id;
    ui::CreateWindow(params);
  }
}

void ShowQueuedMessages() {
  auto& messages = Program().view.messages;
  while (!messages.empty()) {
    // Copied and removed before the box opens, so a handler entered while the box is up cannot
    // show the same message again. Messages queued meanwhile are picked up by the loop's next
    // test.
    const auto [text, caption] = messages.front();
    messages.pop_front();
    ui::MessageBox(Program().main_window, platform::Utf8ToUtf16(text),
                   platform::Utf8ToUtf16(caption), {});
  }
}

// Starts the scan without a button press when the program was launched with one of the warning
// words; otherwise it does nothing.
void OnSplashClosed(ui::Window window) {
  if (!Program().auto_scan) return;
  OpenScanWindow(window);
  ui::InvalidateWindow(window);
}

void OnCommand(ui::Window window, int id) {
  switch (id) {
    case kCmdShowSplash:
      OpenSplash(window);
      OnSplashClosed(window);
      break;
    case kCmdScanNetwork:
      OpenScanWindow(window);
      break;
    case kCmdSelectProgram:
      OpenProgramSelection(window);
      break;
    case kCmdStartUpload:
      // Checked again here because the button's enabled state dates from the last paint and may
      // lag behind the program state.
      if (UploadAllowed()) OpenUploadWindow(window);
      break;
    case kCmdExitToDryer:
      ExitToDryer(window);
      ui::DestroyWindow(window);
      break;
    case kCmdShowMessages:
      ShowQueuedMessages();
      break;
    default:
      break;
  }
  // EXIT TO DRYER destroys the window, and so does OpenProgramSelection when it finds no program
  // folders, hence the test. For a surviving window the repaint shows the new selection and
  // updates START UPLOAD.
  if (ui::IsWindow(window)) ui::InvalidateWindow(window);
}

void OnTick() {
  Nodeflash& program = Program();
  const platform::PanelFs fs = platform::ProgramFs();
  // The port pointer is null when the serial port could not be opened, because RunNodeflash
  // carries on after reporting that.
  RunTick(program.state, program.view, fs, program.port.get());
}

ui::LResult MainProc(ui::Window window, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      OnCreate(window);
      return 0;
    case ui::MessageId::kPaint:
      PaintMain(window, *m.canvas);
      // Posts the splash command at most once: the flag is set before posting, so further paints
      // that come before the command is handled do not post another.
      if (!Program().state.splash_shown && Program().state.splash_count == 0 &&
          !ui::IsWindow(Program().view.splash)) {
        // The splash opens from a command: no modal window inside a paint.
        Program().state.splash_shown = true;
        ui::PostCommand(window, kCmdShowSplash);
      }
      return 0;
    case ui::MessageId::kEraseBackground:
      // Reports the background as erased, since PaintMain fills the whole 640 by 480 area itself.
      return 1;
    case ui::MessageId::kCommand:
      OnCommand(window, static_cast<int>(m.param1));
      return 0;
    case ui::MessageId::kTimer:
      if (m.param1 == kTickTimer) OnTick();
      return 0;
    case ui::MessageId::kDestroy:
      // Ends RunMessageLoop, after which RunNodeflash releases the port and returns.
      ui::PostQuitMessage(0);
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

}  // namespace

// The class must be registered before a window of that name is created. Program().main_window is
// assigned only when CreateWindow returns, so the creation handler works with the window it is
// passed. On false, RunNodeflash gives up with exit code 1.
bool CreateMainWindow() {
  ui::RegisterWindowClass({kMainWindowClass, MainProc, draw::Rgb(255, 255, 255)});
  ui::CreateParams params;
  params.class_name = kMainWindowClass;
  params.text = kMainWindowTitle;
  params.rect = {0, 0, 640, 480};
  params.style = ui::kStyleVisible;
  Program().main_window = ui::CreateWindow(params);
  return static_cast<bool>(Program().main_window);
}

// Needs the main window to exist already; the timer belongs to it and its messages arrive in
// MainProc.
void StartTick() {
  ui::SetTimer(Program().main_window, kTickTimer, kTickMs);
}

}  // namespace loader
