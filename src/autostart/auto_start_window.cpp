/*
 * Runs the auto-start screen, from the checks made before it opens to the settings sent when it
 * closes. OpenAutoStart reads the dryer's status and shows either a dialog, a refusal or the
 * window itself. Inside the window one button table drives creation, drawing and page switching,
 * and the page kept in the window data decides what is painted and whether grain buttons respond.
 * A chosen grain is first held in the link's requested values, which the painting reads back; it
 * is committed on Exit or on a Yes to the initiation question.
 */
#include "autostart/auto_start_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "autostart/builtin_pictures.h"
#include "autostart/moisture_setpoint.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "look/palette.h"
#include "look/picture_button.h"
#include "look/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace autostart {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr char16_t kRunningText[] = u"Cannot initiate auto-start with dryer running.";
constexpr char16_t kRunningCaption[] = u"ATTENTION";
constexpr char16_t kInitiateText[] = u"Do you wish to initiate the Auto-Start Process?";
constexpr char16_t kInitiateCaption[] = u" AUTO-START INITIATION...";

constexpr draw::Color kLineGrey{150, 150, 150};
// The tops, 100 and 250, match those of the two Continue buttons, so each moisture value stands to
// the right of the button that opens its editor.
constexpr draw::Rect kAutoStartMoistureBox{450, 100, 640, 200};
constexpr draw::Rect kMoistureSpBox{450, 250, 640, 350};

struct ButtonSpec {
  int id;
  draw::Rect rect;
  int picture;
  AutoStartPage page;  // kNone: always shown
};

// The first six entries are fixed and the grains follow from index 6, so the 18 places hold
// exactly twelve grains. A thirteenth would fail to compile, while a missing one would leave an
// empty entry that Create still turns into a control. Change the size here and in kButtons
// together.
constexpr std::array<ButtonSpec, 18> MakeButtons() {
  std::array<ButtonSpec, 18> b{{
      {kGrainSelectButton, draw::Rect::FromSize(5, 5, 120, 60), 575, AutoStartPage::kNone},
      {kMoistureSettingsButton, draw::Rect::FromSize(5, 75, 120, 60), 576, AutoStartPage::kNone},
      {kInitiateButton, draw::Rect::FromSize(439, 395, 160, 47), 572, AutoStartPage::kNone},
      {kExitButton, draw::Rect::FromSize(240, 395, 160, 47), 574, AutoStartPage::kNone},
      {kContinueUpperButton, draw::Rect::FromSize(210, 100, 200, 60), 592,
       AutoStartPage::kMoisture},
      {kContinueLowerButton, draw::Rect::FromSize(210, 250, 200, 60), 593,
       AutoStartPage::kMoisture},
  }};
  for (std::size_t i = 0; i < kGrains.size(); ++i) {
    const Grain& g = kGrains[i];
    b[6 + i] = {g.id, draw::Rect::FromSize(g.at.x, g.at.y, 100, 40), g.picture,
                AutoStartPage::kGrain};
  }
  return b;
}

constexpr std::array<ButtonSpec, 18> kButtons = MakeButtons();

const ButtonSpec* ButtonOf(int id) {
  const auto it = std::find_if(kButtons.begin(), kButtons.end(),
                               [id](const ButtonSpec& b) { return b.id == id; });
  return it == kButtons.end() ? nullptr : &*it;
}

const Grain* GrainOf(int id) {
  const auto it =
      std::find_if(kGrains.begin(), kGrains.end(), [id](const Grain& g) { return g.id == id; });
  return it == kGrains.end() ? nullptr : &*it;
}

void Create(ui::Window window, AutoStartWindowData& data) {
  RegisterBuiltInPictures();
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonSpec& b = kButtons[i];
    data.pictures[i] = ui::ResourcePicture(b.picture);
    ui::CreateParams p;
    p.class_name = std::string(ui::kButtonClass);
    p.rect = b.rect;
    p.style = ui::kButtonOwnerDraw |
              (b.page == AutoStartPage::kNone ? std::uint32_t{ui::kStyleVisible} : 0u);
    p.parent = window;
    p.id = b.id;
    ui::CreateWindow(p);
  }
}

