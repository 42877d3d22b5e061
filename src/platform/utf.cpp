/*
 * Converts between UTF-16, UTF-8 and code points. Both directions out of UTF-16 share one loop
 * that joins surrogate pairs, while UTF-8 is decoded by its own byte-range checks; the two Append
 * functions do the encoding. Malformed input clears the validity result but conversion runs on to
 * the end of the text.
 */
#include "platform/utf.h"

namespace platform {
namespace {

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Calls `emit` with each code point of `text`, a lone surrogate replaced.
template <typename Emit>
bool ForEachCodePoint(std::u16string_view text, Emit emit) {
  bool valid = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t u = text[i];
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The
      // increment consumes the low half, so the loop does not meet it again as a lone surrogate.
      emit(0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      valid = false;
      emit(kReplacementCharacter);
    } else {
      emit(u);
    }
  }
  return valid;
}

}  // namespace

std::u32string DecodeUtf16(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&out](char32_t c) { out.push_back(c); });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text, bool* valid) {
  std::string out;
  out.reserve(text.size());
  const bool ok = ForEachCodePoint(text, [&out](char32_t c) { AppendUtf8(out, c); });
  if (valid != nullptr) *valid = ok;
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text, bool* valid) {
  std::u16string out;
  out.reserve(text.size());
  bool ok = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The lead byte fixes the length and the range of the second byte, which
    // rules out overlong forms, encoded surrogates and values past U+10FFFF.
    int need = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      ok = false;
      out.push_back(static_cast<char16_t>(kReplacementCharacter));
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int got = 0;
    while (got < need && j < text.size()) {
      const auto next = static_cast<unsigned char>(text[j]);
      if (next < low || next > high) break;
      c = (c << 6) | (next & 0x3F);
      // The narrowed range applies to the second byte only; later ones may be anything from 80 to
      // BF.
      low = 0x80;
      high = 0xBF;
      ++j;
      ++got;
    }
    // The byte that broke the sequence is not consumed. E2 82 41 gives one replacement for E2 82,
    // and 41 is then read afresh as "A".
    i = j;
    if (got < need) {
      ok = false;
      c = kReplacementCharacter;
    }
    AppendUtf16(out, c);
  }
  if (valid != nullptr) *valid = ok;
  return out;
}

// Takes six bits per trailing byte, highest first: U+20AC becomes E2 82 AC. The caller must pass a
// valid code point, since nothing is checked here.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Splits the 20 bits left after subtracting 0x10000 into two halves of ten: U+10FFFF leaves
// 0xFFFFF and becomes DBFF DFFF.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

}  // namespace platform
