// The control gallery: one screen with every standard control of the
// window layer and a message box behind a button, driven by touch or by
// the automation channel.
//
//   gallery [--headless] [--automation PATH]
//
// Nothing on the screen changes by itself (no timers), so a frame taken in
// an SDL window and one taken headless after the same touches are equal.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls/command_bar.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/controls/list_view.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_colors.h"
#include "platform/ui/ui_options.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;

// main registers the window class and creates the one top window under this same name.
constexpr char kGalleryClass[] = "GALLERY";
constexpr int kPictureButton = 500;  // picture resource of the owner-drawn button
// The static picture finds this number through its text "#501" in the item table, so the two must
// change together.
constexpr int kPicture = 501;        // picture resource of the static picture

// Control ids; 1, 2 and 3 are ordinary buttons, as on the panel's screens.
enum : int {
  kIdPush = 1,
  kIdMultiLine = 2,
  kIdMessage = 3,
  kIdPicture = 101,
  kIdAutoCheck = 102,
  kIdIndicator = 103,
  kIdRadioA = 104,
  kIdRadioB = 105,
  kIdToggle = 106,
  kIdGroup = 107,
  kIdLabel = 108,
  kIdStaticPicture = 109,
  kIdValue = 110,
  kIdDisabled = 111,
  kIdStatus = 112,
  kIdList = 120,
  kIdListView = 121,
  kIdListDelete = 122,
  kIdHScroll = 130,
  kIdVScroll = 131,
  kIdScrollPos = 132,
  kIdProgress = 140,
  kIdStep = 141,
  kIdBar = 150,
  // Menu commands arrive in the same OnCommand switch as button presses, so their ids must stay
  // clear of the control ids above.
  kCmdExit = 40002,
  kCmdAbout = 40003,
};

// One row of the control table. The style leaves out the visible flag, which Create adds to every
// row.
struct Item {
  std::string_view class_name;
  std::u16string text;
  int id;
  draw::Rect rect;
  std::uint32_t style;
};

// The group box comes after the controls it frames, as in the panel's dialog
// templates; it lies beneath them all the same.
const std::vector<Item>& Items() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<Item> items = {
      {ui::kButtonClass, u"PUSH", kIdPush, {10, 36, 110, 72}, ui::kButtonPush},
      {ui::kButtonClass,
       u"MULTI-LINE PUSH BUTTON",
       kIdMultiLine,
       {120, 36, 220, 72},
       ui::kButtonPush | ui::kButtonMultiLine},
      {ui::kButtonClass, u"MESSAGE BOX", kIdMessage, {10, 80, 110, 116}, ui::kButtonPush},
      {ui::kButtonClass, u"PICTURE", kIdPicture, {120, 80, 220, 124}, ui::kButtonOwnerDraw},
      {ui::kButtonClass, u"DISABLED", kIdDisabled, {10, 124, 110, 160}, ui::kButtonPush},
      {ui::kButtonClass,
       u"TOGGLE",
       kIdToggle,
       {120, 132, 220, 168},
       ui::kButtonCheckBox | ui::kButtonPushLike},
      {ui::kButtonClass,
       u"Toggles itself",
       kIdAutoCheck,
       {240, 58, 440, 80},
       ui::kButtonAutoCheckBox},
      {ui::kButtonClass,
       u"Indicator (follows)",
       kIdIndicator,
       {240, 84, 440, 106},
       ui::kButtonCheckBox},
      {ui::kButtonClass, u"Radio A", kIdRadioA, {240, 116, 440, 138}, ui::kButtonAutoRadio},
      {ui::kButtonClass, u"Radio B", kIdRadioB, {240, 142, 440, 164}, ui::kButtonAutoRadio},
      {ui::kButtonClass,
       u"Check boxes and radio buttons",
       kIdGroup,
       {230, 36, 450, 196},
       ui::kButtonGroupBox},
      {ui::kStaticClass,
       u"A static text wraps between words when it does not fit on one line.",
       kIdLabel,
       {460, 36, 630, 90},
       ui::kStaticLeft},
      {ui::kStaticClass, u"#501", kIdStaticPicture, {460, 96, 560, 146}, ui::kStaticPicture},
      {ui::kEditClass, u"123.4 %", kIdValue, {460, 152, 630, 176}, 0},
      {ui::kStaticClass, u"Ready", kIdStatus, {10, 172, 220, 196}, ui::kStaticLeft},
      {ui::kListBoxClass, u"", kIdList, {10, 204, 180, 330}, ui::kListSorted},
      {ui::kButtonClass, u"DELETE LAST", kIdListDelete, {10, 336, 180, 364}, ui::kButtonPush},
      {ui::kListViewClass, u"", kIdListView, {190, 204, 590, 330}, 0},
      {ui::kScrollBarClass, u"", kIdVScroll, {600, 204, 630, 330}, ui::kScrollVertical},
      {ui::kScrollBarClass, u"", kIdHScroll, {190, 336, 590, 361}, 0},
      {ui::kStaticClass, u"Position 0", kIdScrollPos, {190, 368, 400, 390}, ui::kStaticLeft},
      {ui::kProgressBarClass, u"", kIdProgress, {10, 410, 480, 430}, 0},
      {ui::kButtonClass, u"STEP", kIdStep, {490, 400, 630, 440}, ui::kButtonPush},
  };
  return items;
}

