/*
 * Paints pictures in code with the draw layer: labelled keys, warning help pictures, animation
 * steps, cable and socket parts and the start menu's artwork. For keys, FamilyLabelSize first
 * finds one text size for a whole family, and RenderButtonPicture then paints each label at that
 * size; both take their line breaks from LabelLines, so what was measured is what gets painted.
 * For help pictures, WarningPictureOverflow should be asked before RenderWarningPicture, which
 * paints without checking. Each renderer makes its own surface and returns it, and the functions
 * share only constants and small helpers.
 */
#include "langgen/pictures.h"

#include <algorithm>
#include <string>

#include "platform/draw/canvas.h"
#include "platform/draw/text.h"

namespace langgen {
namespace {

namespace draw = platform::draw;

constexpr draw::Color kFaceTop = draw::Rgb(30, 70, 150);
constexpr draw::Color kFaceBottom = draw::Rgb(10, 35, 95);
constexpr draw::Color kRimLight = draw::Rgb(190, 205, 235);
constexpr draw::Color kRimDark = draw::Rgb(5, 15, 45);
constexpr draw::Color kLabel = draw::Rgb(255, 255, 255);

// Fills the face row by row with a blend from kFaceTop to kFaceBottom, then lays the rims over it.
void PaintFace(draw::Canvas& canvas, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // t runs from 0 in the top row to 255 in the bottom row. At height 36, row 17 gives 123 and a
    // red of 30 - 9 = 21. A single row would divide by zero, hence the test.
    const int t = height > 1 ? y * 255 / (height - 1) : 0;
    const draw::Color c = draw::Rgb(kFaceTop.r + (kFaceBottom.r - kFaceTop.r) * t / 255,
                                    kFaceTop.g + (kFaceBottom.g - kFaceTop.g) * t / 255,
                                    kFaceTop.b + (kFaceBottom.b - kFaceTop.b) * t / 255);
    canvas.FillRect({0, y, width, y + 1}, c);
  }
  // A raised key: light rim top and left, dark rim bottom and right.
  canvas.FillRect({0, 0, width, 2}, kRimLight);
  canvas.FillRect({0, 0, 2, height}, kRimLight);
  // The dark rims are painted after the light ones and so take the top right and bottom left
  // corners.
  canvas.FillRect({0, height - 2, width, height}, kRimDark);
  canvas.FillRect({width - 2, 0, width, height}, kRimDark);
}

// Paints a triangle with its tip at (cx, top), one row at a time. At size 120 the last row has a
// half width of 119 * 55 / 96 = 68, so it is 137 pixels wide.
void FillTriangle(draw::Canvas& canvas, int cx, int top, int size, draw::Color c) {
  for (int dy = 0; dy < size; ++dy) {
    const int half = dy * 55 / 96;  // an equilateral-looking sign
    // The extra pixel keeps each row symmetrical about cx and makes the tip one pixel wide instead
    // of empty.
    canvas.FillRect({cx - half, top + dy, cx + half + 1, top + dy + 1}, c);
  }
}

// A yellow triangle inside a red one leaves the red border. At size 120 the yellow starts 20 rows
// down and is 80 high, which leaves 20 red rows at the bottom.
void PaintWarningSign(draw::Canvas& canvas, int cx, int top, int size) {
  FillTriangle(canvas, cx, top, size, draw::Rgb(200, 0, 0));
  FillTriangle(canvas, cx, top + size / 6, size * 2 / 3, draw::Rgb(255, 220, 0));
  const draw::Font mark("Tahoma", size / 2, 900);
  // The mark's box begins a quarter of the way down, because the triangle is too narrow for it
  // near the tip.
  draw::DrawText(
      canvas, mark, u"!", {cx - size / 2, top + size / 4, cx + size / 2, top + size * 5 / 6},
      draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine, {draw::Rgb(0, 0, 0)});
}

}  // namespace

namespace {

// The label stays clear of the key's rim.
constexpr int kLabelMarginX = 5;
// Both margins count twice, so a key of 110 by 36 leaves 100 by 30 for its label.
constexpr int kLabelMarginY = 3;
// Big enough to read at arm's length, never so big that one word shouts.
constexpr int kLargestLabelSize = 24;
// Measuring and painting must use the same weight, or a label that fitted could come out wider.
constexpr int kLabelWeight = 700;

// Puts one space between the parts, and none before the first text.
std::u16string Joined(const std::vector<std::u16string>& lines) {
  std::u16string out;
  for (const std::u16string& line : lines) out += (out.empty() ? u"" : u" ") + line;
  return out;
}

// Tests the height of all lines together, then the width of each. An empty list has no width to
// fail on, which is why FamilyLabelSize tests for it separately.
bool Fits(const ButtonLabel& label, const std::vector<std::u16string>& lines, int size) {
  const draw::Font font("Tahoma", size, kLabelWeight);
  if (static_cast<int>(lines.size()) * font.Height() > label.height - 2 * kLabelMarginY) {
    return false;
  }
  for (const std::u16string& line : lines) {
    if (draw::MeasureText(font, line).width > label.width - 2 * kLabelMarginX) return false;
  }
  return true;
}

}  // namespace

