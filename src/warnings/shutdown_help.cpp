/*
 * Shows the picture and the help text of one warning in a modal dialog that loads both while
 * painting, not at initialization. A picture that cannot be read or decoded stops further attempts
 * and posts a command, whose handler offers to retry or close. The flags steering this are in a
 * `HelpState` shared by all messages of one dialog. The animation phase is in the shell's state
 * instead, because the dialog's timer and the shell's tick both step it.
 */
#include "warnings/shutdown_help.h"

#include <algorithm>
#include <memory>

#include "common/node_numbers.h"
#include "lang/string_table.h"
#include "link/status_frame.h"
#include "platform/draw/bitmap.h"
#include "platform/panel_fs.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"
#include "warnings/warning_tables.h"

namespace warnings {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

// The two-byte mark counts too, which leaves room for (16384 - 2) / 2 = 8191 characters.
constexpr std::size_t kHelpTextMaxBytes = 16384;
constexpr std::size_t kHelpLineChars = 999;
constexpr int kAnimatedNode = common::kMainIoNode;
constexpr int kAnimatedWarning = 5;
constexpr std::string_view kCommonPictures[] = {
    "\\Hard Disk\\CommonBitmaps\\IMG_0141.bmp",
    "\\Hard Disk\\CommonBitmaps\\IMG_0142.bmp",
    "\\Hard Disk\\CommonBitmaps\\IMG_0143.bmp",
    "\\Hard Disk\\CommonBitmaps\\IMG_0144.bmp",
};
constexpr draw::Point kPictureAt{10, 0};
// Posted by a paint whose picture failed: the question is asked from the
// command's handler, never from inside the paint.
constexpr int kAskPictureRetry = 0x7A01;
// The animation of a help opened for Main I/O warning 5 while that warning
// is not live (from the history): the tenth tick steps it only for the live
// warning, so the dialog steps it itself meanwhile.
constexpr int kAnimationTimer = 0x7A02;
constexpr platform::Millis kAnimationStepMs = 100;
// At 100 ms a step one round takes 700 ms: the first three pictures stand for one step each, the
// fourth for phases 3 to 6, that is 400 ms.
constexpr int kAnimationPhases = 7;
constexpr draw::Rect kAnimationRect{150, 20, 400, 150};

// `picture_failed` keeps paints from reading the picture again, `question_posted` allows one
// waiting question at a time, and `text_loaded` limits the list to a single fill.
struct HelpState {
  HelpPair shown;
  bool picture_failed = false;
  bool question_posted = false;
  bool text_loaded = false;
};

bool Animated(HelpPair pair) {
  return pair.node == kAnimatedNode && pair.warning == kAnimatedWarning;
}

// The live pair is checked at every timer step, so the stepping passes to the tick when the
// warning becomes live and comes back when it clears. Two steppers at once would run the animation
// too fast. Phase 6 wraps to 0.
void StepAnimationUnlessLive(ui::Window dialog) {
  const dryer_link::StatusSnapshot s = shell::State().link.status.Snapshot();
  if (Animated({s.Byte(dryer_link::kShutdownNodeId), s.Byte(dryer_link::kShutdownWarningId)})) {
    return;  // the tenth tick steps it
  }
  int& phase = shell::State().ticks.warning_animation_phase;
  phase = (phase + 1) % kAnimationPhases;
  ui::InvalidateRect(dialog, kAnimationRect, false);
}

// The Fan/Heaters share one set of files: node 5 is looked up as node 2, while any other node
// keeps its number.
int FileNode(int node) {
  return common::IsFanHeaterNode(node) ? common::kFirstFanHeaterNode : node;
}

const ui::DialogTemplate& HelpTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kShutdownHelpTemplate;
    d.caption = u"Shutdown Help File - 34";
    d.width = 351;
    d.height = 229;
    d.items = {
        {ui::kListBoxClass, u"", kHelpList, 5, 112, 341, 88, ui::kStyleVisible},
        {ui::kButtonClass, u"CLOSE", kHelpClose, 145, 205, 60, 20, ui::kStyleVisible},
    };
    return d;
  }();
  return t;
}

// A text that cannot be read leaves one line saying so instead of an empty list.
void FillHelpList(ui::Window dialog, const HelpState& state) {
  const ui::Window list = ui::GetControl(dialog, kHelpList);
  ui::ListClear(list);
  const auto lines = ReadWarningHelpLines(HelpTextPath(state.shown));
  if (!lines) {
    ui::ListAdd(list, kNoHelpText);
    return;
  }
  for (const std::u16string& line : *lines) ui::ListAdd(list, line);
}