// Pictures made in code stand in for a program's built-in artwork.
draw::Surface MakePicture(int width, int height, draw::Color a, draw::Color b) {
  // The surface starts filled with colour a; the stripes and the frame are painted over it.
  draw::Surface s(width, height, a);
  draw::Canvas c(s);
  // Stripes four pixels wide, eight apart. At width 100 the last one starts at 96 and ends exactly
  // at the edge.
  for (int i = 0; i < width; i += 8) c.FillRect({i, 0, i + 4, height}, b);
  // The frame comes last, or the stripes would cut through its top and bottom.
  c.Rectangle(s.Bounds(), {{0, 0, 0}, 2, false}, draw::kNoBrush);
  return s;
}

// Looks both lists up by id, so it can run only after Create has made the controls.
void FillLists(ui::Window w) {
  const ui::Window list = ui::GetControl(w, kIdList);
  // The names come in no order and in mixed case, which gives the sorted list box something to
  // sort.
  for (const char16_t* name : {u"Wheat", u"corn", u"Barley", u"Soybean", u"rice", u"Canola",
                               u"Flax", u"Milo", u"Oats", u"Rye"}) {
    ui::ListAdd(list, name);
  }
  const ui::Window view = ui::GetControl(w, kIdListView);
  ui::ListViewAddColumn(view, u"Warning", 170);
  ui::ListViewAddColumn(view, u"Node", 100);
  ui::ListViewAddColumn(view, u"Time", 110);
  // Each row goes in at index 0, ahead of the earlier ones, so the list reads 12:05, 11:40, 10:15
  // from the top.
  ui::ListViewInsertRow(view, 0, {u"AIR SWITCH", u"Fan/Heater #1", u"10:15"});
  ui::ListViewInsertRow(view, 0, {u"HIGH LIMIT", u"Fan/Heater #2", u"11:40"});
  ui::ListViewInsertRow(view, 0, {u"OUT OF GRAIN", u"Main I/O", u"12:05"});
}

// Runs while the parent handles kCreate. The loop makes every child first; the steps after it
// fetch children by id and would find none if moved up.
void Create(ui::Window w) {
  for (const Item& item : Items()) {
    ui::CreateParams p;
    p.class_name = std::string(item.class_name);
    p.text = item.text;
    p.rect = item.rect;
    p.style = ui::kStyleVisible | item.style;
    p.parent = w;
    p.id = item.id;
    ui::CreateWindow(p);
  }
  ui::CreateCommandBar(w, {{u"File", {{u"Exit", kCmdExit}}}, {u"Help", {{u"About", kCmdAbout}}}},
                       kIdBar);
  // The table has no field for a disabled control, so this one is switched off once it exists.
  ui::EnableWindow(ui::GetControl(w, kIdDisabled), false);
  FillLists(w);
  // Range 0 to 20, page 5, position 0. OnScroll passes the same range and page again with each new
  // position, so a change here must be made there too.
  ui::SetScrollInfo(ui::GetControl(w, kIdHScroll), {0, 20, 5, 0});
  ui::SetScrollInfo(ui::GetControl(w, kIdVScroll), {0, 20, 5, 0});
  const ui::Window progress = ui::GetControl(w, kIdProgress);
  // With a range of 0 to 10 and a step of 1, ten presses of STEP take the bar from empty to full.
  ui::SetProgressRange(progress, 0, 10);
  ui::SetProgressStep(progress, 1);
}

void SetStatus(ui::Window w, std::u16string_view text) {
  ui::SetWindowText(ui::GetControl(w, kIdStatus), text);
}

