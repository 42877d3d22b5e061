/*
 * Runs the view selection window, whose picture buttons open other screens, start the file
 * explorer on the manuals or switch the main view between chart and graph. The pictures are loaded
 * when the window is created, kept in ViewSelectionData and released when it is destroyed; in
 * between, kDrawItem finds each one by the position of its button in the table. Leaving the window
 * hides it rather than destroying it. ChooseMainView does the switching: it works on the shared
 * shell state, changes which main windows are visible and saves the choice in the registry.
 */
#include "screens/view_selection.h"

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "look/palette.h"
#include "look/picture_button.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "screens/child_buttons.h"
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

// The buttons (window name, place, id) and, beside them, their language
// pictures.
constexpr std::array<ChildButton, kViewButtonCount> kViewButtons = {{
    {kChartViewButton, draw::Rect::FromSize(10, 10, 200, 50), u"CHART VIEW BUTTON"},
    {kGraphViewButton, draw::Rect::FromSize(10, 70, 200, 50), u"GRAPH VIEW BUTTON"},
    {kManualsButton, draw::Rect::FromSize(10, 130, 200, 50), u"MANUALS BUTTON"},
    {kHistoryButton, draw::Rect::FromSize(230, 10, 200, 50), u"HISTORY BUTTON"},
    {kSystemInfoButton, draw::Rect::FromSize(230, 70, 200, 50), u"HISTORY BUTTON"},
    {kReleaseNotesButton, draw::Rect::FromSize(230, 130, 200, 50), u"SOFTWARE INFO BUTTON"},
    {kExitViewButton, draw::Rect::FromSize(151, 190, 158, 41), u"EXIT VIEW BUTTON"},
}};
// Entry i is the picture of kViewButtons[i], so both tables must be reordered together. A missing
// entry here would compile and become 0.
constexpr std::array<int, kViewButtonCount> kViewPictures = {42, 43, 44, 45, 46, 47, 41};

void OnCreate(ui::Window window, ViewSelectionData& data) {
  CreateChildButtons(window, kViewButtons);
  for (std::size_t i = 0; i < kViewPictures.size(); ++i) {
    // One slot per button, in table order; OnDrawItem relies on the same index.
    data.pictures[i] = std::make_unique<lang::PictureSlot>(kViewPictures[i]);
    data.pictures[i]->Load();
  }
}

void OnDrawItem(const ViewSelectionData& data, const ui::DrawItem& item) {
  for (std::size_t i = 0; i < kViewButtons.size(); ++i) {
    // Matched by id, since two of the buttons share a window name.
    if (kViewButtons[i].id != item.control_id) continue;
    // An empty slot, as before creation or after destruction, is passed on as a null picture.
    look::DrawPictureButton(item, data.pictures[i] ? data.pictures[i]->Picture() : nullptr);
  }
}

void OpenManuals(ui::Window window) {
  ui::ShowWindow(window, false);
  // The inner quotes keep the folder one argument; without them the blank in its name would split
  // it in two.
  if (!platform::StartProgram("\\windows\\explorer.exe", "\"\\hard disk\\manuals\"")) {
    ui::MessageBox(window, u" Trying to Open Manuals", u" Could not execute Explorer Program!");
  }
}

void OnCommand(ui::Window window, int command) {
  switch (command) {
    case kChartViewButton:
    case kGraphViewButton:
      // This window is not hidden here: ChooseMainView does that once the switch succeeds, so
      // after a refusal the selection stays open for another choice.
      ChooseMainView(window, command == kGraphViewButton);
      break;
    case kManualsButton:
      OpenManuals(window);
      break;
    case kHistoryButton:
      // Hidden, not destroyed: the buttons and pictures stay loaded for the next time, and the
      // window can still be passed on as the owner.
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

// Returns true once the view has changed and `owner` is hidden. On false `owner` has been shown a
// message and stays visible.
bool ChooseMainView(ui::Window owner, bool graph) {
  shell::ShellState& state = shell::State();
  // Only bit 6 moves: the dryer's units and safety bits stay as they are.
  f::CommitBits(state.link, f::kPanelOptions, f::kGraphView, graph ? f::kGraphView : 0);
  // Any drying mode other than 0 is refused, before the windows, the view flag or the saved
  // selection are touched.
  if (state.link.status.Byte(f::kDryingMode.offset) != 0) {
    ui::MessageBox(owner,
                   graph ? u"Graph is not available in Batch Drying."
                         : u"Status Chart is not available in Batch Drying.",
                   kNotPermitted);
    return false;
  }
  using shell::WindowId;
  using shell::WindowOf;
  // The two groups are opposites: custom view and average values for the chart, plot and graph
  // window for the graph. A window added to either needs its call here, or it would stay visible
  // in the wrong view.
  ui::ShowWindow(WindowOf(WindowId::kCustomView), !graph);
  ui::ShowWindow(WindowOf(WindowId::kAverageValues), !graph);
  ui::ShowWindow(shell::GraphPlot(), graph);
  ui::ShowWindow(WindowOf(WindowId::kGraph), graph);
  ui::ShowWindow(owner, false);
  // The choice is kept in three places that must agree: two fields in the shell state for the
  // running program and the registry value, which outlasts it.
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
      // Frees the pictures with the window, even if `data` lives longer, and leaves null slots
      // that OnDrawItem accepts.
      for (auto& picture : data.pictures) picture.reset();
      return 0;
    case ui::MessageId::kPaint: {
      if (!message.canvas) return 0;
      const std::u16string title = lang::GetText(kTitleText);
      // Checked at each paint, so a changed language text reaches the title with the next one. An
      // empty text keeps the present title, and the comparison avoids setting the same title again
      // at every paint.
      if (!title.empty() && ui::GetWindowText(window) != title) ui::SetWindowText(window, title);
      message.canvas->FillRect(message.canvas->Clip(), look::kBlack);
      return 0;
    }
    case ui::MessageId::kEraseBackground:
      // Nonzero reports the background as erased; the black fill in kPaint takes its place.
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
