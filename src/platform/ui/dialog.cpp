/*
 * Builds modal dialogs as windows of one shared class and runs each in a nested message loop.
 * DialogBox turns a template into a top-level window with child controls, sends kInitDialog and
 * hands over to RunModal, which dispatches messages until the window's record is marked ended or
 * no longer alive. EndDialog only sets that mark and hides the window; RunModal sees the mark once
 * the current dispatch returns, and destroys the window. The dialog fields of the record carry
 * this state between the functions, on the GUI thread.
 */
#include "platform/ui/dialog.h"

#include <algorithm>

#include "platform/ui/desktop_state.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_colors.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

constexpr char kDialogClassName[] = "#dialog";

// A true answer from the dialog's own procedure ends the handling here, so a procedure that
// handles kClose keeps the dialog open.
LResult DialogWindowProc(Window window, const Message& message) {
  DesktopState* s = State();
  WindowRecord* d = s ? s->Find(window) : nullptr;
  if (d && d->dialog_proc) {
    // A copy: the procedure may replace itself or close the dialog.
    const auto proc = d->dialog_proc;
    if (proc(window, message)) return 1;
  }
  if (message.id == MessageId::kClose) {
    // Closing is not a button: no command goes anywhere.
    EndDialog(window, 0);
    return 0;
  }
  return DefWindowProc(window, message);
}

void EnsureDialogClass() {
  if (!IsClassRegistered(kDialogClassName)) {
    RegisterWindowClass({kDialogClassName, DialogWindowProc, kSystemFace});
  }
}

// Grows the client area outwards, so the client lands exactly where the caller asked and the
// caption bar takes its height above it.
draw::Rect FrameAround(const draw::Rect& client, bool captioned) {
  return {client.left - kEdgeWidth, client.top - kEdgeWidth - (captioned ? kCaptionHeight : 0),
          client.right + kEdgeWidth, client.bottom + kEdgeWidth};
}

}  // namespace

Window CreateModalWindow(const draw::Rect& client_on_screen, std::u16string_view caption,
                         bool captioned, Window owner, DialogProc proc, int template_id,
                         bool message_box) {
  DesktopState* s = State();
  if (!s) return {};
  EnsureDialogClass();
  CreateParams params;
  params.class_name = kDialogClassName;
  params.text = std::u16string(caption);
  params.rect = FrameAround(client_on_screen, captioned);
  params.style = kStyleTopmost | (captioned ? kStyleCaption : kStyleBorder);
  params.owner = GetTopLevel(owner);
  const Window dialog = CreateWindow(params);
  // The procedure is attached after CreateWindow has returned, so it sees no message sent during
  // creation; kInitDialog is its first chance to set things up.
  if (WindowRecord* d = s->Find(dialog)) {
    d->is_dialog = true;
    d->is_message_box = message_box;
    d->template_id = template_id;
    d->dialog_proc = std::move(proc);
  }
  return dialog;
}

int RunModal(Window dialog, Window owner) {
  DesktopState* s = State();
  // Holding the record keeps its flags and result readable even when a handler destroys the window
  // inside the loop.
  std::shared_ptr<WindowRecord> d = s ? s->Hold(dialog) : nullptr;
  if (!d || !d->alive) return -1;
  KeepOnScreen(dialog);
  const Window owner_top = GetTopLevel(owner);
  // Only the call that disabled the owner enables it again: a nested dialog with the same owner
  // finds it disabled and leaves it so for the outer one.
  const bool disable_owner = IsWindowEnabled(owner_top);
  if (disable_owner) EnableWindow(owner_top, false);
  // EndDialog may already have been called during kInitDialog; then the dialog stays hidden and
  // the loop below is skipped.
  if (!d->dialog_ended) ShowWindow(dialog, true);

  s->modal_stack.push_back(dialog);
  QueuedMessage m;
  while (d->alive && !d->dialog_ended) {
    if (!GetMessage(m)) break;  // the program is quitting
    DispatchMessage(m);
  }
  std::erase(s->modal_stack, dialog);
  // Without EndDialog, as on quit or when the window was destroyed directly, the result is 0.
  const int result = d->dialog_ended ? d->dialog_result : 0;
  DestroyWindow(dialog);
  if (disable_owner) EnableWindow(owner_top, true);
  return result;
}

