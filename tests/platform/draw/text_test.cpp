#include "platform/draw/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/text_layout.h"

namespace platform::draw {
namespace {

constexpr Color kBack{0, 0, 0};
constexpr Color kInk{255, 255, 255};

// The smallest rectangle holding every pixel that differs from `back`.
Rect InkBounds(const Surface& s, Color back = kBack) {
  Rect r{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (s.At(x, y) == back) continue;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
  }
  return r.IsEmpty() ? Rect{} : r;
}

// The sum of ink over the surface: how much a text darkens the paper.
double InkCoverage(const Surface& s) {
  double sum = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) sum += s.At(x, y).r / 255.0;
  }
  return sum;
}

// The widest run of ink-free columns between the first and the last ink.
int WidestGap(const Surface& s) {
  const Rect ink = InkBounds(s);
  int widest = 0, run = 0;
  for (int x = ink.left; x < ink.right; ++x) {
    bool blank = true;
    for (int y = 0; y < s.Height() && blank; ++y) blank = s.At(x, y).r < 64;
    run = blank ? run + 1 : 0;
    widest = std::max(widest, run);
  }
  return widest;
}

Surface Render(const Font& font, std::u16string_view text) {
  Surface s(MeasureText(font, text).width + 2 * font.Height(), 2 * font.Height(), kBack);
  Canvas canvas(s);
  DrawTextAt(canvas, font, text, {font.Height() / 2, font.Height() / 2}, {kInk});
  return s;
}

TEST(FontTest, FontsAreFoundAndCellHeightIsTheRequestedHeight) {
  EXPECT_NE(MainFontFile(false).find("tahoma"), std::string_view::npos) << MainFontFile(false);
  EXPECT_NE(MainFontFile(true).find("tahoma"), std::string_view::npos) << MainFontFile(true);
  EXPECT_FALSE(FallbackFontFile(false).empty());
  for (int height : {9, 12, 16, 28, 40, 75}) {
    const Font font("Tahoma", height, 500);
    EXPECT_EQ(font.Height(), height);
    EXPECT_EQ(font.Ascent() + font.Descent(), height);
    EXPECT_GT(font.Ascent(), font.Descent());
    // Accented capitals and descenders stay inside the cell, give or take
    // a pixel of anti-aliasing.
    Surface s(200, 3 * height, kBack);
    Canvas canvas(s);
    DrawTextAt(canvas, font, u"\u00c9jgy", {0, height}, {kInk});
    const Rect ink = InkBounds(s);
    EXPECT_GE(ink.top, height - 1) << height;
    EXPECT_LE(ink.bottom, 2 * height + 1) << height;
    EXPECT_GE(ink.bottom, 2 * height - 1) << height;  // the descenders reach the bottom
  }
}

TEST(FontTest, WeightSixHundredAndAboveIsBold) {
  EXPECT_FALSE(Font("Tahoma", 16, 500).Bold());
  EXPECT_TRUE(Font("Tahoma", 16, 600).Bold());
  EXPECT_TRUE(Font("Tahoma", 16, 900).Bold());
  EXPECT_GT(MeasureText(Font("Tahoma", 16, 700), u"MOISTURE").width,
            MeasureText(Font("Tahoma", 16, 400), u"MOISTURE").width);
}

// Bold must darken the text, not only spread it: at the panel's sizes the
// same words in bold carry clearly more ink than in regular.
TEST(FontTest, BoldStrokesCarryMoreInkThanRegularOnes) {
  for (int height : {12, 14, 16, 20, 25, 40}) {
    const double regular = InkCoverage(Render(Font("Tahoma", height, 400), u"STARTUP Moisture"));
    const double bold = InkCoverage(Render(Font("Tahoma", height, 700), u"STARTUP Moisture"));
    EXPECT_GT(bold, 1.35 * regular) << height;
    // Bold stays in its cell: nothing reaches above it or far below.
    const Font font("Tahoma", height, 900);
    const Rect ink = InkBounds(Render(font, u"\u00c9jgy"));
    EXPECT_GE(ink.top, font.Height() / 2 - 1) << height;
    EXPECT_LE(ink.bottom, font.Height() / 2 + font.Height() + 1) << height;
  }
}