// Turns the control id back into its table index, because the pictures are stored by position and
// not by id. An id outside the table draws nothing.
void DrawButton(const AutoStartWindowData& data, const ui::DrawItem& item) {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (kButtons[i].id == item.control_id) look::DrawPictureButton(item, data.pictures[i].get());
  }
}

// Only here do the page buttons change: showing or hiding a child asks for
// a paint, so doing it while painting would paint for ever.
void ShowPage(ui::Window window, AutoStartWindowData& data, AutoStartPage page) {
  data.page = page;
  for (const ButtonSpec& b : kButtons) {
    // Buttons of the other page are hidden in the same pass, so the two pages can share the same
    // area of the window.
    if (b.page != AutoStartPage::kNone)
      ui::ShowWindow(ui::GetControl(window, b.id), b.page == page);
  }
  ui::InvalidateWindow(window, false);
}

// Marks the requested grain, not the one the dryer reports, so a press shows at once. An index
// past the end of the grain list gets no marker.
void PaintGrainPage(draw::Canvas& canvas) {
  const int index = shell::State().link.requested.Get(f::kAutoStartAux.offset);
  if (index >= static_cast<int>(kGrains.size())) return;
  const draw::Point at = GrainMarker(index);
  canvas.FillSmoothDisc({at.x, at.y, at.x + 10, at.y + 10}, look::kRed);
}

// Where an edit is still on its way to the dryer, the page shows it.
void PaintMoisturePage(draw::Canvas& canvas) {
  const f::LinkState& link = shell::State().link;
  const draw::Font font = look::Tahoma(50, 700);
  look::WriteLine(canvas, font,
                  PageMoistureText(StartMoisture(link, MoistureTarget::kAutoStartMoisture)),
                  kAutoStartMoistureBox, look::kYellow);
  look::WriteLine(canvas, font,
                  PageMoistureText(StartMoisture(link, MoistureTarget::kMoistureSetpoint)),
                  kMoistureSpBox, look::kBlue);
}

// The black fill has to come first and cover everything, since the window procedure skips the
// background erase and the previous page would otherwise show through.
void Paint(ui::Window window, const AutoStartWindowData& data, draw::Canvas& canvas) {
  canvas.FillRect(ui::GetClientRect(window), look::kBlack);
  canvas.Line({20, 380}, {620, 380}, draw::Pen{kLineGrey, 1});
  canvas.Line({160, 10}, {160, 375}, draw::Pen{kLineGrey, 1});
  switch (data.page) {
    case AutoStartPage::kGrain:
      PaintGrainPage(canvas);
      break;
    case AutoStartPage::kMoisture:
      PaintMoisturePage(canvas);
      break;
    case AutoStartPage::kNone:
      break;
  }
}

void OpenMoistureWindow(ui::Window window, int mode) {
  shell::DialogRequest request;
  request.owner = window;
  request.mode = mode;
  shell::OpenShellDialog(shell::ShellDialog::kMoistureSetpoint, request);
  // Repaints so that a value edited in the dialog replaces the old one on the moisture page.
  ui::InvalidateWindow(window, false);
}

// The grain chosen on the grain page goes to the dryer.
void CommitGrain(f::LinkState& link) {
  f::CommitValue(link, f::kAutoStartAux, link.requested.Get(f::kAutoStartAux.offset));
}

// Only Yes sends the grain and sets the in-progress bit. No, Cancel or any other answer clears the
// bit and leaves the grain uncommitted, but the window is left in every case.
void Initiate(ui::Window window) {
  const int answer =
      ui::MessageBox(window, kInitiateText, kInitiateCaption,
                     {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kQuestion});
  shell::LeaveAutoStartWindow();
  f::LinkState& link = shell::State().link;
  // Read after the question is answered, so the commit starts from the current flags. Only the
  // in-progress bit is changed and the others are sent back as they were.
  const std::uint8_t flags = link.requested.Get(f::kAutoStartFlags.offset);
  if (answer == ui::kIdYes) {
    CommitGrain(link);
    f::CommitValue(link, f::kAutoStartFlags, flags | f::kAutoStartInProgress);
  } else {
    f::CommitValue(link, f::kAutoStartFlags, flags & ~f::kAutoStartInProgress);
  }
}

