// The one UTF-8 / UTF-16 codec of the panel. Texts live as UTF-16 (the
// language files, window texts), arrive and leave as UTF-8 (sources, the
// automation channel, files) and are drawn as code points.
//
// Malformed input never stops anything: each malformed piece becomes one
// U+FFFD (a lone surrogate; in UTF-8 the longest start of a sequence that
// could still have been valid, or else one byte), so a damaged text shows a
// mark where it is damaged. A caller that must refuse such input asks for
// `valid`.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Code points of UTF-16 text.
std::u32string DecodeUtf16(std::u16string_view text);

std::string Utf16ToUtf8(std::u16string_view text, bool* valid = nullptr);
std::u16string Utf8ToUtf16(std::string_view text, bool* valid = nullptr);

// One code point (at most U+10FFFF, no surrogate) appended.
void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);

}  // namespace platform