// Letters sit at their exact advances with the font's kerning: no gap opens
// after a slash or between an R and a T, kerned pairs close up, and a run
// of letters is as long as its exact advances, not as its rounded ones.
TEST(TextTest, LettersKeepTheFontsSpacing) {
  for (int height : {13, 16, 20}) {
    for (int weight : {400, 700}) {
      const Font font("Tahoma", height, weight);
      // Between two capitals H the gap is the font's side bearings; no pair
      // of letters in these labels stands further apart than that (a pixel
      // of leeway for where the letters fall on the grid).
      const int normal_gap = WidestGap(Render(font, u"HH"));
      for (std::u16string_view word : {u"STARTUP", u"M/C", u"FAN/HEATER", u"SETPOINT"}) {
        EXPECT_LE(WidestGap(Render(font, word)), normal_gap + 1)
            << std::string(word.begin(), word.end()) << " " << height << " " << weight;
      }
    }
  }
  const Font big("Tahoma", 40, 400);
  for (std::u16string_view pair : {u"To", u"LT", u"P."}) {
    EXPECT_LE(MeasureText(big, pair).width + 2,
              MeasureText(big, pair.substr(0, 1)).width + MeasureText(big, pair.substr(1)).width)
        << std::string(pair.begin(), pair.end());
  }
  // Ten letters in a row: with advances rounded letter by letter they would
  // measure exactly ten times one letter.
  const Font font("Tahoma", 16, 400);
  int shorter = 0;
  for (char16_t c = u'a'; c <= u'z'; ++c) {
    const int one = MeasureText(font, std::u16string(1, c)).width;
    const int ten = MeasureText(font, std::u16string(10, c)).width;
    // (a pixel more where the font spaces a letter from its twin)
    EXPECT_LE(ten, 10 * one + 1) << static_cast<char>(c);
    EXPECT_GE(ten, 10 * (one - 1)) << static_cast<char>(c);
    if (ten < 10 * one) ++shorter;
  }
  EXPECT_GE(shorter, 13);
}

struct AlignCase {
  std::string name;
  unsigned flags;
  // Expected ink position: horizontal 0 left, 1 centre, 2 right; vertical
  // 0 top, 1 centre, 2 bottom.
  int horizontal;
  int vertical;
};

TEST(TextTest, AlignsInTheBox) {
  const Font font("Tahoma", 16, 500);
  const Rect box{20, 10, 220, 70};
  const std::u16string text = u"HH";
  const int width = MeasureText(font, text).width;
  const std::vector<AlignCase> cases = {
      {"left top", kTextLeft | kTextTop, 0, 0},
      {"centre", kTextCenter | kTextSingleLine, 1, 0},
      {"right", kTextRight | kTextSingleLine, 2, 0},
      {"centre both ways", kTextCenter | kTextVCenter | kTextSingleLine, 1, 1},
      {"right bottom", kTextRight | kTextBottom | kTextSingleLine, 2, 2},
  };
  for (const AlignCase& tc : cases) {
    Surface s(240, 80, kBack);
    Canvas canvas(s);
    DrawText(canvas, font, text, box, tc.flags, {kInk});
    const Rect ink = InkBounds(s);
    ASSERT_FALSE(ink.IsEmpty()) << tc.name;
    // The line's cell starts at this x; the glyphs sit a pixel or two in.
    const int cell_left = tc.horizontal == 0   ? box.left
                          : tc.horizontal == 1 ? box.left + (box.Width() - width) / 2
                                               : box.right - width;
    EXPECT_GE(ink.left, cell_left) << tc.name;
    EXPECT_LE(ink.left, cell_left + 3) << tc.name;
    EXPECT_LE(ink.right, cell_left + width) << tc.name;
    const int cell_top = tc.vertical == 0   ? box.top
                         : tc.vertical == 1 ? box.top + (box.Height() - font.Height()) / 2
                                            : box.bottom - font.Height();
    EXPECT_GE(ink.top, cell_top) << tc.name;
    EXPECT_LE(ink.bottom, cell_top + font.Height()) << tc.name;
    // Capitals fill most of the ascent.
    EXPECT_LE(ink.top, cell_top + font.Height() / 3) << tc.name;
  }
}

