// One font at one cell height: its FreeType faces (the Tahoma-metric main
// face and the DejaVu fallback) and the cache of rendered glyphs. Internal
// to the drawing library.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::draw {

// A rendered character: 8-bit coverage, placed relative to the pen
// position on the baseline.
struct Glyph {
  int left = 0;  // from the pen position to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int height = 0;
  int advance = 0;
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

  // The glyph of code point `c`, rendered on first use and kept for the
  // life of the font. Safe to call from several threads; the reference
  // stays valid as long as the font.
  const Glyph& GetGlyph(char32_t c) const;

  // A FreeType face opened at this font's size (defined with the code).
  struct Face;

 private:
  const Glyph& Render(char32_t c) const;

  bool bold_;
  int height_;
  int ascent_ = 0;
  int average_char_width_ = 0;
  std::unique_ptr<Face> main_;
  std::unique_ptr<Face> fallback_;
  mutable std::mutex mutex_;
  // Latin, Greek and Cyrillic, looked up directly; the rest by map.
  mutable std::array<const Glyph*, 0x500> common_{};
  mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs_;
};

// The shared font of this boldness and height, created on first use.
std::shared_ptr<const SizedFont> GetSizedFont(bool bold, int height);

}  // namespace platform::draw