void PaintHelp(ui::Window dialog, HelpState& state, draw::Canvas& c) {
  if (!state.picture_failed) {
    // The picture is read again at each paint, which is how a new phase reaches the screen after
    // the timer's invalidation.
    const std::string path =
        HelpPicturePath(state.shown, shell::State().ticks.warning_animation_phase);
    const auto bytes = platform::ProgramFs().ReadWholeFile(path);
    std::optional<draw::Surface> picture;
    if (bytes) picture = draw::DecodeBmp(*bytes);
    if (picture) {
      c.Blit(kPictureAt, *picture);
    } else {
      state.picture_failed = true;
      if (!state.question_posted) {
        state.question_posted = true;
        ui::PostCommand(dialog, kAskPictureRetry);
      }
    }
  }
  if (!state.text_loaded) {
    // Set before the fill, so a paint arriving meanwhile does not fill the list a second time.
    state.text_loaded = true;
    FillHelpList(dialog, state);
  }
}

// The posted flag is cleared first so that a retry which fails can ask again. Until Retry is
// chosen `picture_failed` stays set, and paints behind the message box leave the picture alone.
// Any other answer closes the dialog with the same result as CLOSE.
void AskPictureRetry(ui::Window dialog, HelpState& state) {
  state.question_posted = false;
  const int answer =
      ui::MessageBox(dialog, lang::GetText(467), lang::GetText(468),
                     {ui::MessageBoxButtons::kRetryCancel, ui::MessageBoxIcon::kInformation});
  if (answer == ui::kIdRetry) {
    state.picture_failed = false;
    ui::InvalidateWindow(dialog, true);
  } else {
    ui::EndDialog(dialog, kHelpClose);
  }
}

}  // namespace

std::string HelpPicturePath(HelpPair shown, int animation_phase) {
  if (Animated(shown)) {
    // Phases 4 to 6 become 3; the clamp also keeps the index inside the four pictures.
    const int picture = std::clamp(animation_phase, 0, 3);
    return std::string(kCommonPictures[picture]);
  }
  return WarningPicturePath(FileNode(shown.node), shown.warning);
}

std::string HelpTextPath(HelpPair shown) {
  return WarningTextPath(FileNode(shown.node), shown.warning);
}

// Walks the bytes in pairs and moves a line into the list when its LF is met. An unreadable file
// gives nothing, which differs from a readable one without lines.
std::optional<std::vector<std::u16string>> ReadWarningHelpLines(std::string_view panel_path) {
  const auto bytes = platform::ProgramFs().ReadWholeFile(panel_path, kHelpTextMaxBytes);
  if (!bytes) return std::nullopt;
  std::vector<std::u16string> lines;
  std::u16string line;
  bool line_ended = false;  // a CR was met: the rest up to LF is dropped
  // Starts behind the mark; the bound ignores an odd last byte.
  for (std::size_t i = 2; i + 1 < bytes->size(); i += 2) {
    // Low byte first: 0x41 followed by 0x01 gives 0x0141.
    const char16_t u = static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
    if (u == u'\n') {
      lines.push_back(std::move(line));
      line.clear();
      line_ended = false;
    } else if (u == u'\r') {
      line_ended = true;
    } else if (!line_ended) {
      if (u == u'\t') {
        line += u"    ";
      } else {
        line += u;
      }
      // Cut after appending, since a TAB adds four characters at once: 998 + 4 = 1002 goes back to
      // 999.
      if (line.size() > kHelpLineChars) line.resize(kHelpLineChars);
    }
  }
  return lines;
}

int OpenShutdownHelp(ui::Window owner, HelpPair shown) {
  auto state = std::make_shared<HelpState>();
  state->shown = shown;
  return ui::DialogBox(HelpTemplate(), owner, [state](ui::Window dialog, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        ui::SetWindowText(dialog, lang::GetText(459));
        ui::SetItemText(dialog, kHelpClose, lang::GetText(145));
        ui::CenterWindow(dialog, ui::GetOwner(dialog));
        // Only the animated pair needs the timer; other pictures do not change with the phase.
        if (Animated(state->shown)) ui::SetTimer(dialog, kAnimationTimer, kAnimationStepMs);
        return true;
      case ui::MessageId::kTimer:
        if (m.param1 == kAnimationTimer) StepAnimationUnlessLive(dialog);
        return true;
      case ui::MessageId::kPaint:
        if (m.canvas) PaintHelp(dialog, *state, *m.canvas);
        return true;
      case ui::MessageId::kCommand:
        if (m.param1 == kHelpClose) ui::EndDialog(dialog, kHelpClose);
        if (m.param1 == kAskPictureRetry) AskPictureRetry(dialog, *state);
        return true;
      default:
        return false;
    }
  });
}

int OpenLiveShutdownHelp(ui::Window owner) {
  // Both bytes come from one snapshot, so node and warning belong to the same state of the status
  // copy.
  const dryer_link::StatusSnapshot s = shell::State().link.status.Snapshot();
  return OpenShutdownHelp(
      owner, {s.Byte(dryer_link::kShutdownNodeId), s.Byte(dryer_link::kShutdownWarningId)});
}

int ServeShutdownHelp(const shell::DialogRequest& request) {
  return OpenLiveShutdownHelp(request.owner);
}

}  // namespace warnings