// Opaque text paints only its own cells: labels get their bands from the
// spaces around the words, not from the box.
TEST(TextTest, OpaqueFillsOnlyTheTextsExtent) {
  const Font font("Tahoma", 20, 500);
  const Color band{255, 255, 0};
  const std::u16string label = u"   IN   ";
  const Size size = MeasureText(font, label);
  for (unsigned align : {kTextLeft, kTextCenter}) {
    Surface s(200, 60, kBack);
    Canvas canvas(s);
    const Rect box{0, 10, 200, 60};
    const int height =
        DrawText(canvas, font, label, box, align | kTextSingleLine, {{0, 0, 0}, true, band});
    EXPECT_EQ(height, font.Height());
    const int left = align == kTextCenter ? (200 - size.width) / 2 : 0;
    EXPECT_EQ(InkBounds(s), (Rect{left, 10, left + size.width, 10 + font.Height()}))
        << "align " << align;
    // The spaces are band, not ink.
    EXPECT_EQ(s.At(left + 1, 10 + font.Height() / 2), band);
    EXPECT_EQ(s.At(left + size.width - 1, 10 + font.Height() / 2), band);
  }

  // Transparent text leaves everything around its glyphs as it was.
  Surface s(200, 60, Color{1, 2, 3});
  Canvas canvas(s);
  DrawText(canvas, font, label, {0, 0, 200, 60}, kTextCenter, {kInk});
  EXPECT_EQ(s.At(100 - size.width / 2 + 1, 5), (Color{1, 2, 3}));
  EXPECT_EQ(s.At(100, 40), (Color{1, 2, 3}));
}

TEST(TextTest, ClipsToTheBoxUnlessToldNotTo) {
  const Font font("Tahoma", 28, 700);
  const std::u16string text = u"WIDE TEXT THAT OVERFLOWS";
  const Rect box{50, 20, 110, 35};
  {
    Surface s(400, 80, kBack);
    Canvas canvas(s);
    DrawText(canvas, font, text, box, kTextCenter | kTextVCenter | kTextSingleLine,
             {kInk, true, {0, 0, 255}});
    const Rect ink = InkBounds(s);
    EXPECT_EQ(ink, box);  // opaque band and glyphs cut at every edge
  }
  {
    Surface s(400, 80, kBack);
    Canvas canvas(s);
    DrawText(canvas, font, text, box, kTextLeft | kTextSingleLine | kTextNoClip, {kInk});
    const Rect ink = InkBounds(s);
    EXPECT_GT(ink.right, box.right + 100);
    EXPECT_GT(ink.bottom, box.bottom);
  }
}

TEST(TextTest, WordBreakWrapsBetweenWordsWithinTheWidth) {
  const Font font("Tahoma", 16, 500);
  const std::u16string words = u"grain dryer status";
  const int width = MeasureText(font, u"grain dryer").width - 1;
  const Size block = MeasureTextBlock(font, words, width, kTextWordBreak);
  EXPECT_EQ(block.height, 3 * font.Height());
  EXPECT_EQ(block.width, MeasureText(font, u"status").width);

  Surface s(300, 100, kBack);
  Canvas canvas(s);
  const int drawn = DrawText(canvas, font, words, {0, 0, width, 100}, kTextWordBreak, {kInk});
  EXPECT_EQ(drawn, 3 * font.Height());
  const Rect ink = InkBounds(s);
  EXPECT_LE(ink.right, width);
  EXPECT_GT(ink.bottom, 2 * font.Height());  // the third line has ink

  // Without the flag the same text is one line, clipped by the box.
  EXPECT_EQ(MeasureTextBlock(font, words, width, 0).height, font.Height());

  // A word wider than the box is broken between characters; no line is
  // wider than the box.
  const Size long_word = MeasureTextBlock(font, u"ABCDEFGHIJKLMNOP", 40, kTextWordBreak);
  EXPECT_GT(long_word.height, font.Height());
  EXPECT_LE(long_word.width, 40);
}

