/*
 * Serves both setup menus through one window procedure, MenuProc, which gets a button table and a
 * paint rule from the two thin entry points. Creation turns the table into owner-drawn buttons and
 * fills MenuData with their pictures; drawing and commands then go from a control id back to its
 * table row. The paint rules work out visibility from a status snapshot, so a menu that is shown
 * again also has to be invalidated. Moving between the menus hides one window and shows the other,
 * and their data stays as it is.
 */
#include "setup/setup_menus.h"

#include <span>
#include <string>

#include "lang/string_table.h"
#include "look/palette.h"
#include "look/picture_button.h"
#include "platform/draw/canvas.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/window.h"
#include "setup/commit_change.h"
#include "setup/dialog_texts.h"
#include "setup/menu_targets.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr std::uint32_t kVisible = ui::kStyleVisible;

constexpr int kSetupCaptionString = 461;
constexpr int kExtendedCaptionString = 470;
constexpr std::uint8_t kAutoStartOffered = 0x40;  // bit 6 of `auto_start_state`

// The language button's picture is the same in every language: a globe,
// drawn here unless the program registered artwork of its own.
void RegisterLanguagePicture() {
  // This also ends repeated calls early, since the picture registered at the bottom is found here
  // the next time.
  if (ui::ResourcePicture(kLanguagePictureResource)) return;
  constexpr int kSize = 60;
  draw::Surface picture(kSize, kSize, draw::Rgb(0, 60, 140));
  draw::Canvas c(picture);
  const draw::Color line = look::kWhite;
  // The circle reaches from 6 to 54 on both axes, which gives the ends of the two middle lines.
  // The lines at y 18 and 42 lie 12 off the centre, where the half chord is about 20.8, so ends 19
  // from the middle stay inside the globe.
  c.FillCircle({30, 30}, 24, draw::Rgb(40, 120, 210));
  const draw::Pen pen{line, 2, false};
  c.Line({6, 30}, {54, 30}, pen);
  c.Line({30, 6}, {30, 54}, pen);
  c.Line({11, 18}, {49, 18}, pen);
  c.Line({11, 42}, {49, 42}, pen);
  const draw::Point meridian_left[] = {{30, 6}, {20, 14}, {17, 30}, {20, 46}, {30, 54}};
  const draw::Point meridian_right[] = {{30, 6}, {40, 14}, {43, 30}, {40, 46}, {30, 54}};
  c.Polyline(meridian_left, pen);
  c.Polyline(meridian_right, pen);
  c.Rectangle({0, 0, kSize, kSize}, {line, 1, false}, {line, true});
  // The surface is moved away here, so all drawing on it has to come first.
  ui::RegisterResourcePicture(kLanguagePictureResource, std::move(picture));
}

void CreateButtons(ui::Window menu, MenuData& data, std::span<const MenuButton> buttons) {
  for (const MenuButton& b : buttons) {
    const ButtonSize size = SizeOf(b);
    ui::CreateParams p;
    p.class_name = std::string(ui::kButtonClass);
    p.rect = draw::Rect::FromSize(b.x, b.y, size.width, size.height);
    // A switch-dependent button waits for the 1 s tick to show it: a button
    // the dryer's switches rule out must not be there to touch meanwhile.
    p.style = ui::kButtonOwnerDraw;
    if (b.shown != Shown::kBySecondTick) p.style |= kVisible;
    p.parent = menu;
    p.id = b.id;
    ui::CreateWindow(p);
    // Picture 0 marks the language button. It gets no slot, so a reload of the slots leaves its
    // picture alone.
    if (b.picture == 0) {
      RegisterLanguagePicture();
      data.language_picture = ui::ResourcePicture(kLanguagePictureResource);
      continue;
    }
    // Slots are held by pointer, so a slot keeps its address while the vector grows.
    auto slot = std::make_unique<lang::PictureSlot>(b.picture);
    slot->Load();
    data.slots.push_back(std::move(slot));
  }
}

const draw::Surface* PictureOf(const MenuData& data, int control_id) {
  // The result is borrowed from `data` and is null for an unknown id or a picture without a slot;
  // MenuProc passes the null on to the drawing call.
  const MenuButton* b = MenuButtonOf(control_id);
  if (!b) return nullptr;
  if (b->picture == 0) return data.language_picture.get();
  for (const auto& slot : data.slots) {
    if (slot->Index() == b->picture) return slot->Picture();
  }
  return nullptr;
}

void Show(shell::WindowId id, bool show) {
  ui::ShowWindow(shell::WindowOf(id), show);
}

