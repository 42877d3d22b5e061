/*
 * Creates the main window and its buttons, draws them and dispatches the window's messages.
 * Creation loads the button pictures into MainWindowData; each draw request then finds its button
 * by command id and takes its picture from there. Commands and timer ticks go straight to their
 * handlers, while the shell's own posted messages are recognised after the switch, so rules and
 * questions run from the message loop. File-level handles serve MainWindow and MainButtonOf, and
 * HideMainDisplay and RestoreMainDisplay clear and bring back the display around other screens.
 */
#include "shell/main_window.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/picture_slots.h"
#include "look/palette.h"
#include "look/picture_button.h"
#include "look/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/data_log_question.h"
#include "shell/reload_prompts.h"
#include "shell/shell_state.h"
#include "shell/ticks.h"
#include "shell/view_rule.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

// Empty until CreateWindow has returned in CreateMainWindow, and again after ResetMainWindow.
ui::Window g_main_window;
// Indexed by the MainButton value, not by the position in kMainButtons.
std::array<ui::Window, kMainButtonCount> g_main_buttons;

// What the main window holds from its creation to its destruction.
struct MainWindowData {
  std::vector<std::unique_ptr<lang::PictureSlot>> slots;  // pictures 1 to 5
  // Same order as kMainResourcePictures: PictureOf finds the number there and uses its index here.
  std::vector<std::shared_ptr<const draw::Surface>> resources;
};

// Null for a command that belongs to no main button; DrawMainButton then draws nothing.
const MainButtonSpec* SpecByCommand(int command) {
  for (const MainButtonSpec& b : kMainButtons) {
    if (b.command == command) return &b;
  }
  return nullptr;
}

void OnCreate(MainWindowData& data) {
  for (const MainButtonSpec& b : kMainButtons) {
    // Picture 0 marks a button without a slot, which draws from its `resource_picture` instead.
    if (b.picture == 0) continue;
    auto slot = std::make_unique<lang::PictureSlot>(b.picture);
    slot->Load();
    data.slots.push_back(std::move(slot));
  }
  for (int number : kMainResourcePictures) data.resources.push_back(ui::ResourcePicture(number));
}

void OnDestroy(MainWindowData& data) {
  for (auto& slot : data.slots) slot->Free();
  data.resources.clear();
  // Makes the message loop end once this window is destroyed.
  ui::PostQuitMessage(0);
}

void PaintMain(draw::Canvas& canvas) {
  look::WriteLine(canvas, look::DefaultFace(16, 400), kBetaText, kBetaTextRect, look::kRed);
}

// The surface stays owned by `data`; null means the button has no picture to show. Slots are
// searched by picture number because OnCreate skips some buttons, so slot positions do not match
// kMainButtons.
const draw::Surface* PictureOf(const MainWindowData& data, const MainButtonSpec& spec) {
  if (spec.picture != 0) {
    // MISC shows no picture while staged batch drying runs under moisture
    // control: the setpoint dialogue has nothing to offer then.
    if (spec.button == MainButton::kMisc && State().link.batch_moisture_flag.load() != 0) {
      return nullptr;
    }
    for (const auto& slot : data.slots) {
      if (slot->Index() == spec.picture) return slot->Picture();
    }
    return nullptr;
  }
  for (std::size_t i = 0; i < kMainResourcePictures.size(); ++i) {
    if (kMainResourcePictures[i] == spec.resource_picture) return data.resources[i].get();
  }
  return nullptr;
}

void DrawMainButton(const MainWindowData& data, const ui::DrawItem& item) {
  const MainButtonSpec* spec = SpecByCommand(item.control_id);
  if (!spec || !item.canvas) return;
  look::DrawPictureButton(item, PictureOf(data, *spec));
}

