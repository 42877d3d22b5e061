#include "screens/view_selection.h"

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "look/palette.h"
#include "look/picture_button.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "screens/software_info.h"
#include "shell/panel_settings.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace screens {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr int kTitleText = 469;
constexpr std::u16string_view kNotPermitted = u" REQUESTED FUNCTION NOT PERMITTED";

struct ViewButton {
  const char16_t* name;
  draw::Rect rect;
  int id;
  int picture;  // language button picture
};
constexpr std::array<ViewButton, kViewButtonCount> kViewButtons = {{
    {u"CHART VIEW BUTTON", draw::Rect::FromSize(10, 10, 200, 50), kChartViewButton, 42},
    {u"GRAPH VIEW BUTTON", draw::Rect::FromSize(10, 70, 200, 50), kGraphViewButton, 43},
    {u"MANUALS BUTTON", draw::Rect::FromSize(10, 130, 200, 50), kManualsButton, 44},
    {u"HISTORY BUTTON", draw::Rect::FromSize(230, 10, 200, 50), kHistoryButton, 45},
    {u"HISTORY BUTTON", draw::Rect::FromSize(230, 70, 200, 50), kSystemInfoButton, 46},
    {u"SOFTWARE INFO BUTTON", draw::Rect::FromSize(230, 130, 200, 50), kReleaseNotesButton, 47},
    {u"EXIT VIEW BUTTON", draw::Rect::FromSize(151, 190, 158, 41), kExitViewButton, 41},
}};

void OnCreate(ui::Window window, ViewSelectionData& data) {
  for (std::size_t i = 0; i < kViewButtons.size(); ++i) {
    const ViewButton& b = kViewButtons[i];
    ui::CreateParams p;
    p.class_name = std::string(ui::kButtonClass);
    p.text = b.name;
    p.rect = b.rect;
    p.style = std::uint32_t{ui::kButtonOwnerDraw} | ui::kStyleVisible;
    p.parent = window;
    p.id = b.id;
    ui::CreateWindow(p);
    data.pictures[i] = std::make_unique<lang::PictureSlot>(b.picture);
    data.pictures[i]->Load();
  }
}

void OnDrawItem(const ViewSelectionData& data, const ui::DrawItem& item) {
  for (std::size_t i = 0; i < kViewButtons.size(); ++i) {
    if (kViewButtons[i].id != item.control_id) continue;
    look::DrawPictureButton(item, data.pictures[i] ? data.pictures[i]->Picture() : nullptr);
  }
}

void OpenManuals(ui::Window window) {
  ui::ShowWindow(window, false);
  if (!platform::StartProgram("\\windows\\explorer.exe", "\"\\hard disk\\manuals\"")) {
    ui::MessageBox(window, u" Trying to Open Manuals", u" Could not execute Explorer Program!");
  }
}

void OnCommand(ui::Window window, int command) {
  switch (command) {
    case kChartViewButton:
    case kGraphViewButton:
      ChooseMainView(window, command == kGraphViewButton);
      break;
    case kManualsButton:
      OpenManuals(window);
      break;
    case kHistoryButton:
      ui::ShowWindow(window, false);
      shell::InstalledPlugIns().shutdown_history->OpenHistoryScreen(window);
      break;
    case kSystemInfoButton:
      ui::ShowWindow(window, false);
      OpenSystemInformation(window);
      break;
    case kReleaseNotesButton:
      ui::ShowWindow(window, false);
      OpenReleaseNotes(window);
      break;
    case kExitViewButton:
      ui::ShowWindow(window, false);
      break;
    default:
      break;
  }
}

}  // namespace

bool ChooseMainView(ui::Window owner, bool graph) {
  shell::ShellState& state = shell::State();
  // Only bit 6 moves: the dryer's units and safety bits stay as they are.
  f::CommitBits(state.link, f::kPanelOptions, f::kGraphView, graph ? f::kGraphView : 0);
  if (state.link.status.Byte(f::kDryingMode.offset) != 0) {
    ui::MessageBox(owner,
                   graph ? u"Graph is not available in Batch Drying."
                         : u"Status Chart is not available in Batch Drying.",
                   kNotPermitted);
    return false;
  }
  using shell::WindowId;
  using shell::WindowOf;
  ui::ShowWindow(WindowOf(WindowId::kCustomView), !graph);
  ui::ShowWindow(WindowOf(WindowId::kAverageValues), !graph);
  ui::ShowWindow(shell::GraphPlot(), graph);
  ui::ShowWindow(WindowOf(WindowId::kGraph), graph);
  ui::ShowWindow(owner, false);
  state.view_flag = graph ? 1 : 0;
  state.panel_settings.screen_view_selection = graph ? 1 : 0;
  shell::SavePanelSetting(platform::ProgramRegistry(), shell::kScreenViewSelection, graph ? 1 : 0);
  return true;
}

ui::LResult ViewSelectionProc(ui::Window window, ViewSelectionData& data,
                              const ui::Message& message) {
  switch (message.id) {
    case ui::MessageId::kCreate:
      OnCreate(window, data);
      return 0;
    case ui::MessageId::kDestroy:
      for (auto& picture : data.pictures) picture.reset();
      return 0;
    case ui::MessageId::kPaint: {
      if (!message.canvas) return 0;
      const std::u16string title = lang::GetText(kTitleText);
      if (!title.empty() && ui::GetWindowText(window) != title) ui::SetWindowText(window, title);
      message.canvas->FillRect(message.canvas->Clip(), look::kBlack);
      return 0;
    }
    case ui::MessageId::kEraseBackground:
      return 1;
    case ui::MessageId::kDrawItem:
      if (message.draw_item) OnDrawItem(data, *message.draw_item);
      return 1;
    case ui::MessageId::kCommand:
      OnCommand(window, message.param1);
      return 0;
    default:
      return ui::DefWindowProc(window, message);
  }
}

}  // namespace screens