// Prefers the whole label on one line and falls back to the given breaks. The answer depends on
// the size: a label may be one line at a small size and two at a larger one. The fallback is not
// checked here, so the caller must still test it with Fits.
std::vector<std::u16string> LabelLines(const ButtonLabel& label, int size) {
  if (label.lines.size() > 1) {
    std::vector<std::u16string> one{Joined(label.lines)};
    if (Fits(label, one, size)) return one;
  }
  return label.lines;
}

// Tries sizes downwards and returns the first at which every label fits, so the longest label sets
// the size for its whole family. One label without lines makes every size fail; a family with no
// members gets the largest size.
std::optional<int> FamilyLabelSize(const std::vector<ButtonLabel>& family, std::string* error) {
  for (int size = kLargestLabelSize; size >= kLeastLabelSize; --size) {
    bool fits = true;
    for (const ButtonLabel& label : family) {
      fits = fits && !label.lines.empty() && Fits(label, LabelLines(label, size), size);
    }
    if (fits) return size;
  }
  // The caller may pass null when it does not want the reason.
  if (error) {
    *error = "a label does not fit its button at " + std::to_string(kLeastLabelSize) + " pixels";
  }
  return std::nullopt;
}

// Expects a size that FamilyLabelSize accepted for this label; nothing is measured against the key
// again.
draw::Surface RenderButtonPicture(const ButtonLabel& label, int size) {
  draw::Surface surface(label.width, label.height);
  draw::Canvas canvas(surface);
  PaintFace(canvas, label.width, label.height);
  const draw::Font font("Tahoma", size, kLabelWeight);
  const std::vector<std::u16string> lines = LabelLines(label, size);
  const int block = static_cast<int>(lines.size()) * font.Height();
  // Centres the block of lines: two lines of 15 pixels on a key 36 high start at row 3.
  int y = (label.height - block) / 2;
  for (const std::u16string& line : lines) {
    // The box is inset by 3 pixels where Fits kept 5, so a fitted line has room to spare on both
    // sides.
    draw::DrawText(canvas, font, line, {3, y, label.width - 3, y + font.Height()},
                   draw::kTextCenter | draw::kTextSingleLine | draw::kTextNoClip, {kLabel});
    y += font.Height();
  }
  return surface;
}

// The boxes of the help picture's texts and their fonts, shared by the
// painting and the check that the words fit.
constexpr draw::Rect kTitleBox{160, 20, kWarningPictureWidth - 15, 50};
// Ends 40 pixels above the bottom edge, 6 above the top of the note box, so a full text does not
// touch the note.
constexpr draw::Rect kTextBox{160, 64, kWarningPictureWidth - 15, kWarningPictureHeight - 40};
constexpr draw::Rect kNoteBox{160, kWarningPictureHeight - 34, kWarningPictureWidth - 15,
                              kWarningPictureHeight - 12};
// RenderAnimationStep builds its own fonts with literal sizes, so a change here does not reach it.
draw::Font TitleFont() {
  return draw::Font("Tahoma", 20, 700);
}
draw::Font WarningTextFont() {
  return draw::Font("Tahoma", 18, 600);
}
draw::Font NoteFont() {
  return draw::Font("Tahoma", 14, 400);
}

// Returns the first problem found, or an empty string when everything fits. Title and note are
// single lines, so their width decides; the warning text wraps, so its height does.
std::string WarningPictureOverflow(const std::u16string& node_title,
                                   const std::u16string& warning_text, const std::u16string& note) {
  if (draw::MeasureText(TitleFont(), node_title).width > kTitleBox.Width()) {
    return "title too wide for the help picture";
  }
  // Wraps at the same width and with the same flag as the painter; otherwise the two could break
  // the lines differently.
  if (draw::MeasureTextBlock(WarningTextFont(), warning_text, kTextBox.Width(),
                             draw::kTextWordBreak)
          .height > kTextBox.Height()) {
    return "warning text too long for the help picture";
  }
  if (draw::MeasureText(NoteFont(), note).width > kNoteBox.Width()) {
    return "note too wide for the help picture";
  }
  return {};
}

