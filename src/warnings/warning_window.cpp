/*
 * Paints the warning window and runs its help button. Each paint takes one status snapshot, then
 * picks a scene: the lost connection while no good frame is counted, otherwise the shutdown if one
 * is to be shown, otherwise plain background. Blink bits kept in the shell state time the flashing
 * headline and the moving dash, so both change only when the window repaints. The help picture is
 * loaded on creation and freed on destruction, so the window data must outlive the window.
 */
#include "warnings/warning_window.h"

#include <cstdio>
#include <string>

#include "common/node_numbers.h"
#include "lang/string_table.h"
#include "link/status_frame.h"
#include "look/palette.h"
#include "look/picture_button.h"
#include "look/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"
#include "shell/warning_window_frame.h"
#include "warnings/builtin_pictures.h"
#include "warnings/shutdown_help.h"
#include "warnings/warning_tables.h"

namespace warnings {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr std::uint8_t kRunFlagGrainLimit = 1u << 4;  // grain temperature shutdown
constexpr std::uint8_t kRunFlagMcTimer = 1u << 1;     // moisture control timer running
constexpr int kLastDashPosition = 13;
constexpr std::size_t kOneLineChars = 60;
// A warning text can have 149 characters, but a split one is cut to its first 99, and the rest is
// not shown in this window.
constexpr std::size_t kSplitMaxChars = 99;
constexpr int kFlameWarning = 5;  // a Fan/Heater's flame failure

constexpr draw::Color kNoteBlue{0, 0, 200};
constexpr draw::Color kNoteRed{175, 0, 0};

// For ASCII only: where char is signed, a byte above 127 would widen to a wrong unit, which is why
// the degree sign in PaintWarningScene goes through unsigned char instead.
std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

void Write(draw::Canvas& c, int height, int weight, std::u16string_view text, draw::Rect box,
           draw::Color color) {
  look::WriteLine(c, look::Tahoma(height, weight), text, box, color, draw::kTextCenter);
}

void DrawPicture(draw::Canvas& c, int number, draw::Point at) {
  if (const auto picture = ui::ResourcePicture(number)) c.Blit(at, *picture);
}

void DrawHeadline(draw::Canvas& c, const f::StatusSnapshot& s) {
  const std::uint8_t run = s.Byte(f::kRunFlags);
  const bool grain = (run & kRunFlagGrainLimit) != 0;
  const bool mc_timer = (run & kRunFlagMcTimer) != 0;
  const draw::Color color = grain || mc_timer ? look::kBlue : look::kRed;
  // The grain headline is smaller, and its box ends at 25, to leave room for the temperature line
  // that PaintWarningScene puts at 28 to 50. With both flags set, grain wins and the timer is left
  // out of the headline.
  const int height = grain ? 30 : 40;
  if (grain) {
    Write(c, height, 900, lang::GetText(339), {50, 0, 575, 25}, color);
  } else if (mc_timer) {
    char timer[16];
    std::snprintf(timer, sizeof timer, ": %d:%02d", s.Minutes(f::kMcTimer), s.Seconds(f::kMcTimer));
    Write(c, height, 900, lang::GetText(462) + Ascii(timer), {50, 5, 575, 45}, color);
  } else {
    Write(c, height, 900, lang::GetText(330), {50, 0, 575, 50}, color);
  }
}

int GrainTemperature(const f::StatusSnapshot& s) {
  const f::Field* sources[] = {&f::kTempReading0, &f::kTempReading1, &f::kTempReading2};
  const int source = s.Byte(f::kTempSource);
  // An unknown source reads as 0 degrees instead of indexing past the three fields.
  if (source < 0 || source > 2) return 0;
  const int at = sources[source]->At(0);
  // Low byte first: 0x2C followed by 0x01 gives 44 + 256 = 300.
  return s.Byte(at) | (s.Byte(at + 1) << 8);  // taken as unsigned
}

void PaintWarningScene(draw::Canvas& c, const f::StatusSnapshot& s) {
  const int node = s.Byte(f::kShutdownNodeId);
  const int warning = s.Byte(f::kShutdownWarningId);
  const std::uint8_t run = s.Byte(f::kRunFlags);
  const bool grain = (run & kRunFlagGrainLimit) != 0;

  const draw::Pen red{look::kRed, 2};
  c.Line({25, 50}, {575, 50}, red);
  c.Line({25, 100}, {575, 100}, red);

  const std::u16string text = GetWarningText(node, warning);
  if (text.size() > kOneLineChars) {
    const SplitText split = SplitWarningText(text, kSplitMaxChars);
    Write(c, 14, 300, split.first, {0, 60, 600, 80}, look::kWhite);
    Write(c, 14, 300, split.second, {0, 80, 600, 105}, look::kWhite);
  } else {
    Write(c, 14, 300, text, {0, 65, 600, 80}, look::kWhite);
  }

  // The headline is left out in the off phase, and the fill at the start of Paint wipes the one
  // drawn before. The grain temperature stays outside this test and so does not blink.
  if ((shell::State().ticks.blink_bits & shell::kBlinkOn) != 0) DrawHeadline(c, s);

  if (grain) {
    char line[48];
    // The space after \xB0 is needed: a hex escape takes in every hex digit that follows, so
    // without it the F would become part of the escape.
    std::snprintf(line, sizeof line, "GRAIN TEMPERATURE: %d \xB0 F", GrainTemperature(s));
    // The degree sign is the Latin-1 byte 176, widened as it stands.
    std::u16string wide;
    for (const char ch : std::string(line))
      wide += static_cast<char16_t>(static_cast<unsigned char>(ch));
    Write(c, 20, 500, wide, {50, 28, 575, 50}, look::kNavy);
  }

  Write(c, 16, 900, lang::GetText(331), {25, 200, 575, 225}, look::kGreen);
  // The warning number alone is not enough, as each node has its own table: warning 5 of any other
  // node gets no flame notes.
  if (warning == kFlameWarning && common::IsFanHeaterNode(node)) {
    if (!grain) {
      Write(c, 16, 900, lang::GetText(332), {25, 220, 575, 250}, kNoteBlue);
      Write(c, 16, 900, lang::GetText(333), {25, 250, 575, 270}, kNoteRed);
      Write(c, 16, 900, lang::GetText(334), {25, 270, 575, 290}, kNoteRed);
    } else {
      Write(c, 16, 900, lang::GetText(335), {25, 220, 575, 250}, kNoteRed);
      Write(c, 16, 900, lang::GetText(336), {25, 270, 575, 290}, kNoteRed);
    }
  }
  if ((run & kRunFlagMcTimer) != 0) {
    Write(c, 16, 900, lang::GetText(337), {25, 220, 575, 250}, kNoteBlue);
  }
}

void PaintConnectionLost(draw::Canvas& c, Dash& dash) {
  look::WriteLine(c, look::Tahoma(24, 700), lang::GetText(338), {5, 5, 325, 50}, look::kDarkBlue);
  c.Line({105, 70}, {255, 70}, {{0, 125, 0}, 10});
  c.Line({105, 65}, {255, 65}, {{20, 50, 20}, 1});
  c.Line({105, 75}, {255, 75}, {{20, 50, 20}, 1});
  // The step bit is a one-shot request: clearing it here moves the dash once per setting of the
  // bit, however often the window repaints meanwhile.
  std::uint8_t& bits = shell::State().ticks.blink_bits;
  if ((bits & shell::kBlinkStep) != 0) {
    bits = static_cast<std::uint8_t>(bits & ~shell::kBlinkStep);
    dash.Step();
  }
  // Ten pixels a step: position 0 spans 105 to 120 and position 13 spans 235 to 250, still short
  // of the cable's end at 255.
  const int x = 105 + 10 * dash.position;
  c.Line({x, 70}, {x + 15, 70}, {look::kDarkBlue, 6});
}

void Paint(ui::Window window, WarningWindowData& data, draw::Canvas& c) {
  shell::ShellState& state = shell::State();
  ui::SetWindowText(window, lang::GetText(kWarningCaption));
  c.FillRect(c.Clip(), look::kDarkGrey);
  // Node, warning and run flags all come from this one copy, so a frame arriving during the paint
  // cannot mix two states on screen.
  const f::StatusSnapshot s = state.link.status.Snapshot();
  // Tested before the shutdown, so a shutdown left in the last status is not painted while the
  // link is down.
  if (state.link.good_frame_counter.load() == 0) {
    // The link answers this with one resync message, then at most one more
    // every ten cycles while the window keeps asking.
    state.link.resync_request.store(1);
    // The pictures go under the scene: the socket reaches into the line
    // of the headline, which must stay readable.
    DrawPicture(c, kUnpluggedCablePicture, {30, 40});
    DrawPicture(c, kEmptySocketPicture, {250, 20});
    PaintConnectionLost(c, data.dash);
    ui::SetWindowText(window, shell::kConnectionLostCaption);
  } else if (shell::ShutdownShown(s)) {
    DrawPicture(c, kShutdownSignPicture, {20, 1});
    PaintWarningScene(c, s);
  }
}

void CreateHelpButton(ui::Window window, WarningWindowData& data) {
  // Must come before the first paint, as DrawPicture silently skips a number that has no picture.
  RegisterBuiltInPictures();
  data.help_picture.Load();
  ui::CreateParams p;
  p.class_name = std::string(ui::kButtonClass);
  p.text = u"WARNING_HELP";
  p.rect = draw::Rect::FromSize(195, 125, 200, 50);
  p.style = std::uint32_t{ui::kStyleVisible} | ui::kButtonOwnerDraw;
  p.parent = window;
  p.id = kWarningHelpButton;
  ui::CreateWindow(p);
}

}  // namespace