TEST(TextTest, LineBreaksAndTabs) {
  const Font font("Tahoma", 14, 500);
  // CR LF, LF and CR each end a line; a closing break adds no empty line.
  EXPECT_EQ(MeasureTextBlock(font, u"one\r\ntwo\nthree\rfour\r\n", 500, 0).height,
            4 * font.Height());
  EXPECT_EQ(MeasureTextBlock(font, u"one\r\ntwo", 500, kTextSingleLine).height, font.Height());
  EXPECT_EQ(MeasureText(font, u"one\r\ntwo").width, MeasureText(font, u"onetwo").width);
  // Tabs run to stops eight average characters apart.
  const int stop = 8 * font.AverageCharWidth();
  EXPECT_EQ(MeasureText(font, u"a\tb").width, stop + MeasureText(font, u"b").width);
  EXPECT_EQ(MeasureText(font, u"\t\tb").width, 2 * stop + MeasureText(font, u"b").width);
}

TEST(TextTest, DegreeSignAndInvisibleMarks) {
  const Font font("Tahoma", 16, 500);
  // "%d%cF" with 176 as the character gives the degree sign.
  const std::u16string with_degree = {u'1', u'8', u'0', char16_t{176}, u'F'};
  EXPECT_GT(MeasureText(font, with_degree).width, MeasureText(font, u"180F").width);
  Surface s(30, 20, kBack);
  Canvas canvas(s);
  DrawTextAt(canvas, font, std::u16string(1, char16_t{176}), {0, 0}, {kInk});
  const Rect ink = InkBounds(s);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_LT(ink.bottom, font.Ascent());  // a raised mark, not a box

  // A help file's byte-order mark stays in the text but shows nothing.
  EXPECT_EQ(MeasureText(font, u"\ufeffHELP").width, MeasureText(font, u"HELP").width);
}

TEST(FontTest, BoldNeverThinsAStrokeOfALetter) {
  // Each letter's last stroke (the right edge of its ink) carries at least
  // as much ink bold as regular: the bar of the capital YERU, wound the
  // wrong way in the face, once came out thinner bold.
  auto right_stroke_ink = [](const Font& font, char16_t c) {
    Surface s(60, 60, kBack);
    Canvas canvas(s);
    DrawTextAt(canvas, font, std::u16string(1, c), {8, 8}, {kInk});
    const Rect ink = InkBounds(s);
    int sum = 0;
    for (int y = ink.top; y < ink.bottom; ++y) {
      for (int x = ink.right - ink.Width() / 4; x < ink.right; ++x) sum += s.At(x, y).r;
    }
    return sum;
  };
  for (char16_t c : {u'\u042B', u'\u044B', u'H', u'\u0418'}) {
    EXPECT_GE(right_stroke_ink(Font("Tahoma", 32, 700), c),
              right_stroke_ink(Font("Tahoma", 32, 400), c))
        << static_cast<int>(c);
  }
}

TEST(TextTest, CharactersMissingFromTheMainFaceComeFromTheFallback) {
  const Font font("Tahoma", 24, 500);
  // U+2665 (heart) is not in the Tahoma-metric face; U+E000 is in neither
  // face and shows the missing-glyph box.
  auto render = [&](char16_t c) {
    Surface s(40, 40, kBack);
    Canvas canvas(s);
    DrawTextAt(canvas, font, std::u16string(1, c), {4, 4}, {kInk});
    return s;
  };
  const Surface heart = render(u'\u2665');
  const Surface missing = render(u'\ue000');
  EXPECT_FALSE(InkBounds(heart).IsEmpty());
  EXPECT_NE(heart, missing);
  // Cyrillic and Central European letters of the language files.
  for (char16_t c : {u'\u0416', u'\u0142', u'\u0151', u'\u021b'}) {
    EXPECT_NE(render(c), missing) << static_cast<int>(c);
  }
  // The same faces decide what MissingGlyphs reports: the fallback's heart
  // is drawn, the private-use character is not, line ends and the
  // byte-order mark draw nothing and are never reported, and a repeated
  // missing character is named once.
  EXPECT_EQ(MissingGlyphs(font, u"A\u0416\u2665\r\n\t\ufeff"), U"");
  EXPECT_EQ(MissingGlyphs(Font("Tahoma", 12, 700), u"x\ue000y\ue000\ue001"), U"\ue000\ue001");
}

}  // namespace
}  // namespace platform::draw