draw::Surface RenderWarningPicture(const std::u16string& node_title,
                                   const std::u16string& warning_text, const std::u16string& note) {
  const int w = kWarningPictureWidth;
  const int h = kWarningPictureHeight;
  draw::Surface surface(w, h, draw::Rgb(240, 240, 232));
  draw::Canvas canvas(surface);
  canvas.Rectangle({0, 0, w, h}, {draw::Rgb(120, 0, 0), 3}, draw::kNoBrush);
  // At its widest the sign spans 80 - 68 to 80 + 68, columns 12 to 148, clear of the texts that
  // start at 160.
  PaintWarningSign(canvas, 80, 30, 120);
  draw::DrawText(canvas, TitleFont(), node_title, kTitleBox,
                 draw::kTextLeft | draw::kTextSingleLine, {draw::Rgb(120, 0, 0)});
  // A thin rule in the gap between the title box, which ends at row 50, and the text box, which
  // starts at 64.
  canvas.FillRect({160, 52, w - 15, 54}, draw::Rgb(200, 0, 0));
  draw::DrawText(canvas, WarningTextFont(), warning_text, kTextBox,
                 draw::kTextLeft | draw::kTextWordBreak, {draw::Rgb(0, 0, 0)});
  draw::DrawText(canvas, NoteFont(), note, kNoteBox, draw::kTextLeft | draw::kTextSingleLine,
                 {draw::Rgb(60, 60, 60)});
  return surface;
}

// step counts from 0 to 3. The instruction is wrapped into its box but not measured, so its length
// is up to the caller.
draw::Surface RenderAnimationStep(const std::u16string& title, const std::u16string& instruction,
                                  int step) {
  const int w = kWarningPictureWidth;
  const int h = kWarningPictureHeight;
  draw::Surface surface(w, h, draw::Rgb(240, 240, 232));
  draw::Canvas canvas(surface);
  canvas.Rectangle({0, 0, w, h}, {draw::Rgb(120, 0, 0), 3}, draw::kNoBrush);
  PaintWarningSign(canvas, 70, 20, 100);
  const draw::Font title_font("Tahoma", 20, 700);
  draw::DrawText(canvas, title_font, title, {140, 12, w - 10, 40},
                 draw::kTextLeft | draw::kTextSingleLine, {draw::Rgb(120, 0, 0)});
  // Four step boxes; the current one lit, the earlier ones ticked off.
  for (int k = 0; k < 4; ++k) {
    // The boxes start at columns 140, 202, 264 and 326, each 52 wide with 10 between them.
    const draw::Rect box = draw::Rect::FromSize(140 + k * 62, 50, 52, 40);
    // For step 2, boxes 0 and 1 are green, box 2 is red and box 3 is grey.
    const draw::Color fill = k == step  ? draw::Rgb(200, 0, 0)
                             : k < step ? draw::Rgb(0, 130, 0)
                                        : draw::Rgb(170, 170, 170);
    canvas.Rectangle(box, {draw::Rgb(40, 40, 40), 2}, {fill});
    // The second unit is the terminating zero that makes the array a string.
    const char16_t digit[2] = {static_cast<char16_t>(u'1' + k), 0};
    draw::DrawText(canvas, draw::Font("Tahoma", 24, 900), digit, box,
                   draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine,
                   {draw::Rgb(255, 255, 255)});
  }
  const draw::Font text_font("Tahoma", 18, 600);
  draw::DrawText(canvas, text_font, instruction, {140, 100, w - 10, h - 10},
                 draw::kTextLeft | draw::kTextWordBreak, {draw::Rgb(0, 0, 0)});
  return surface;
}

namespace {

// The ground colour shared by the cable, the socket and the shutdown sign.
constexpr draw::Color kWindowGrey = draw::Rgb(100, 100, 100);
constexpr draw::Color kCopper = draw::Rgb(230, 160, 40);
constexpr draw::Color kPlugBody = draw::Rgb(25, 25, 25);
constexpr draw::Color kPlugEdge = draw::Rgb(210, 210, 210);
constexpr draw::Color kCableGreen = draw::Rgb(0, 125, 0);
constexpr draw::Color kCableEdge = draw::Rgb(20, 50, 20);

}  // namespace