ui::LResult MainWindowProc(ui::Window window, MainWindowData& data, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      OnCreate(data);
      return 0;
    case ui::MessageId::kDestroy:
      OnDestroy(data);
      return 0;
    case ui::MessageId::kPaint:
      if (m.canvas) PaintMain(*m.canvas);
      return 0;
    case ui::MessageId::kDrawItem:
      if (m.draw_item) DrawMainButton(data, *m.draw_item);
      return 1;
    case ui::MessageId::kCommand:
      OnMainCommand(m.param1);
      return 0;
    case ui::MessageId::kTimer:
      OnMainTimer(m.param1);
      return 0;
    default:
      break;
  }
  // The shell's message numbers are plain ints rather than MessageId enumerators, so they are
  // compared here instead of in the switch.
  if (static_cast<int>(m.id) == kMsgApplyViewRule) {
    ApplyViewRule();
    return 0;
  }
  if (static_cast<int>(m.id) == kMsgApplyBatchButtons) {
    ApplyBatchButtons();
    return 0;
  }
  if (static_cast<int>(m.id) == kMsgDataLogNearFull) {
    AskDataLogNearFull();
    return 0;
  }
  if (static_cast<int>(m.id) == kMsgReloadPrompt) {
    AskReload(m.param1);
    return 0;
  }
  return ui::DefWindowProc(window, m);
}

}  // namespace

void RegisterMainWindowClass() {
  ui::RegisterWindowClass<MainWindowData, MainWindowProc>(std::string(kMainWindowClass),
                                                          look::kBlack);
}

// RegisterMainWindowClass must have run first, since the window is created by class name.
ui::Window CreateMainWindow() {
  ui::CreateParams p;
  p.class_name = std::string(kMainWindowClass);
  p.rect = {0, 0, ui::kScreenWidth, ui::kScreenHeight};
  p.style = ui::kStyleVisible | ui::kStyleTopmost;
  g_main_window = ui::CreateWindow(p);
  return g_main_window;
}

ui::Window MainWindow() {
  return g_main_window;
}
ui::Window MainButtonOf(MainButton button) {
  return g_main_buttons[static_cast<int>(button)];
}

void ResetMainWindow() {
  g_main_window = {};
  g_main_buttons = {};
}

// The bar must exist already. Button rectangles are given in screen coordinates and shifted into
// the bar's client area: with the bar's origin at (0, 500), a button at (10, 510) would land at
// (10, 10).
void CreateMainButtons(ui::Window button_bar) {
  const draw::Point origin = ui::ClientToScreen(button_bar, {0, 0});
  for (const MainButtonSpec& b : kMainButtons) {
    std::uint32_t style = ui::kButtonOwnerDraw;
    if (b.shown_at_creation) style |= ui::kStyleVisible;
    ui::CreateParams p;
    p.class_name = std::string(ui::kButtonClass);
    p.text = std::u16string(b.text);
    p.rect = b.rect.Offset(-origin.x, -origin.y);
    p.style = style;
    p.parent = button_bar;
    // The command doubles as control id, which lets SpecByCommand find the button when it is
    // drawn.
    p.id = b.command;
    g_main_buttons[static_cast<int>(b.button)] = ui::CreateWindow(p);
  }
}

void HideMainDisplay() {
  for (WindowId id : {WindowId::kLineGraph, WindowId::kUnloadStatus, WindowId::kDryerRightStatusBar,
                      WindowId::kCustomView, WindowId::kAverageValues, WindowId::kButtonBar}) {
    ui::ShowWindow(WindowOf(id), false);
  }
  // Each button is hidden as well as the bar, auto-start included, so showing the bar again does
  // not bring them all back by itself.
  for (ui::Window button : g_main_buttons) ui::ShowWindow(button, false);
  ui::ShowWindow(GraphPlot(), false);
  ui::ShowWindow(WindowOf(WindowId::kDryerPicture), false);
  ui::ShowWindow(WindowOf(WindowId::kBatchDrying), false);
}

// Shows only the fixed parts and leaves auto-start hidden. The line graph, plot, unload status,
// custom view, average values and batch drying windows are not shown directly here; ApplyViewRule
// runs last, once the fixed parts are up.
void RestoreMainDisplay() {
  ui::ShowWindow(WindowOf(WindowId::kButtonBar), true);
  ui::ShowWindow(WindowOf(WindowId::kDryerRightStatusBar), true);
  for (const MainButtonSpec& b : kMainButtons) {
    if (b.button != MainButton::kAutoStart) ui::ShowWindow(MainButtonOf(b.button), true);
  }
  ui::ShowWindow(WindowOf(WindowId::kDryerPicture), true);
  ApplyViewRule();
}

}  // namespace shell
