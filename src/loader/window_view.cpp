/*
 * Writes the loader's progress into the list boxes of the scan and upload windows. Each list call
 * looks its control up afresh from the dialog handle held in the view, so it does nothing while
 * that window is closed. Messages are stored and left to a command posted to the main window.
 */
#include "loader/nodeflash.h"
#include "platform/clock.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "platform/utf.h"

namespace loader {

namespace {

// Callers test for the empty Window returned here when the dialog is not open.
ui::Window ListOf(ui::Window dialog, int id) {
  return ui::IsWindow(dialog) ? ui::GetControl(dialog, id) : ui::Window{};
}

void Append(ui::Window list, std::string_view line) {
  if (!list) return;
  const int index = ui::ListAdd(list, platform::Utf8ToUtf16(line));
  ui::ListScrollTo(list, index);
}

}  // namespace

void WindowView::AppendUpload(std::string_view line) {
  Append(ListOf(upload, kUploadLog), line);
}

void WindowView::ReplaceLastUpload(std::string_view line) {
  const ui::Window list = ListOf(upload, kUploadLog);
  if (!list) return;
  ui::ListDelete(list, -1);
  Append(list, line);
}

void WindowView::ClearUpload() {
  if (const ui::Window list = ListOf(upload, kUploadLog)) ui::ListClear(list);
}

void WindowView::HighlightNode(int index) {
  if (const ui::Window list = ListOf(upload, kUploadNodeList)) ui::ListSetSelection(list, index);
}

void WindowView::AppendScan(std::string_view line) {
  Append(ListOf(scan, kScanList), line);
}

void WindowView::ClearScan() {
  if (const ui::Window list = ListOf(scan, kScanList)) ui::ListClear(list);
}

void WindowView::Wait(int ms) {
  // The lines logged so far show before the program stops for the wait.
  ui::UpdateWindow(upload);
  platform::ProgramClock().Sleep(ms);
}

void WindowView::CloseSplash() {
  if (ui::IsWindow(splash)) ui::EndDialog(splash, 1);
}

void WindowView::CloseUpload() {
  if (ui::IsWindow(upload)) ui::EndDialog(upload, kUploadExit);
}

// Posting the command instead of opening a box here lets the caller finish its step first, so
// several messages may gather before it is handled.
void WindowView::ShowMessage(std::string_view text, std::string_view caption) {
  messages.emplace_back(text, caption);
  ui::PostCommand(Program().main_window, kCmdShowMessages);
}

}  // namespace loader
