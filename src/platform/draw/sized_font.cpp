#include "platform/draw/sized_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "platform/draw/text.h"

namespace platform::draw {

namespace {

// Where Debian puts the Tahoma-metric face of fonts-wine and DejaVu Sans.
// PANEL_FONT_DIR, when set, is searched first (a panel image may keep its
// fonts elsewhere).
struct FontFileNames {
  const char* regular;
  const char* bold;
};
constexpr FontFileNames kMainFont{"tahoma.ttf", "tahomabd.ttf"};
constexpr FontFileNames kFallbackFont{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr const char* kMainDirs[] = {"/usr/share/wine/fonts", "/usr/share/fonts/truetype/wine"};
constexpr const char* kFallbackDirs[] = {"/usr/share/fonts/truetype/dejavu",
                                         "/usr/share/fonts/dejavu"};

// A font file read once into memory, shared by every size made from it.
struct FontFile {
  std::string path;
  std::vector<unsigned char> bytes;
};

template <std::size_t N>
FontFile FindFontFile(const char* name, const char* const (&dirs)[N]) {
  std::vector<std::string> candidates;
  if (const char* env = std::getenv("PANEL_FONT_DIR"); env != nullptr && *env != '\0') {
    candidates.push_back(std::string(env) + "/" + name);
  }
  for (const char* dir : dirs) candidates.push_back(std::string(dir) + "/" + name);
  for (const std::string& path : candidates) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!bytes.empty()) return {path, std::move(bytes)};
  }
  return {};
}

struct FontLibrary {
  FT_Library library = nullptr;
  // FreeType wants face creation and removal on one library serialised.
  std::mutex mutex;
  FontFile main[2];      // regular, bold
  FontFile fallback[2];  // regular, bold

  FontLibrary() {
    if (FT_Init_FreeType(&library) != 0) {
      std::fprintf(stderr, "draw: FreeType failed to start; texts will be blank\n");
      library = nullptr;
      return;
    }
    main[0] = FindFontFile(kMainFont.regular, kMainDirs);
    main[1] = FindFontFile(kMainFont.bold, kMainDirs);
    fallback[0] = FindFontFile(kFallbackFont.regular, kFallbackDirs);
    fallback[1] = FindFontFile(kFallbackFont.bold, kFallbackDirs);
    for (int b = 0; b < 2; ++b) {
      if (main[b].bytes.empty()) {
        std::fprintf(stderr, "draw: %s not found (package fonts-wine); using the fallback face\n",
                     b ? kMainFont.bold : kMainFont.regular);
      }
    }
    if (fallback[0].bytes.empty() && main[0].bytes.empty()) {
      std::fprintf(stderr, "draw: no font file found; texts will be blank\n");
    }
  }
};

FontLibrary& Library() {
  static FontLibrary* library = new FontLibrary();  // lives as long as the process
  return *library;
}

}  // namespace

struct SizedFont::Face {
  FT_Face face = nullptr;
  int design_ascent = 0;   // font units
  int design_descent = 0;  // font units, positive

  ~Face() {
    if (face == nullptr) return;
    std::lock_guard lock(Library().mutex);
    FT_Done_Face(face);
  }
};

namespace {

// Opens `file` sized so that its ascent plus descent (the Windows metrics
// of the OS/2 table, which decide a Tahoma cell) equals `height` pixels.
std::unique_ptr<SizedFont::Face> OpenFace(const FontFile& file, int height) {
  FontLibrary& lib = Library();
  if (lib.library == nullptr || file.bytes.empty()) return nullptr;
  auto result = std::make_unique<SizedFont::Face>();
  {
    std::lock_guard lock(lib.mutex);
    if (FT_New_Memory_Face(lib.library, file.bytes.data(), static_cast<FT_Long>(file.bytes.size()),
                           0, &result->face) != 0) {
      result->face = nullptr;
      return nullptr;
    }
  }
  FT_Face face = result->face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    result->design_ascent = os2->usWinAscent;
    result->design_descent = os2->usWinDescent;
  } else {
    result->design_ascent = face->ascender;
    result->design_descent = -face->descender;
  }
  const int design_height = std::max(1, result->design_ascent + result->design_descent);
  const double ppem = static_cast<double>(height) * face->units_per_EM / design_height;
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
  return result;
}

bool IsZeroWidth(char32_t c) {
  return c < 0x20 || c == 0x7F || c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || c == 0x2060;
}

}  // namespace

SizedFont::SizedFont(bool bold, int height) : bold_(bold), height_(std::max(1, height)) {
  FontLibrary& lib = Library();
  const int b = bold ? 1 : 0;
  main_ = OpenFace(lib.main[b].bytes.empty() ? lib.fallback[b] : lib.main[b], height_);
  fallback_ = OpenFace(lib.fallback[b], height_);
  if (main_ == nullptr) main_ = std::move(fallback_);
  if (main_ == nullptr) {
    ascent_ = height_ * 4 / 5;
    average_char_width_ = std::max(1, height_ / 2);
    return;
  }
  const double total = main_->design_ascent + main_->design_descent;
  ascent_ = static_cast<int>(std::lround(height_ * main_->design_ascent / total));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(main_->face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->xAvgCharWidth > 0) {
    average_char_width_ =
        static_cast<int>(std::lround(height_ * static_cast<double>(os2->xAvgCharWidth) / total));
  } else {
    average_char_width_ = std::max(1, height_ / 2);
  }
  average_char_width_ = std::max(1, average_char_width_);
}

SizedFont::~SizedFont() = default;

const Glyph& SizedFont::GetGlyph(char32_t c) const {
  std::lock_guard lock(mutex_);
  if (c < common_.size()) {
    const Glyph*& slot = common_[c];
    if (slot == nullptr) slot = &Render(c);
    return *slot;
  }
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return *it->second;
  return Render(c);
}

const Glyph& SizedFont::Render(char32_t c) const {
  auto glyph = std::make_unique<Glyph>();
  if (!IsZeroWidth(c) && main_ != nullptr) {
    FT_Face face = main_->face;
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 && fallback_ != nullptr) {
      const FT_UInt other = FT_Get_Char_Index(fallback_->face, c);
      if (other != 0) {
        face = fallback_->face;
        index = other;
      }
    }
    // Outlines only: the embedded bitmap strikes of some faces are one bit
    // deep and would not blend.
    // A character neither face has shows the main face's missing-glyph box.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
        glyph->left = slot->bitmap_left;
        glyph->top = slot->bitmap_top;
        glyph->width = static_cast<int>(bm.width);
        glyph->height = static_cast<int>(bm.rows);
        glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
        for (int y = 0; y < glyph->height; ++y) {
          const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
          std::copy(src, src + glyph->width,
                    glyph->coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph->width);
        }
      }
    }
  }
  const Glyph& ref = *glyph;
  glyphs_[c] = std::move(glyph);
  return ref;
}

std::shared_ptr<const SizedFont> GetSizedFont(bool bold, int height) {
  static std::mutex mutex;
  static auto* fonts = new std::map<std::pair<bool, int>, std::shared_ptr<const SizedFont>>();
  height = std::max(1, height);
  std::lock_guard lock(mutex);
  auto& slot = (*fonts)[{bold, height}];
  if (slot == nullptr) slot = std::make_shared<const SizedFont>(bold, height);
  return slot;
}

std::string_view MainFontFile(bool bold) {
  return Library().main[bold ? 1 : 0].path;
}
std::string_view FallbackFontFile(bool bold) {
  return Library().fallback[bold ? 1 : 0].path;
}

}  // namespace platform::draw
