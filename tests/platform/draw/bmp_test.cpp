/*
 * Checks the BMP reader and the BMP and PNG writers, using ImageMagick and netpbm as independent
 * judges. For the reader, small pictures go out as PPM, a tool turns them into one BMP variant
 * each, and the decoded pixels are compared with the source. Variants the tools do not supply,
 * such as RLE4, top-down rows and version 4 headers, are built or rewritten byte by byte. Damaged
 * files are made from one valid picture. For the writers the direction is reversed: the tools
 * convert the files back to PPM.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/draw/bitmap.h"

namespace platform::draw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Owns a fresh folder and removes it with its contents at the end of the test. When the folder
// cannot be made path_ stays empty, and names joined to it would point at the root, so ok() has to
// be checked first.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name into the string's own buffer, so the pattern is a local copy
    // that becomes the path only on success.
    std::string pattern = (std::filesystem::temp_directory_path() / "draw_bmp_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    // The overload with an error code reports a failed removal instead of throwing, which in a
    // destructor would end the program.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

// The parentheses let the redirection cover the whole command. A command with its own "> {out}"
// still writes to its file, because the inner redirection applies to it. Only exit status 0 counts
// as success.
bool RunTool(const std::string& command) {
  return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// A file that cannot be opened gives an empty vector, which the callers meet as a failed decode or
// comparison.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// Binary PPM, the plainest format both ImageMagick and netpbm read and write.
void WritePpm(const std::string& path, const Surface& s) {
  std::ofstream out(path, std::ios::binary);
  // Exactly one whitespace byte stands between 255 and the first pixel byte; ReadPpm relies on the
  // same rule.
  out << "P6\n" << s.Width() << " " << s.Height() << "\n255\n";
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const Color c = s.At(x, y);
      out.put(static_cast<char>(c.r)).put(static_cast<char>(c.g)).put(static_cast<char>(c.b));
    }
  }
}

// Gives an empty surface for a header it does not accept or for too little data, so the comparison
// with the source fails instead of the read running past the bytes.
Surface ReadPpm(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  std::string text(bytes.begin(), bytes.end());
  std::istringstream in(text);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return {};
  // After the last number the stream stands on the whitespace byte behind it; one step further is
  // the first pixel, even if that pixel's value looks like a space.
  std::size_t pos = static_cast<std::size_t>(in.tellg()) + 1;
  if (bytes.size() < pos + static_cast<std::size_t>(width) * height * 3) return {};
  Surface s(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, pos += 3)
      s.Set(x, y, Rgb(bytes[pos], bytes[pos + 1], bytes[pos + 2]));
  }
  return s;
}

// 180 colours: too many for a palette of 16, few enough for one of 256.
Surface ManyColours() {
  // Red follows x and green follows y, so no two pixels share a colour. The largest values are
  // 228, 224 and 147, all within a byte.
  Surface s(20, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 20; ++x) s.Set(x, y, Rgb(x * 12, y * 28, 128 + x));
  }
  return s;
}

// 12 colours, odd width, so 4-bit rows end mid-byte and need padding.
Surface TwelveColours() {
  // 13 pixels of 4 bits are 52 bits, or six and a half bytes, and the row is padded to 8. At 24
  // bits the row is 39 bytes and needs one byte of padding.
  Surface s(13, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 13; ++x)
      s.Set(x, y, Rgb(((x + y) % 12) * 20, 255 - ((x + y) % 12) * 20, 7));
  }
  return s;
}

// At one bit per pixel the 11 columns end inside the second byte, and the row is padded to 4.
Surface TwoColours() {
  Surface s(11, 3, Rgb(255, 0, 0));
  for (int x = 0; x < 11; x += 3) s.Set(x, x % 3, Rgb(0, 0, 255));
  s.Set(10, 2, Rgb(0, 0, 255));
  return s;
}

// Returns the largest difference found in any channel of any pixel, 0 for equal pictures. The
// loops follow the size of `a`, so the result only has a meaning when `b` has the same size.
int MaxChannelDifference(const Surface& a, const Surface& b) {
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const Color p = a.At(x, y), q = b.At(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  }
  return worst;
}

struct BmpHeader {
  std::uint32_t header_size;
  unsigned bpp;
  std::uint32_t compression;
};

BmpHeader ReadHeader(const Bytes& b) {
  // The compression field ends at byte 34. A shorter file gives an all-zero header, which matches
  // none of the expected ones.
  if (b.size() < 34) return {};
  const std::uint32_t size = platform::ReadLe32(&b[14]);
  // The 12-byte core header stores width and height in 16 bits each, which puts the depth at 24
  // instead of 28, and it has no compression field.
  if (size == 12) return {size, platform::ReadLe16(&b[24]), 0};
  return {size, platform::ReadLe16(&b[28]), platform::ReadLe32(&b[30])};
}

// The same picture stored top-down: rows reversed, height negated.
Bytes TopDown(Bytes b) {
  // Works on headers of 40 bytes or more, whose width and height are 32 bits wide, and on rows of
  // equal length. Core headers and run-length data meet neither condition, so the caller leaves
  // them out.
  const std::uint32_t offset = platform::ReadLe32(&b[10]);
  const int width = static_cast<int>(platform::ReadLe32(&b[18]));
  const int height = static_cast<int>(platform::ReadLe32(&b[22]));
  const unsigned bpp = platform::ReadLe16(&b[28]);
  // Rows are padded to a multiple of 4 bytes: 13 pixels of 4 bits give (52 + 31) / 32 * 4 = 8.
  const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  // Starting from a full copy keeps the headers, masks and palette; only the pixel rows are then
  // overwritten.
  Bytes flipped(b.begin(), b.end());
  for (int y = 0; y < height; ++y) {
    std::copy_n(b.begin() + offset + stride * y, stride,
                flipped.begin() + offset + stride * (height - 1 - y));
  }
  platform::WriteLe32(&flipped[22], static_cast<std::uint32_t>(-height));
  return flipped;
}

// A version 5 file rewritten with the version 4 header, which lacks the
// last 16 bytes (colour intent and profile).
Bytes AsVersion4(const Bytes& b) {
  // The first 122 bytes are the file header and the 108 bytes both versions share. Bytes 122 to
  // 137 are dropped, and everything from 138 on is kept.
  Bytes v4(b.begin(), b.begin() + 14 + 108);
  v4.insert(v4.end(), b.begin() + 14 + 124, b.end());
  // File size, pixel offset and header size must all follow the cut. An offset left as it was
  // would make the decoder start 16 bytes too late.
  platform::WriteLe32(&v4[2], static_cast<std::uint32_t>(v4.size()));
  platform::WriteLe32(&v4[10], platform::ReadLe32(&b[10]) - 16);
  platform::WriteLe32(&v4[14], 108);
  return v4;
}

// One way of making a BMP: the picture, the command that converts it, the header the command must
// produce and the error allowed per channel.
struct ToolVariant {
  std::string name;
  std::function<Surface()> source;
  std::string command;  // {in} and {out} are replaced
  BmpHeader expected;
  int tolerance;  // per channel, for 5- and 6-bit channels
};

// Each placeholder must occur in the command, since replace throws when find has returned npos.
// Only the first occurrence is filled in.
std::string Expand(std::string command, const std::string& in, const std::string& out) {
  command.replace(command.find("{in}"), 4, in);
  command.replace(command.find("{out}"), 5, out);
  return command;
}

// Every variant as a tool no one here wrote makes it, decoded and compared
// with the pixels it was made from. The header is checked too, so each row
// really exercises its variant.
TEST(BmpReaderTest, DecodesEveryVariantMadeByImageMagickAndNetpbm) {
  // A missing tool fails the test and does not skip it, so a run that passes has really compared
  // the variants.
  ASSERT_TRUE(RunTool("command -v convert")) << "ImageMagick (convert) is needed";
  ASSERT_TRUE(RunTool("command -v ppmtobmp")) << "netpbm (ppmtobmp) is needed";
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string bmp3 = "convert {in} -define bmp:format=bmp3 ";
  // The expected header lists size, depth and compression, where 0 is uncompressed, 1 is RLE8 and
  // 3 is bit fields. Palette rows take a picture whose colours fit the depth: 2 for 1 bit, 12 for
  // 4 bits and 180 for 8 bits. Five-bit channels have steps of about 255 / 31, or 8, hence the
  // tolerance of 8 in the 16-bit rows.
  const std::vector<ToolVariant> variants = {
      {"1 bpp", TwoColours, bmp3 + "-type palette {out}", {40, 1, 0}, 0},
      {"4 bpp", TwelveColours, bmp3 + "-type palette -compress None {out}", {40, 4, 0}, 0},
      {"8 bpp", ManyColours, bmp3 + "-type palette -compress None {out}", {40, 8, 0}, 0},
      {"RLE8", ManyColours, bmp3 + "-type palette -compress RLE {out}", {40, 8, 1}, 0},
      {"24 bpp", ManyColours, bmp3 + "-type truecolor {out}", {40, 24, 0}, 0},
      {"32 bpp", ManyColours, bmp3 + "-alpha set -define bmp3:alpha=true {out}", {40, 32, 0}, 0},
      {"32 bpp bit fields, half-transparent alpha, v5 header",
       ManyColours,
       "convert {in} -alpha set -channel A -fx 0.5 +channel -define bmp:format=bmp4 {out}",
       {124, 32, 3},
       0},
      {"16 bpp 5-6-5 bit fields, v5 header",
       ManyColours,
       "convert {in} -type truecolor -define bmp:subtype=RGB565 {out}",
       {124, 16, 3},
       8},
      {"16 bpp 5-5-5 bit fields",
       ManyColours,
       "convert {in} -type truecolor -define bmp:subtype=RGB555 {out}",
       {124, 16, 3},
       8},
      {"core header, 24 bpp", ManyColours, "ppmtobmp -os2 -bpp 24 {in} > {out}", {12, 24, 0}, 0},
      {"core header, 8 bpp", ManyColours, "ppmtobmp -os2 -bpp 8 {in} > {out}", {12, 8, 0}, 0},
      {"netpbm 4 bpp", TwelveColours, "ppmtobmp -windows -bpp 4 {in} > {out}", {40, 4, 0}, 0},
  };
  int n = 0;
  for (const ToolVariant& v : variants) {
    const Surface source = v.source();
    const std::string in = dir / ("src" + std::to_string(n) + ".ppm");
    // The counter moves on only here, so the source and the BMP of one variant share a number and
    // no file is used twice.
    const std::string out = dir / ("v" + std::to_string(n++) + ".bmp");
    WritePpm(in, source);
    ASSERT_TRUE(RunTool(Expand(v.command, in, out))) << v.name;
    const Bytes file = ReadFile(out);
    const BmpHeader h = ReadHeader(file);
    EXPECT_EQ(h.header_size, v.expected.header_size) << v.name;
    EXPECT_EQ(h.bpp, v.expected.bpp) << v.name;
    EXPECT_EQ(h.compression, v.expected.compression) << v.name;

    std::string error;
    const std::optional<Surface> decoded = DecodeBmp(file, &error);
    ASSERT_TRUE(decoded.has_value()) << v.name << ": " << error;
    // Sizes are compared first, because the pixel comparison below walks only the area of the
    // decoded picture.
    ASSERT_EQ(decoded->Dimensions(), source.Dimensions()) << v.name;
    EXPECT_LE(MaxChannelDifference(*decoded, source), v.tolerance) << v.name;

    // The uncompressed ones again, stored top-down.
    if (h.header_size != 12 && h.compression != 1) {
      // The negated height tells the decoder to take the first stored row as the top one, so the
      // result must match the same source.
      const std::optional<Surface> flipped = DecodeBmp(TopDown(file), &error);
      ASSERT_TRUE(flipped.has_value()) << v.name << " top-down: " << error;
      EXPECT_LE(MaxChannelDifference(*flipped, source), v.tolerance) << v.name << " top-down";
    }

    // The version 5 ones again with the shorter version 4 header.
    if (h.header_size == 124) {
      const std::optional<Surface> v4 = DecodeBmp(AsVersion4(file), &error);
      ASSERT_TRUE(v4.has_value()) << v.name << " as v4: " << error;
      EXPECT_LE(MaxChannelDifference(*v4, source), v.tolerance) << v.name << " as v4";
    }

    // And from disk.
    const std::optional<Surface> loaded = LoadBmpFile(out, &error);
    ASSERT_TRUE(loaded.has_value()) << v.name << ": " << error;
    // Exact equality even for the 16-bit variants, as both pictures come from the same bytes.
    EXPECT_EQ(*loaded, *decoded) << v.name;
  }
}

// A BMP with a 40-byte header and a palette, assembled from its parts.
Bytes MakeBmp(int width, int height, unsigned bpp, std::uint32_t compression,
              const std::vector<Color>& palette, const Bytes& data) {
  // File header, info header and 4 bytes per palette entry: with four colours the pixels start at
  // byte 70.
  const std::size_t offset = 14 + 40 + 4 * palette.size();
  // Zero-filling settles the fields not written below, among them the fourth byte of each palette
  // entry.
  Bytes b(offset, 0);
  b[0] = 'B';
  b[1] = 'M';
  platform::WriteLe32(&b[2], static_cast<std::uint32_t>(offset + data.size()));
  platform::WriteLe32(&b[10], static_cast<std::uint32_t>(offset));
  platform::WriteLe32(&b[14], 40);
  platform::WriteLe32(&b[18], static_cast<std::uint32_t>(width));
  // A negative height keeps its two's complement bits, which is how the format marks a picture
  // stored top-down.
  platform::WriteLe32(&b[22], static_cast<std::uint32_t>(height));
  platform::WriteLe16(&b[26], 1);
  platform::WriteLe16(&b[28], static_cast<std::uint16_t>(bpp));
  platform::WriteLe32(&b[30], compression);
  platform::WriteLe32(&b[34], static_cast<std::uint32_t>(data.size()));
  // The number of colours has to be stated, because a 0 here stands for the full palette of the
  // depth.
  platform::WriteLe32(&b[46], static_cast<std::uint32_t>(palette.size()));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Palette entries are stored blue, green, red.
    b[54 + 4 * i] = palette[i].b;
    b[55 + 4 * i] = palette[i].g;
    b[56 + 4 * i] = palette[i].r;
  }
  // The data is taken as it is: uncompressed rows must already be padded and stand in file order,
  // bottom row first.
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Four entries, so 3 is the highest index a valid picture here may use.
const std::vector<Color> kPalette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// RLE4, which none of the tools at hand writes: encoded runs, an absolute
// run, end of line, a delta jump and end of picture, byte by byte.
TEST(BmpReaderTest, DecodesRle4) {
  // In an encoded run the first byte counts pixels and the second holds two colours used in turn,
  // so 6, 0x12 gives 1 2 1 2 1 2. The absolute run packs 0, 1 and 3 into two bytes and leaves the
  // last half byte unused.
  const Bytes runs = {
      6, 0x12,              // bottom row: 1 2 1 2 1 2
      0, 0,                 // end of line
      3, 0x22,              // top row: 2 2 2
      0, 3,    0x01, 0x30,  // absolute: 0 1 3
      0, 1,                 // end of picture
  };
  const std::optional<Surface> s = DecodeBmp(MakeBmp(6, 2, 4, 2, kPalette, runs));
  ASSERT_TRUE(s.has_value());
  const int top[] = {2, 2, 2, 0, 1, 3};
  const int bottom[] = {1, 2, 1, 2, 1, 2};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(s->At(x, 0), kPalette[top[x]]) << x;
    EXPECT_EQ(s->At(x, 1), kPalette[bottom[x]]) << x;
  }

  // A delta moves right 2 and up 1 from the start; skipped pixels keep
  // palette entry 0.
  const Bytes delta = {0, 2, 2, 1, 2, 0x33, 0, 1};
  // Decoding starts at the left of the bottom row, which is y = 2. The jump leads to column 2 of y
  // = 1, where the run 2, 0x33 fills columns 2 and 3 with entry 3.
  const std::optional<Surface> d = DecodeBmp(MakeBmp(6, 3, 4, 2, kPalette, delta));
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->At(2, 1), kPalette[3]);
  EXPECT_EQ(d->At(3, 1), kPalette[3]);
  EXPECT_EQ(d->At(4, 1), kPalette[0]);
  EXPECT_EQ(d->At(0, 2), kPalette[0]);
}

// A small valid picture (4 x 2, 8 bits, palette of 4) and its damaged forms.
Bytes ValidEightBit() {
  // Four 8-bit pixels fill a row of 4 bytes without padding. The whole file is 14 + 40 + 16 + 8 =
  // 78 bytes, and 0 1 2 3 is the bottom row.
  return MakeBmp(4, 2, 8, 0, kPalette, {0, 1, 2, 3, 3, 2, 1, 0});
}

TEST(BmpReaderTest, RejectsDamagedAndHostileFiles) {
  // The undamaged picture has to decode first; otherwise the rejections below could have another
  // cause than the damage.
  ASSERT_TRUE(DecodeBmp(ValidEightBit()).has_value());
  struct Damage {
    std::string name;
    std::function<void(Bytes&)> apply;
  };
  // The returned function captures the offset and value by copy, since both parameters are gone by
  // the time it runs.
  auto set32 = [](std::size_t at, std::uint32_t v) {
    return [=](Bytes& b) { platform::WriteLe32(&b[at], v); };
  };
  auto set16 = [](std::size_t at, std::uint16_t v) {
    return [=](Bytes& b) { platform::WriteLe16(&b[at], v); };
  };
  // Offsets count from the start of the file: 10 is the pixel offset, 14 the header size, 18 the
  // width, 22 the height, 28 the depth, 30 the compression and 46 the number of colours. A header
  // size of 124 would end at byte 138, past the 78 bytes present, and a pixel offset of 20 lies
  // inside the 54 bytes of headers.
  const std::vector<Damage> damages = {
      {"empty file", [](Bytes& b) { b.clear(); }},
      {"file header only", [](Bytes& b) { b.resize(14); }},
      {"not BM", [](Bytes& b) { b[0] = 'P'; }},
      {"unknown header size", set32(14, 41)},
      {"header longer than the file", set32(14, 124)},
      {"width 0", set32(18, 0)},
      {"negative width", set32(18, static_cast<std::uint32_t>(-4))},
      {"height 0", set32(22, 0)},
      {"huge width", set32(18, 100000)},
      {"huge top-down height", set32(22, static_cast<std::uint32_t>(-100000))},
      {"most negative height", set32(22, 0x80000000u)},
      {"depth 7", set16(28, 7)},
      {"depth 0", set16(28, 0)},
      {"JPEG inside", set32(30, 4)},
      {"RLE8 at 24 bits",
       [](Bytes& b) { platform::WriteLe16(&b[28], 24), platform::WriteLe32(&b[30], 1); }},
      {"RLE8 stored top-down",
       [](Bytes& b) {
         platform::WriteLe32(&b[30], 1);
         // Run-length data is only defined for bottom-up pictures, so the negative height makes
         // this combination invalid.
         platform::WriteLe32(&b[22], static_cast<std::uint32_t>(-2));
       }},
      {"bit fields at 8 bits", set32(30, 3)},
      {"pixel data past the end", set32(10, 4000)},
      {"pixel data inside the header", set32(10, 20)},
      {"pixel rows cut short", [](Bytes& b) { b.resize(b.size() - 3); }},
      {"more colours than the depth allows", set32(46, 0x7FFFFFFF)},
      {"index beyond the palette", [](Bytes& b) { b.back() = 200; }},
      {"dimensions whose product overflows",
       [](Bytes& b) {
         // 65536 * 65536 is 2 to the power 32, which wraps to 0 in 32 bits and would make the
         // needed data look small.
         platform::WriteLe32(&b[18], 65536);
         platform::WriteLe32(&b[22], 65536);
       }},
  };
  for (const Damage& d : damages) {
    // A fresh copy each time, so that no damage carries over to the next case.
    Bytes b = ValidEightBit();
    d.apply(b);
    std::string error;
    EXPECT_FALSE(DecodeBmp(b, &error).has_value()) << d.name;
    // A refusal must also give a reason, as callers have only this text to show.
    EXPECT_FALSE(error.empty()) << d.name;
  }

  std::string error;
  EXPECT_FALSE(LoadBmpFile("/nonexistent/picture.bmp", &error).has_value());
  EXPECT_FALSE(error.empty());
}

// Cut short anywhere, an RLE picture either fails or decodes to its own size;
// under the sanitizers this also shows nothing is read past the data.
TEST(BmpReaderTest, TruncatedRlePicturesNeverReadPastTheData) {
  // A run of four 1s, end of line, four single pixels 1 2 3 0, end of picture: a complete 4 x 2
  // picture in 12 bytes.
  const Bytes runs = {4, 1, 0, 0, 0, 4, 1, 2, 3, 0, 0, 1};
  const Bytes full = MakeBmp(4, 2, 8, 1, kPalette, runs);
  ASSERT_TRUE(DecodeBmp(full).has_value());
  // The headers and palette take 70 bytes, so the cuts fall in the headers, in the palette and at
  // each point of the 12 run bytes.
  for (std::size_t size = 0; size < full.size(); ++size) {
    // A copy of exactly `size` bytes, so a read past it is an error the
    // sanitizers see.
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
    const std::optional<Surface> s = DecodeBmp(cut);
    // Both outcomes are allowed; a picture that is returned must still have the size its header
    // states.
    if (s) {
      EXPECT_EQ(s->Dimensions(), (Size{4, 2})) << size;
    }
  }
  // Runs that overshoot the row or the picture.
  const std::vector<Bytes> hostile = {
      {200, 1, 0, 1},                  // run far past the row's end
      {0, 2, 200, 200, 1, 1, 0, 1},    // delta out of the picture
      {0, 200, 1, 2, 0, 1},            // absolute run longer than the data
      {0, 0, 0, 0, 0, 0, 4, 1, 0, 1},  // more lines than the picture has
  };
  for (const Bytes& h : hostile) {
    const std::optional<Surface> s = DecodeBmp(MakeBmp(4, 2, 8, 1, kPalette, h));
    if (s) {
      EXPECT_EQ(s->Dimensions(), (Size{4, 2}));
    }
  }
}

// The decoder reading its own encoder's output would miss an error both share, so ImageMagick also
// converts the files and the result is compared with the source.
TEST(BmpWriterTest, TwentyFourBitFilesRoundTripAndOtherToolsReadThem) {
  ASSERT_TRUE(RunTool("command -v convert")) << "ImageMagick (convert) is needed";
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const Surface source = TwelveColours();  // odd width: rows need padding
  const Bytes encoded = EncodeBmp24(source);
  EXPECT_EQ(ReadHeader(encoded).bpp, 24u);
  const std::optional<Surface> back = DecodeBmp(encoded);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, source);

  std::string error;
  ASSERT_TRUE(SaveBmp24(source, dir / "out.bmp", &error)) << error;
  ASSERT_TRUE(RunTool("convert " + (dir / "out.bmp") + " " + (dir / "bmp.ppm")));
  EXPECT_EQ(ReadPpm(dir / "bmp.ppm"), source);

  const Surface shot = ManyColours();
  ASSERT_TRUE(SavePng(shot, dir / "shot.png", &error)) << error;
  ASSERT_TRUE(RunTool("convert " + (dir / "shot.png") + " " + (dir / "png.ppm")));
  EXPECT_EQ(ReadPpm(dir / "png.ppm"), shot);

  // Neither writer is expected to create a missing folder; both report failure.
  EXPECT_FALSE(SavePng(shot, dir / "missing/shot.png", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SaveBmp24(shot, dir / "missing/out.bmp", &error));
}

}  // namespace
}  // namespace platform::draw