// Decimal digits and the minus sign are ASCII, so widening each char gives valid UTF-16 without a
// converter.
std::u16string Number(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// The answer is the return value of the message box, so the status text changes only after the box
// has closed.
void AskQuestion(ui::Window w) {
  const int answer =
      ui::MessageBox(w, u"Save the settings?\nThe dryer keeps running.", u" GALLERY QUESTION",
                     {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kQuestion});
  switch (answer) {
    case ui::kIdYes:
      SetStatus(w, u"Answer: Yes");
      break;
    case ui::kIdNo:
      SetStatus(w, u"Answer: No");
      break;
    // Any result other than Yes or No counts as Cancel.
    default:
      SetStatus(w, u"Answer: Cancel");
      break;
  }
}

// Takes buttons and menu entries alike, told apart by id alone. Controls without a case, such as
// the radio buttons, need nothing from the parent and end in the default.
void OnCommand(ui::Window w, int id) {
  // Counts over the life of the process. It is raised before it is shown, so the first press reads
  // "Pushed 1".
  static int pushes = 0;
  switch (id) {
    case kIdPush:
      SetStatus(w, u"Pushed " + Number(++pushes));
      break;
    case kIdMultiLine:
      SetStatus(w, u"Multi-line pushed");
      break;
    case kIdMessage:
      AskQuestion(w);
      break;
    case kIdPicture:
      SetStatus(w, u"Picture pushed");
      break;
    case kIdAutoCheck:
      // Copies the state of the check box instead of flipping the indicator, so the two cannot
      // drift apart. The indicator lacks the automatic style and has no case of its own, so
      // pressing it changes nothing here.
      ui::CheckButton(ui::GetControl(w, kIdIndicator),
                      ui::IsButtonChecked(ui::GetControl(w, kIdAutoCheck)));
      break;
    case kIdToggle: {
      const ui::Window toggle = ui::GetControl(w, kIdToggle);
      // This button has the plain check box style, not the automatic one, so the parent must flip
      // its state on each press.
      ui::CheckButton(toggle, !ui::IsButtonChecked(toggle));
      break;
    }
    case kIdListDelete:
      // The -1 asks for the last entry, as the button's label says, so no count is needed here.
      ui::ListDelete(ui::GetControl(w, kIdList), -1);
      break;
    case kIdStep:
      ui::StepProgress(ui::GetControl(w, kIdProgress));
      break;
    case kCmdExit:
      ui::PostQuitMessage(0);
      break;
    case kCmdAbout:
      ui::MessageBox(w, u"Control gallery of the panel's window layer.", u"About", {});
      break;
    default:
      break;
  }
}

// Both bars move by line and page as the parent decides; the position is
// read back clamped.
void OnScroll(ui::Window w, const ui::Message& m) {
  // The message names the bar that sent it, so one handler serves both bars, and both report in
  // the same label.
  const ui::Window bar = m.source;
  int pos = ui::GetScrollPos(bar);
  switch (m.param1) {
    case ui::kScrollLineUp:
      --pos;
      break;
    case ui::kScrollLineDown:
      ++pos;
      break;
    case ui::kScrollPageUp:
      // A page step equals the page size of 5 given to SetScrollInfo.
      pos -= 5;
      break;
    case ui::kScrollPageDown:
      pos += 5;
      break;
    case ui::kScrollThumbTrack:
    case ui::kScrollThumbPosition:
      // Thumb messages carry an absolute position, which replaces the old one instead of moving it
      // by a step.
      pos = m.param2;
      break;
    default:
      // Other scroll codes leave both the bar and the label as they were.
      return;
  }
  // pos may lie outside the range here: a page up from 3 gives -2. The returned value, 0 in that
  // case, is the one to show.
  pos = ui::SetScrollInfo(bar, {0, 20, 5, pos});
  ui::SetWindowText(ui::GetControl(w, kIdScrollPos), u"Position " + Number(pos));
}

// Returns 1 only for the item it has drawn itself; messages it does not know go to the default
// procedure.
ui::LResult GalleryProc(ui::Window w, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      Create(w);
      return 0;
    case ui::MessageId::kDrawItem:
      // The item data may be absent, so it is tested before it is dereferenced.
      if (m.draw_item && m.param1 == kIdPicture) {
        // The object returned by ResourcePicture lives until the end of this statement, so the raw
        // pointer is good for the call but must not be kept.
        ui::DrawPictureItem(*m.draw_item, ui::ResourcePicture(kPictureButton).get());
        return 1;
      }
      return 0;
    case ui::MessageId::kCommand:
      OnCommand(w, m.param1);
      return 0;
    case ui::MessageId::kHScroll:
    case ui::MessageId::kVScroll:
      OnScroll(w, m);
      return 0;
    case ui::MessageId::kDestroy:
      // However the window goes away, the message loop has to be told to end, or the program would
      // run on without a screen.
      ui::PostQuitMessage(0);
      return 0;
    default:
      return ui::DefWindowProc(w, m);
  }
}

}  // namespace

// The order matters: the host comes first and lives until main returns, and the pictures and the
// class are registered before CreateWindow, whose kCreate message builds the controls that use
// them.
int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ui::UiOptions options = ui::ParseUiOptions(args, "gallery");
  ui::UiHost host(options, "Control gallery");
  ui::RegisterResourcePicture(kPictureButton, MakePicture(100, 44, {255, 255, 255}, {0, 0, 160}));
  ui::RegisterResourcePicture(kPicture, MakePicture(100, 50, {255, 220, 0}, {200, 0, 0}));
  ui::RegisterWindowClass({kGalleryClass, GalleryProc, ui::kSystemFace});
  ui::CreateParams p;
  p.class_name = kGalleryClass;
  p.text = u"Control gallery";
  p.rect = {0, 0, ui::kScreenWidth, ui::kScreenHeight};
  p.style = ui::kStyleVisible;
  // Without a window nothing could post the quit message, so the loop is not entered.
  if (!ui::CreateWindow(p)) return 1;
  return ui::RunMessageLoop();
}