draw::Surface RenderUnpluggedCable() {
  draw::Surface surface(kPlugWidth, kPlugHeight, kWindowGrey);
  draw::Canvas c(surface);
  // The cable comes in from the left at the window's cable height and
  // ends in a plug whose pins point at the gap.
  c.FillRect({0, 25, 30, 35}, kCableGreen);
  c.FillRect({0, 24, 30, 25}, kCableEdge);
  c.FillRect({0, 35, 30, 36}, kCableEdge);
  // The body starts at column 28 and covers the last two columns of the cable, so no gap shows
  // between them.
  c.Rectangle({28, 10, 58, 50}, {kPlugEdge, 2}, {kPlugBody});
  c.FillRect({33, 16, 53, 19}, kPlugEdge);  // grip ridges
  c.FillRect({33, 41, 53, 44}, kPlugEdge);
  // The pins are 6 high and centred on rows 21 and 39, evenly about row 30, the middle of both
  // cable and plug.
  for (int pin : {18, 36}) {
    c.Rectangle({58, pin, 74, pin + 6}, {draw::Rgb(120, 70, 0)}, {kCopper});
  }
  return surface;
}

draw::Surface RenderEmptySocket() {
  draw::Surface surface(kSocketWidth, kSocketHeight, kWindowGrey);
  draw::Canvas c(surface);
  // A panel socket: a light face plate with two dark holes and a red
  // "no power" lamp, on a short stub of the cable's colour. The plate
  // keeps below the window's headline, which runs over the top rows.
  c.Rectangle({8, 18, 72, 92}, {draw::Rgb(40, 40, 40), 3}, {draw::Rgb(215, 215, 205)});
  c.FillCircle({48, 27}, 4, draw::Rgb(220, 0, 0));
  c.Rectangle({20, 34, 60, 74}, {draw::Rgb(60, 60, 60), 2}, {draw::Rgb(180, 180, 170)});
  for (int hole : {43, 57}) c.FillRect({28, hole, 44, hole + 6}, kPlugBody);
  // The stub ends where the face plate begins and is 10 rows thick, like the cable on the plug.
  c.FillRect({0, 45, 8, 55}, kCableGreen);
  c.FillRect({0, 44, 8, 45}, kCableEdge);
  c.FillRect({0, 55, 8, 56}, kCableEdge);
  const draw::Font mark("Tahoma", 14, 900);
  draw::DrawText(c, mark, u"X", {20, 75, 60, 90},
                 draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine,
                 {draw::Rgb(200, 0, 0)});
  return surface;
}

draw::Surface RenderShutdownSign() {
  draw::Surface surface(kSignWidth, kSignHeight, kWindowGrey);
  draw::Canvas c(surface);
  // From row 2 a sign of size 43 ends at row 45 and is 49 pixels wide at its base.
  PaintWarningSign(c, kSignWidth / 2, 2, 43);
  return surface;
}

}  // namespace langgen

namespace langgen {

// Treats the button as a family of one. If the label fits at no size it is still painted, at the
// least size, and may run into the margin.
draw::Surface RenderStartMenuButton(const std::u16string& label) {
  const ButtonLabel button{kStartMenuButtonWidth, kStartMenuButtonHeight, {label}};
  return RenderButtonPicture(button, FamilyLabelSize({button}, nullptr).value_or(kLeastLabelSize));
}

draw::Surface RenderStartMenuTitle() {
  draw::Surface surface(kStartMenuTitleWidth, kStartMenuTitleHeight);
  draw::Canvas canvas(surface);
  PaintFace(canvas, kStartMenuTitleWidth, kStartMenuTitleHeight);
  // A grain bin's outline beside the words, in the panel's yellow.
  const draw::Color grain = draw::Rgb(255, 210, 40);
  canvas.FillRect({14, 34, 54, 80}, grain);
  // The roof widens by one pixel on each side per row, from 5 pixels at row 16 to 39 at row 33,
  // just above the bin's body.
  for (int dy = 0; dy < 18; ++dy)
    canvas.FillRect({34 - dy - 2, 16 + dy, 34 + dy + 3, 17 + dy}, grain);
  // The door takes a colour of the key face, so it looks like an opening; it must be painted after
  // the body.
  canvas.FillRect({22, 50, 30, 80}, kFaceBottom);
  const draw::Font big("Tahoma", 30, 900);
  const draw::Font small("Tahoma", 16, 700);
  draw::DrawText(canvas, big, u"TELLAN", {64, 12, kStartMenuTitleWidth - 6, 48},
                 draw::kTextLeft | draw::kTextSingleLine, {kLabel});
  draw::DrawText(canvas, small, u"DRYER START MENU", {64, 52, kStartMenuTitleWidth - 6, 74},
                 draw::kTextLeft | draw::kTextSingleLine, {grain});
  return surface;
}

}  // namespace langgen