// The menu now shown paints anew, which applies its visibility rule.
void SwitchMenus(shell::WindowId from, shell::WindowId to) {
  Show(from, false);
  Show(to, true);
  ui::InvalidateWindow(shell::WindowOf(to));
}

void ChangeLanguage(ui::Window menu) {
  shell::OpenShellDialog(shell::ShellDialog::kLanguageSelection, menu);
  // The bitmaps are reloaded before the repaint, or the buttons would be drawn again with the old
  // language.
  lang::ReloadButtonBitmaps();
  ui::InvalidateWindow(menu, true, true);
}

void OnMenuCommand(ui::Window menu, int control_id) {
  const MenuButton* b = MenuButtonOf(control_id);
  if (!b) return;
  switch (b->action) {
    case MenuAction::kOpenDialog: {
      // The dialog can depend on the dryer's state, so it is chosen from a snapshot taken at the
      // press; 0 opens nothing.
      const int dialog = DialogOfButton(*b, shell::State().link.status.Snapshot());
      if (dialog != 0) OpenMenuDialog(dialog, menu);
      break;
    }
    case MenuAction::kAutoStart:
      // The opening sequence belongs to the auto-start window; it hides
      // this menu when it shows itself.
      ui::PostCommand(shell::WindowOf(shell::WindowId::kAutoStartConfig), shell::kCmdOpenAutoStart);
      break;
    case MenuAction::kToExtended:
      SwitchMenus(shell::WindowId::kSetupSelection, shell::WindowId::kExtendedSetupSelection);
      break;
    case MenuAction::kLeaveSetup:
      LeaveSetupMenu();
      break;
    case MenuAction::kToSetup:
      SwitchMenus(shell::WindowId::kExtendedSetupSelection, shell::WindowId::kSetupSelection);
      break;
    case MenuAction::kLanguage:
      ChangeLanguage(menu);
      break;
  }
}

void ShowButton(ui::Window menu, int id, bool show) {
  ui::ShowWindow(ui::GetControl(menu, id), show);
}

// The rules a menu applies when it paints; the switch-dependent buttons
// are the 1 s tick's.
void ApplySetupPaintRules(ui::Window menu) {
  const f::StatusSnapshot s = shell::State().link.status.Snapshot();
  SetCaptionString(menu, kSetupCaptionString);
  // Both conditions read one snapshot. In continuous flow, a state byte of 0x40 shows the button
  // and 0x3F hides it, as only bit 6 counts.
  ShowButton(menu, kAutoStartButton,
             s.Byte(f::kDryingMode) == f::kContinuousFlow &&
                 (s.Byte(f::kAutoStartState) & kAutoStartOffered) != 0);
}

void ApplyExtendedPaintRules(ui::Window menu) {
  const f::StatusSnapshot s = shell::State().link.status.Snapshot();
  SetCaptionString(menu, kExtendedCaptionString);
  // The reverse of the auto-start rule: continuous flow hides this button.
  ShowButton(menu, kBatchCounterButton, s.Byte(f::kDryingMode) != f::kContinuousFlow);
}

ui::LResult MenuProc(ui::Window window, MenuData& data, const ui::Message& m,
                     std::span<const MenuButton> buttons, void (*paint_rules)(ui::Window)) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      CreateButtons(window, data, buttons);
      return 0;
    case ui::MessageId::kDestroy:
      // Only the pictures are freed here; the slot objects live on until `data` itself goes.
      for (auto& slot : data.slots) slot->Free();
      return 0;
    case ui::MessageId::kPaint:
      paint_rules(window);
      return 0;
    case ui::MessageId::kDrawItem:
      if (m.draw_item)
        look::DrawPictureButton(*m.draw_item, PictureOf(data, m.draw_item->control_id));
      return 1;
    case ui::MessageId::kCommand:
      OnMenuCommand(window, m.param1);
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

}  // namespace

ui::LResult SetupMenuProc(ui::Window window, MenuData& data, const ui::Message& m) {
  return MenuProc(window, data, m, kSetupMenuButtons, ApplySetupPaintRules);
}

ui::LResult ExtendedMenuProc(ui::Window window, MenuData& data, const ui::Message& m) {
  return MenuProc(window, data, m, kExtendedMenuButtons, ApplyExtendedPaintRules);
}

void LeaveSetupMenu() {
  shell::ShellState& state = shell::State();
  Show(shell::WindowId::kSetupSelection, false);
  state.view_refresh_permission.store(1);
  RefreshRequested(state.link, f::kMcConfig);
  shell::RestoreMainDisplay();
}

}  // namespace setup
