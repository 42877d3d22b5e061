// One font at one cell height: its FreeType faces (the Tahoma-metric main
// face and the DejaVu fallback), the cache of rendered glyphs and the
// kerning of character pairs. Internal to the drawing library.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::draw {

// Pen positions and advances are kept in 1/64 pixel, so that a line's
// rounding errors do not add up into gaps between letters.
inline constexpr int kSubpixel = 64;
// Glyphs are rendered at quarter-pixel offsets from the pixel grid.
inline constexpr int kGlyphPhases = 4;

// A rendered character: 8-bit coverage, placed relative to the pen
// position on the baseline.
struct Glyph {
  int left = 0;  // from the pen's pixel to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int height = 0;
  int advance = 0;                     // 1/64 pixel
  std::vector<std::uint8_t> coverage;  // width * height, row by row
};

class SizedFont {
 public:
  SizedFont(bool bold, int height);
  ~SizedFont();
  SizedFont(const SizedFont&) = delete;
  SizedFont& operator=(const SizedFont&) = delete;

  int Height() const { return height_; }
  int Ascent() const { return ascent_; }
  int AverageCharWidth() const { return average_char_width_; }
  bool Bold() const { return bold_; }

  // The glyph of code point `c` drawn `phase` quarter pixels right of the
  // pen's pixel, rendered on first use and kept for the life of the font.
  // Safe to call from several threads; the reference stays valid as long
  // as the font.
  const Glyph& GetGlyph(char32_t c, int phase = 0) const;

  // The font's kerning between neighbours `left` and `right` (1/64 pixel,
  // negative where they move closer); 0 when the two come from different
  // faces.
  int Kerning(char32_t left, char32_t right) const;

  // Whether `c` is drawn from a face of its own rather than as the
  // missing-glyph box. Zero-width marks count as drawn.
  bool HasGlyph(char32_t c) const;

  // A FreeType face opened at this font's size (defined with the code).
  struct Face;

 private:
  const Glyph& Render(char32_t c, int phase) const;
  // The face that has `c` (the main face's missing-glyph box when neither
  // has it) and the glyph index there.
  std::pair<const Face*, unsigned> Lookup(char32_t c) const;

  bool bold_;
  int height_;
  int ascent_ = 0;
  int average_char_width_ = 0;
  std::unique_ptr<Face> main_;
  std::unique_ptr<Face> fallback_;
  mutable std::mutex mutex_;
  // Latin, Greek and Cyrillic, looked up directly; the rest by map.
  static constexpr std::size_t kCommonChars = 0x500;
  mutable std::array<const Glyph*, kCommonChars * kGlyphPhases> common_{};
  mutable std::unordered_map<std::uint32_t, std::unique_ptr<Glyph>> glyphs_;
  mutable std::unordered_map<std::uint64_t, int> kerning_;
};

// The shared font of this boldness and height, created on first use.
std::shared_ptr<const SizedFont> GetSizedFont(bool bold, int height);

}  // namespace platform::draw