// At an end a step only flips the direction: 12, 13, 13, 12. A full round trip therefore takes 28
// steps, 13 each way and one turn at each end.
void Dash::Step() {
  if (rightward) {
    if (position < kLastDashPosition) {
      ++position;
    } else {
      rightward = false;
    }
  } else if (position > 0) {
    --position;
  } else {
    rightward = true;
  }
}

void RegisterBuiltInPictures() {
  ui::RegisterResourcePicture(kUnpluggedCablePicture,
                              BuiltInPictureBmp(BuiltInPicture::kUnpluggedCable));
  ui::RegisterResourcePicture(kEmptySocketPicture, BuiltInPictureBmp(BuiltInPicture::kEmptySocket));
  ui::RegisterResourcePicture(kShutdownSignPicture,
                              BuiltInPictureBmp(BuiltInPicture::kShutdownSign));
}

ui::LResult WarningWindowProc(ui::Window window, WarningWindowData& data, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      CreateHelpButton(window, data);
      return 0;
    case ui::MessageId::kDestroy:
      data.help_picture.Free();
      return 0;
    case ui::MessageId::kEraseBackground:
      return 1;  // the paint covers the whole client area
    case ui::MessageId::kPaint:
      if (m.canvas) Paint(window, data, *m.canvas);
      return 0;
    case ui::MessageId::kDrawItem:
      if (m.draw_item && m.draw_item->control_id == kWarningHelpButton) {
        look::DrawPictureButton(*m.draw_item, data.help_picture.Picture());
      }
      return 1;
    case ui::MessageId::kCommand:
      if (m.param1 == kWarningHelpButton) OpenLiveShutdownHelp(window);
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

}  // namespace warnings