void OnCommand(ui::Window window, AutoStartWindowData& data, int id) {
  switch (id) {
    case kGrainSelectButton:
      ShowPage(window, data, AutoStartPage::kGrain);
      return;
    case kMoistureSettingsButton:
      ShowPage(window, data, AutoStartPage::kMoisture);
      return;
    case kContinueUpperButton:
      OpenMoistureWindow(window, kAutoStartMoistureMode);
      return;
    case kContinueLowerButton:
      OpenMoistureWindow(window, kMoistureSetpointMode);
      return;
    case kInitiateButton:
      Initiate(window);
      return;
    case kExitButton:
      shell::LeaveAutoStartWindow();
      // Exit sends the chosen grain but leaves the auto-start flags alone.
      CommitGrain(shell::State().link);
      return;
    case shell::kCmdOpenAutoStart:
      OpenAutoStart();
      return;
    default:
      break;
  }
  // Grain buttons count only while their page is showing. The choice goes into the requested
  // values alone here; nothing is committed until Exit or a confirmed initiation.
  if (const Grain* grain = GrainOf(id); grain && data.page == AutoStartPage::kGrain) {
    shell::State().link.requested.Set(f::kAutoStartAux.offset,
                                      static_cast<std::uint8_t>(grain->index));
    ui::InvalidateWindow(window, false);
  }
}

}  // namespace

// An unknown id gives kNone too, the same answer as for a button that is always shown.
AutoStartPage PageOfButton(int id) {
  const ButtonSpec* b = ButtonOf(id);
  return b ? b->page : AutoStartPage::kNone;
}

// Two columns of six, 50 pixels apart: index 5 gives (290, 280), index 6 starts the second column
// at (440, 30). The point is the top left corner of the 10-pixel disc.
draw::Point GrainMarker(int index) {
  return index < 6 ? draw::Point{290, 30 + 50 * index} : draw::Point{440, 30 + 50 * (index - 6)};
}

// Takes tenths of a percent: 155 becomes "15.5%" and 9 becomes "0.9%".
std::u16string PageMoistureText(int tenths) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%01d%%", tenths / 10, tenths % 10);
  return platform::Utf8ToUtf16(text);
}

ui::LResult AutoStartWindowProc(ui::Window window, AutoStartWindowData& data,
                                const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      Create(window, data);
      return 0;
    case ui::MessageId::kPaint:
      if (m.canvas) Paint(window, data, *m.canvas);
      return 0;
    case ui::MessageId::kEraseBackground:
      return 1;
    case ui::MessageId::kDrawItem:
      if (m.draw_item) DrawButton(data, *m.draw_item);
      return 1;
    case ui::MessageId::kCommand:
      OnCommand(window, data, m.param1);
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

void OpenAutoStart() {
  const f::LinkState& link = shell::State().link;
  // Takes a fresh snapshot on each call, which lets the second check below see a change that came
  // in after the first.
  const auto active = [&link] {
    return (link.status.Snapshot().Byte(f::kAutoStartFlags) & f::kAutoStartInProgress) != 0;
  };
  if (!active()) {
    shell::OpenShellDialog(shell::ShellDialog::kAutoStartSwitchNotice, shell::MainWindow());
  }
  // The dryer may have taken up auto-start while the notice was read.
  if (active()) {
    shell::OpenShellDialog(shell::ShellDialog::kAutoStartStatus, shell::MainWindow());
    return;
  }
  // Reached only when auto-start is not active; a dryer already running then gets the message and
  // the window stays closed.
  if ((link.status.Snapshot().Byte(f::kRunFlags) & f::kRunDryerRuns) != 0) {
    ui::MessageBox(shell::MainWindow(), kRunningText, kRunningCaption,
                   {ui::MessageBoxButtons::kOk, ui::MessageBoxIcon::kNone});
    return;
  }
  shell::ShowAutoStartWindow();
}

// Create calls this each time the window is created, so it has to stay fit for repeated calls.
void RegisterBuiltInPictures() {
  for (int number : kBuiltInPictures)
    ui::RegisterResourcePicture(number, BuiltInPictureBmp(number));
}

}  // namespace autostart
