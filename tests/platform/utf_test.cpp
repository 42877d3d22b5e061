/*
 * Checks the conversions between UTF-8 and UTF-16 with tables of valid and broken input, then with
 * a round trip over a sample of all planes. Broken input still yields text, with U+FFFD in place
 * of what could not be decoded, and the valid flag reports that a replacement took place.
 */
#include "platform/utf.h"

#include <string>

#include "gtest/gtest.h"

namespace platform {
namespace {

constexpr char16_t kMark = 0xFFFD;

struct Utf8Case {
  const char* what;
  std::string utf8;
  std::u16string utf16;
  bool valid;
};

// A sequence cut short counts as one piece, so E2 82 before z gives one mark. A byte that cannot
// continue the sequence starts a new piece: after E0 the byte 80 is not allowed, so E0 80 AF gives
// three marks.
TEST(UtfTest, Utf8ToUtf16ReplacesEachMalformedPieceWithOneMark) {
  const Utf8Case cases[] = {
      {"ascii", "Grain 12", u"Grain 12", true},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"é€\U0001F600", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
      {"lone continuation byte", "a\x80z", {u'a', kMark, u'z'}, false},
      {"truncated at the end", "a\xE2\x82", {u'a', kMark}, false},
      {"truncated before ascii", "\xE2\x82z", {kMark, u'z'}, false},
      {"overlong slash", "\xC0\xAF", {kMark, kMark}, false},
      {"overlong three bytes", "\xE0\x80\xAF", {kMark, kMark, kMark}, false},
      {"encoded surrogate", "\xED\xA0\x80", {kMark, kMark, kMark}, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {kMark, kMark, kMark, kMark}, false},
      {"invalid lead bytes", "\xF8\xFF", {kMark, kMark}, false},
      {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
  };
  for (const Utf8Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that never sets the flag fails the
    // check.
    bool valid = !c.valid;
    EXPECT_EQ(Utf8ToUtf16(c.utf8, &valid), c.utf16) << c.what;
    EXPECT_EQ(valid, c.valid) << c.what;
  }
}

// D83D DE00 is a pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. Two halves in the wrong order do
// not combine and give a mark each.
TEST(UtfTest, Utf16SurrogatePairsDecodeAndLoneOnesBecomeMarks) {
  struct Case {
    const char* what;
    std::u16string utf16;
    std::u32string code_points;
    std::string utf8;
    bool valid;
  };
  // Some literals are split before the b because it is a hex digit and would otherwise be read as
  // part of the escape.
  const Case cases[] = {
      {"pair",
       u"a\U0001F600b",
       {U'a', 0x1F600, U'b'},
       "a\xF0\x9F\x98\x80"
       "b",
       true},
      {"lone high",
       {u'a', 0xD83D, u'b'},
       {U'a', 0xFFFD, U'b'},
       "a\xEF\xBF\xBD"
       "b",
       false},
      {"lone low", {0xDE00}, {0xFFFD}, "\xEF\xBF\xBD", false},
      {"high at the end", {u'x', 0xD800}, {U'x', 0xFFFD}, "x\xEF\xBF\xBD", false},
      {"low before high", {0xDC00, 0xD800}, {0xFFFD, 0xFFFD}, "\xEF\xBF\xBD\xEF\xBF\xBD", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf16(c.utf16), c.code_points) << c.what;
    bool valid = !c.valid;
    EXPECT_EQ(Utf16ToUtf8(c.utf16, &valid), c.utf8) << c.what;
    EXPECT_EQ(valid, c.valid) << c.what;
  }
}

TEST(UtfTest, ValidTextRoundTripsAcrossEveryPlane) {
  std::u16string all;
  // Takes every code point with a one or two byte form, then every 97th. Surrogates are skipped
  // because they are not characters and could not survive the trip.
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97)) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    AppendUtf16(all, c);
  }
  // The edges the stride may step over: the last single unit, the first pair and the last code
  // point.
  AppendUtf16(all, 0xFFFF);
  AppendUtf16(all, 0x10000);
  AppendUtf16(all, 0x10FFFF);
  bool valid = false;
  const std::string utf8 = Utf16ToUtf8(all, &valid);
  ASSERT_TRUE(valid);
  EXPECT_EQ(Utf8ToUtf16(utf8, &valid), all);
  EXPECT_TRUE(valid);
  // A repaired text is valid and stays as it is.
  const std::u16string repaired = Utf8ToUtf16("\xE2\x82z\xF0\x9F");
  // The text is now mark, z, mark. U+FFFD is an ordinary character when encoded again, so a second
  // pass finds nothing to replace.
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(repaired), &valid), repaired);
  EXPECT_TRUE(valid);
}

}  // namespace
}  // namespace platform
