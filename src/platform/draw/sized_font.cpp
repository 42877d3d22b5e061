#include "platform/draw/sized_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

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
//
// Bold text is the regular Tahoma-metric outline made heavier: the bold
// face of fonts-wine only has wider advances around the regular stroke, so
// it reads as letter-spaced, not bold. DejaVu Sans Bold, a true bold, serves
// the characters the main face lacks.
constexpr const char* kMainFont = "tahoma.ttf";
struct FontFileNames {
  const char* regular;
  const char* bold;
};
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
  FontFile main;
  FontFile fallback[2];  // regular, bold

  FontLibrary() {
    if (FT_Init_FreeType(&library) != 0) {
      std::fprintf(stderr, "draw: FreeType failed to start; texts will be blank\n");
      library = nullptr;
      return;
    }
    main = FindFontFile(kMainFont, kMainDirs);
    fallback[0] = FindFontFile(kFallbackFont.regular, kFallbackDirs);
    fallback[1] = FindFontFile(kFallbackFont.bold, kFallbackDirs);
    if (main.bytes.empty()) {
      std::fprintf(stderr, "draw: %s not found (package fonts-wine); using the fallback face\n",
                   kMainFont);
    }
    if (fallback[0].bytes.empty() && main.bytes.empty()) {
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
  // The same file for HarfBuzz, which reads the kerning of the GPOS table
  // (the Tahoma-metric face has no old-style kerning table for FreeType).
  hb_font_t* shaper = nullptr;
  int design_ascent = 0;   // font units
  int design_descent = 0;  // font units, positive
  int embolden = 0;        // 1/64 pixel added to every stroke's width; 0 for a true face

  ~Face() {
    if (shaper != nullptr) hb_font_destroy(shaper);
    if (face == nullptr) return;
    std::lock_guard lock(Library().mutex);
    FT_Done_Face(face);
  }
};

namespace {

// How much heavier bold strokes are: a sixteenth of the cell height across
// (a pixel at the panel's common 16-pixel size, as a bold face's stems are
// about that much wider than the regular ones), a quarter of that up and down (more
// would push accents out of the cell).
int BoldStrength(int height) {
  return height * kSubpixel / 16;
}

hb_font_t* OpenShaper(const FontFile& file, int ppem64) {
  hb_blob_t* blob =
      hb_blob_create(reinterpret_cast<const char*>(file.bytes.data()),
                     static_cast<unsigned>(file.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                     nullptr);  // the bytes live as long as the process
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  // Positions then come out in 1/64 pixel.
  hb_font_set_scale(font, ppem64, ppem64);
  hb_font_make_immutable(font);
  return font;
}

// Opens `file` sized so that its ascent plus descent (the Windows metrics
// of the OS/2 table, which decide a Tahoma cell) equals `height` pixels.
std::unique_ptr<SizedFont::Face> OpenFace(const FontFile& file, int height, int embolden) {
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
  const int ppem64 = static_cast<int>(std::lround(ppem * kSubpixel));
  FT_Set_Char_Size(face, 0, ppem64, 72, 72);
  result->shaper = OpenShaper(file, ppem64);
  result->embolden = embolden;
  return result;
}

bool IsZeroWidth(char32_t c) {
  return c < 0x20 || c == 0x7F || c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || c == 0x2060;
}

}  // namespace

SizedFont::SizedFont(bool bold, int height) : bold_(bold), height_(std::max(1, height)) {
  FontLibrary& lib = Library();
  const int b = bold ? 1 : 0;
  if (!lib.main.bytes.empty()) {
    main_ = OpenFace(lib.main, height_, bold ? BoldStrength(height_) : 0);
  }
  fallback_ = OpenFace(lib.fallback[b], height_, 0);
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

const Glyph& SizedFont::GetGlyph(char32_t c, int phase) const {
  phase = std::clamp(phase, 0, kGlyphPhases - 1);
  std::lock_guard lock(mutex_);
  if (c < kCommonChars) {
    const Glyph*& slot = common_[c * kGlyphPhases + static_cast<std::size_t>(phase)];
    if (slot == nullptr) slot = &Render(c, phase);
    return *slot;
  }
  auto it = glyphs_.find(static_cast<std::uint32_t>(c) * kGlyphPhases + phase);
  if (it != glyphs_.end()) return *it->second;
  return Render(c, phase);
}

std::pair<const SizedFont::Face*, unsigned> SizedFont::Lookup(char32_t c) const {
  if (IsZeroWidth(c) || main_ == nullptr) return {nullptr, 0};
  const FT_UInt index = FT_Get_Char_Index(main_->face, c);
  if (index == 0 && fallback_ != nullptr) {
    const FT_UInt other = FT_Get_Char_Index(fallback_->face, c);
    if (other != 0) return {fallback_.get(), other};
  }
  // A character neither face has shows the main face's missing-glyph box.
  return {main_.get(), index};
}

namespace {

// Twice the signed area of contour `c` (its points as a polygon): the sign
// tells its winding.
long long ContourArea(const FT_Outline& outline, int c) {
  const int first = c == 0 ? 0 : outline.contours[c - 1] + 1;
  const int last = outline.contours[c];
  long long area = 0;
  for (int i = first; i <= last; ++i) {
    const FT_Vector& a = outline.points[i];
    const FT_Vector& b = outline.points[i == last ? first : i + 1];
    area += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
  }
  return area;
}

bool InsideContour(const FT_Outline& outline, int c, FT_Vector p) {
  const int first = c == 0 ? 0 : outline.contours[c - 1] + 1;
  const int last = outline.contours[c];
  bool inside = false;
  for (int i = first, j = last; i <= last; j = i++) {
    const FT_Vector& a = outline.points[i];
    const FT_Vector& b = outline.points[j];
    if ((a.y > p.y) != (b.y > p.y) &&
        p.x < (b.x - a.x) * static_cast<double>(p.y - a.y) / static_cast<double>(b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// Emboldening grows every contour wound like the outline as a whole and
// shrinks the others, which are holes. A few glyphs of the Tahoma-metric
// face (the bar of the capital Cyrillic YERU) carry a stroke wound the
// wrong way though it lies inside no other contour: bold would draw it
// thinner than regular. Such a contour is turned round first.
void RewindStrayContours(FT_Outline& outline) {
  long long total = 0;
  for (int c = 0; c < outline.n_contours; ++c) total += ContourArea(outline, c);
  for (int c = 0; c < outline.n_contours; ++c) {
    const long long area = ContourArea(outline, c);
    if (area == 0 || (area > 0) == (total > 0)) continue;
    const int first = c == 0 ? 0 : outline.contours[c - 1] + 1;
    bool hole = false;
    for (int other = 0; other < outline.n_contours && !hole; ++other) {
      hole = other != c && InsideContour(outline, other, outline.points[first]);
    }
    if (hole) continue;
    std::reverse(outline.points + first, outline.points + outline.contours[c] + 1);
    std::reverse(outline.tags + first, outline.tags + outline.contours[c] + 1);
  }
}

}  // namespace

bool SizedFont::HasGlyph(char32_t c) const {
  if (IsZeroWidth(c)) return true;
  return Lookup(c).second != 0;
}

const Glyph& SizedFont::Render(char32_t c, int phase) const {
  auto glyph = std::make_unique<Glyph>();
  const auto [face_data, index] = Lookup(c);
  if (face_data != nullptr) {
    FT_Face face = face_data->face;
    // Outlines only: the embedded bitmap strikes of some faces are one bit
    // deep and would not blend. Light hinting keeps the outline's own
    // widths, so that letters can sit at fractions of a pixel.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      const FT_GlyphSlot slot = face->glyph;
      const int strength = face_data->embolden;
      if (strength > 0) {
        RewindStrayContours(slot->outline);
        FT_Outline_EmboldenXY(&slot->outline, strength, strength / 4);
      }
      FT_Outline_Translate(&slot->outline, phase * kSubpixel / kGlyphPhases, 0);
      glyph->advance = static_cast<int>((slot->linearHoriAdvance + 512) >> 10) + strength;
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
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
  }
  const Glyph& ref = *glyph;
  glyphs_[static_cast<std::uint32_t>(c) * kGlyphPhases + phase] = std::move(glyph);
  return ref;
}

int SizedFont::Kerning(char32_t left, char32_t right) const {
  if (left == 0 || IsZeroWidth(left) || IsZeroWidth(right)) return 0;
  const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
  std::lock_guard lock(mutex_);
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  int kerning = 0;
  const auto [left_face, left_index] = Lookup(left);
  const auto [right_face, right_index] = Lookup(right);
  if (left_face != nullptr && left_face == right_face && left_index != 0 && right_index != 0) {
    // The pair's shaped advance less the first glyph's own is the font's
    // pair adjustment.
    hb_buffer_t* buffer = hb_buffer_create();
    const std::uint32_t pair[2] = {left, right};
    hb_buffer_add_utf32(buffer, pair, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(left_face->shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    if (count == 2 && info[0].codepoint == left_index) {
      kerning = pos[0].x_advance - hb_font_get_glyph_h_advance(left_face->shaper, left_index);
    }
    hb_buffer_destroy(buffer);
  }
  kerning_[key] = kerning;
  return kerning;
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

std::string_view MainFontFile(bool /*bold*/) {
  return Library().main.path;
}
std::string_view FallbackFontFile(bool bold) {
  return Library().fallback[bold ? 1 : 0].path;
}

}  // namespace platform::draw
