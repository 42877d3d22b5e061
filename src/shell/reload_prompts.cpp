/*
 * Turns a held stage button into a timer reload in two halves joined by a posted message. The tick
 * side counts held seconds and posts the row number; the main window's side asks the question and
 * commits the preset. The waiting flag keeps the first half idle until the second has finished.
 */
#include "shell/reload_prompts.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "link/setting_editor.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"

namespace shell {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

std::u16string Widen(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

void PromptReload(const ReloadPrompt& row) {
  ShellState& state = State();
  // One snapshot serves both question and commit, so a preset that changes while the box is open
  // cannot alter what was agreed to.
  const f::StatusSnapshot s = state.link.status.Snapshot();
  const std::uint8_t minutes = s.Byte(row.preset.offset);
  const std::uint8_t seconds = s.Byte(row.preset.offset + 1);
  char text[96];
  std::snprintf(text, sizeof text, std::string(row.text).c_str(), minutes, seconds);
  const int answer = ui::MessageBox(MainWindow(), Widen(text), kReloadCaption,
                                    {ui::MessageBoxButtons::kYesNo, ui::MessageBoxIcon::kQuestion});
  if (answer != ui::kIdYes) return;
  const std::uint8_t bytes[2] = {minutes, seconds};
  f::CommitItem(state.link, row.reload_item, bytes);
}

}  // namespace

void CheckReloadPrompts(std::array<int, kStageButtonCount>& counters, bool& waiting) {
  if (waiting || !ui::IsWindowVisible(WindowOf(WindowId::kBatchDrying))) return;
  for (std::size_t i = 0; i < kReloadPrompts.size(); ++i) {
    const ui::Window button = StageButtonOf(kReloadPrompts[i].button);
    const bool held = ui::IsWindowVisible(button) && ui::IsButtonHeld(button);
    if (!held) {
      counters[i] = 1;
    } else if (counters[i] > 0) {
      // From 1, the first held check counts down to 0 and the second posts; a release in between
      // starts over at 1.
      --counters[i];
    } else {
      counters[i] = 1;
      const auto ask = static_cast<ui::MessageId>(kMsgReloadPrompt);
      // A failed post leaves the flag clear, so counting goes on.
      waiting = ui::PostMessage(MainWindow(), ui::SimpleMessage(ask, static_cast<int>(i)));
      if (waiting) return;
    }
  }
}

void AskReload(int row) {
  if (row >= 0 && row < static_cast<int>(kReloadPrompts.size())) PromptReload(kReloadPrompts[row]);
  // Cleared after a no or an invalid row too; otherwise no further prompt could come.
  State().ticks.reload_prompt_waiting = false;
}

}  // namespace shell
