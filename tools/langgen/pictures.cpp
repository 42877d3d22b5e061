#include "langgen/pictures.h"

#include <algorithm>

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

void PaintFace(draw::Canvas& canvas, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const int t = height > 1 ? y * 255 / (height - 1) : 0;
    const draw::Color c = draw::Rgb(kFaceTop.r + (kFaceBottom.r - kFaceTop.r) * t / 255,
                                    kFaceTop.g + (kFaceBottom.g - kFaceTop.g) * t / 255,
                                    kFaceTop.b + (kFaceBottom.b - kFaceTop.b) * t / 255);
    canvas.FillRect({0, y, width, y + 1}, c);
  }
  // A raised key: light rim top and left, dark rim bottom and right.
  canvas.FillRect({0, 0, width, 2}, kRimLight);
  canvas.FillRect({0, 0, 2, height}, kRimLight);
  canvas.FillRect({0, height - 2, width, height}, kRimDark);
  canvas.FillRect({width - 2, 0, width, height}, kRimDark);
}

void FillTriangle(draw::Canvas& canvas, int cx, int top, int size, draw::Color c) {
  for (int dy = 0; dy < size; ++dy) {
    const int half = dy * 55 / 96;  // an equilateral-looking sign
    canvas.FillRect({cx - half, top + dy, cx + half + 1, top + dy + 1}, c);
  }
}

void PaintWarningSign(draw::Canvas& canvas, int cx, int top, int size) {
  FillTriangle(canvas, cx, top, size, draw::Rgb(200, 0, 0));
  FillTriangle(canvas, cx, top + size / 6, size * 2 / 3, draw::Rgb(255, 220, 0));
  const draw::Font mark("Tahoma", size / 2, 900);
  draw::DrawText(
      canvas, mark, u"!", {cx - size / 2, top + size / 4, cx + size / 2, top + size * 5 / 6},
      draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine, {draw::Rgb(0, 0, 0)});
}

}  // namespace

std::optional<draw::Surface> RenderButtonPicture(int width, int height,
                                                 const std::vector<std::u16string>& lines,
                                                 std::string* error) {
  if (width < 10 || height < 10 || lines.empty()) {
    if (error) *error = "no label or a size too small";
    return std::nullopt;
  }
  draw::Surface surface(width, height);
  draw::Canvas canvas(surface);
  PaintFace(canvas, width, height);
  const int rows = static_cast<int>(lines.size());
  const int usable_w = width - 10;
  const int usable_h = height - 6;
  // Big enough to read at arm's length, never so big that one word shouts.
  int size = std::min(usable_h / rows, 24);
  for (; size >= 9; --size) {
    const draw::Font font("Tahoma", size, 700);
    bool fits = rows * font.Height() <= usable_h;
    for (const std::u16string& line : lines) {
      fits = fits && draw::MeasureText(font, line).width <= usable_w;
    }
    if (fits) break;
  }
  if (size < 9) {
    if (error) *error = "label does not fit the button";
    return std::nullopt;
  }
  const draw::Font font("Tahoma", size, 700);
  const int block = rows * font.Height();
  int y = (height - block) / 2;
  for (const std::u16string& line : lines) {
    draw::DrawText(canvas, font, line, {3, y, width - 3, y + font.Height()},
                   draw::kTextCenter | draw::kTextSingleLine | draw::kTextNoClip, {kLabel});
    y += font.Height();
  }
  return surface;
}

draw::Surface RenderWarningPicture(const std::u16string& node_title,
                                   const std::u16string& warning_text) {
  const int w = kWarningPictureWidth;
  const int h = kWarningPictureHeight;
  draw::Surface surface(w, h, draw::Rgb(240, 240, 232));
  draw::Canvas canvas(surface);
  canvas.Rectangle({0, 0, w, h}, {draw::Rgb(120, 0, 0), 3}, draw::kNoBrush);
  PaintWarningSign(canvas, 80, 30, 120);
  const draw::Font title_font("Tahoma", 20, 700);
  draw::DrawText(canvas, title_font, node_title, {160, 20, w - 15, 50},
                 draw::kTextLeft | draw::kTextSingleLine, {draw::Rgb(120, 0, 0)});
  canvas.FillRect({160, 52, w - 15, 54}, draw::Rgb(200, 0, 0));
  const draw::Font text_font("Tahoma", 18, 600);
  draw::DrawText(canvas, text_font, warning_text, {160, 64, w - 15, h - 40},
                 draw::kTextLeft | draw::kTextWordBreak, {draw::Rgb(0, 0, 0)});
  const draw::Font note_font("Tahoma", 14, 400);
  draw::DrawText(canvas, note_font, u"The steps to take are listed below.",
                 {160, h - 34, w - 15, h - 12}, draw::kTextLeft | draw::kTextSingleLine,
                 {draw::Rgb(60, 60, 60)});
  return surface;
}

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
    const draw::Rect box = draw::Rect::FromSize(140 + k * 62, 50, 52, 40);
    const draw::Color fill = k == step  ? draw::Rgb(200, 0, 0)
                             : k < step ? draw::Rgb(0, 130, 0)
                                        : draw::Rgb(170, 170, 170);
    canvas.Rectangle(box, {draw::Rgb(40, 40, 40), 2}, {fill});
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

}  // namespace langgen