int DialogBox(const DialogTemplate& dialog_template, Window owner, DialogProc proc) {
  DesktopState* s = State();
  if (!s) return -1;
  draw::Point origin{0, 0};
  if (WindowRecord* o = s->Find(owner)) {
    const draw::Rect c = ClientScreenRect(*s, *o);
    origin = {c.left, c.top};
  }
  const draw::Rect client = DialogRect(dialog_template.x, dialog_template.y, dialog_template.width,
                                       dialog_template.height)
                                .Offset(origin.x, origin.y);
  const Window dialog =
      CreateModalWindow(client, dialog_template.caption, dialog_template.captioned, owner,
                        std::move(proc), dialog_template.id, false);
  if (dialog.IsNull()) return -1;
  for (const DialogItem& item : dialog_template.items) {
    CreateParams params;
    params.class_name = std::string(item.class_name);
    params.text = item.text;
    // Edges are converted rather than sizes, so items that touch in units also touch in pixels: x
    // 10 and width 9 give 18 to 33, and a neighbour at x 19 starts at 33.
    params.rect = DialogRect(item.x, item.y, item.width, item.height);
    params.style = item.style;
    params.parent = dialog;
    params.id = item.id;
    CreateWindow(params);
  }
  SendMessage(dialog, SimpleMessage(MessageId::kInitDialog));
  if (!IsWindow(dialog)) return 0;
  return RunModal(dialog, owner);
}

void EndDialog(Window dialog, int result) {
  DesktopState* s = State();
  WindowRecord* d = s ? s->Find(dialog) : nullptr;
  if (!d || !d->is_dialog || d->dialog_ended) return;
  d->dialog_ended = true;
  d->dialog_result = result;
  ShowWindow(dialog, false);
}

bool IsDialog(Window window) {
  DesktopState* s = State();
  WindowRecord* d = s ? s->Find(window) : nullptr;
  return d && d->is_dialog;
}

int GetDialogTemplateId(Window dialog) {
  DesktopState* s = State();
  WindowRecord* d = s ? s->Find(dialog) : nullptr;
  return d && d->is_dialog ? d->template_id : 0;
}

std::vector<Window> ModalStack() {
  DesktopState* s = State();
  return s ? s->modal_stack : std::vector<Window>();
}

void CenterWindow(Window window, Window over, int dx, int dy, bool on_client) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w) return;
  draw::Rect area{0, 0, kScreenWidth, kScreenHeight};
  if (WindowRecord* o = s->Find(over))
    area = on_client ? ClientScreenRect(*s, *o) : ScreenRectOf(*s, *o);
  // For example, a window 200 wide over an area from 0 to 640 gets left 220 before dx is added.
  const int left = area.left + (area.Width() - w->rect.Width()) / 2 + dx;
  const int top = area.top + (area.Height() - w->rect.Height()) / 2 + dy;
  MoveWindow(window, draw::Rect::FromSize(left, top, w->rect.Width(), w->rect.Height()));
  KeepOnScreen(window);
}

void KeepOnScreen(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  // A child's rect is in its parent's client pixels, so the screen limits do not apply to it.
  if (!w || !w->parent.IsNull()) return;
  int left = w->rect.left;
  int top = w->rect.top;
  if (left + w->rect.Width() > kScreenWidth) left = kScreenWidth - w->rect.Width();
  if (top + w->rect.Height() > kScreenHeight) top = kScreenHeight - w->rect.Height();
  // Clamping to 0 comes last so that the top-left corner wins: a window 700 wide first gets left
  // -60, then 0.
  left = std::max(left, 0);
  top = std::max(top, 0);
  MoveWindow(window, draw::Rect::FromSize(left, top, w->rect.Width(), w->rect.Height()));
}

}  // namespace platform::ui
