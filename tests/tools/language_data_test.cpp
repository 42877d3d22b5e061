// Checks of the language folders that the generator builds: what the
// screens will actually read on a fresh panel, in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lang/button_pictures.h"
#include "lang/help_text.h"
#include "lang/language_config.h"
#include "lang/string_table.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/settings.h"
#include "platform/utf.h"
#include "warnings/warning_tables.h"

namespace tests {
namespace {

namespace draw = platform::draw;

const std::filesystem::path kHardDisk = std::filesystem::path(PANEL_DATA_DIR) / "Hard Disk";

// The generated data tree, with the language of number `language` selected.
class LanguageData {
 public:
  explicit LanguageData(int language) {
    saved_ = platform::CurrentSettings();
    platform::Settings settings = saved_;
    settings.panel_root = PANEL_DATA_DIR;
    platform::SetSettings(settings);
    lang::ResetLanguageState();
    lang::EnsureLanguageLoaded();
    if (language != 0) lang::SelectLanguage(language);
    // Loading and selecting write the configuration file; the data tree is
    // installed as it is, so it must not keep one.
    RemoveConfig();
  }
  ~LanguageData() {
    RemoveConfig();
    platform::SetSettings(saved_);
    lang::ResetLanguageState();
  }

 private:
  static void RemoveConfig() {
    std::error_code ec;
    std::filesystem::remove(kHardDisk / "TellanLangConfig.txt", ec);
  }
  platform::Settings saved_;
};

class LanguageDataTest : public ::testing::Test {
 protected:
  LanguageData data_{0};
};

// The same checks for every language: the fixture selects it.
class EveryLanguageTest : public ::testing::TestWithParam<lang::LanguageInfo> {
 protected:
  const lang::LanguageInfo& Language() const { return GetParam(); }
  std::filesystem::path Folder() const {
    return kHardDisk / "Languages" / std::string(Language().folder);
  }
  LanguageData data_{GetParam().number};
};

}  // namespace
}  // namespace tests

namespace lang {
// Names the language in test output instead of dumping its bytes.
void PrintTo(const LanguageInfo& language, std::ostream* out) {
  *out << language.name;
}
}  // namespace lang

namespace tests {
namespace {

std::string LanguageName(const ::testing::TestParamInfo<lang::LanguageInfo>& info) {
  return std::string(info.param.name);
}

std::string Utf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// The sizes of the buttons that show each picture; the pictures no screen
// loads take the size of their family.
draw::Size ButtonSize(int index) {
  if (index <= 6) return {105, 40};                                 // main button bar
  if (index <= 11) return {200, 50};                                // timer panes
  if (index <= 17 || index == 19 || index == 20) return {180, 50};  // plenum setpoints
  if (index == 18) return {200, 50};                                // grain setpoint
  if (index <= 22) return {127, 25};                                // grain high / low
  if (index == 41) return {159, 41};                                // Exit
  if (index <= 40) return {175, 50};                                // setup menus
  if (index <= 47 || index == 72) return {200, 50};                 // view selection, help
  if (index >= 50 && index <= 61) return {100, 40};                 // grain choices
  if (index >= 64 && index <= 69) return {110, 33};                 // graph window
  if (index == 70 || index == 71) return {180, 50};                 // plenum 2 limits
  return {175, 50};                                                 // 48, 49, 62, 63, 73
}

// The string file as the panel reads it, unit by unit.
TEST_P(EveryLanguageTest, StringFileHasOneSafeLinePerId) {
  const std::string_view path = Language().string_file;
  std::ifstream in(Folder() / std::string(path.substr(path.rfind('\\') + 1)), std::ios::binary);
  ASSERT_TRUE(in) << Language().string_file;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 2u);
  ASSERT_EQ(bytes.size() % 2, 0u);
  EXPECT_LE(bytes.size(), lang::kStringFileMaxBytes);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  std::vector<std::u16string> lines(1);
  bool after_cr = false;
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == u'\n') {
      EXPECT_TRUE(after_cr) << "line " << lines.size() << " ends without CR";
      lines.emplace_back();
    } else if (unit != u'\r') {
      EXPECT_FALSE(after_cr) << "a CR inside line " << lines.size();
      lines.back() += unit;
    }
    after_cr = unit == u'\r';
  }
  // Every line ends with its line end: nothing follows the last one.
  EXPECT_TRUE(lines.back().empty());
  lines.pop_back();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(lang::kLastStringId));
  for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
    const std::u16string& text = lines[static_cast<std::size_t>(id - 1)];
    EXPECT_FALSE(text.empty()) << "id " << id;
    // Screens splice texts into their own patterns ("%s: %d"); none of the
    // ids is itself handed to a formatter, so no text may hold a
    // conversion that would make it one.
    EXPECT_EQ(text.find(u'%'), std::u16string::npos) << "id " << id;
    EXPECT_LE(text.size(), lang::kStringChars) << "id " << id;
    // What the panel serves for the id is that line.
    EXPECT_EQ(lang::GetText(id), text) << "id " << id;
  }
  // Texts the screens join behind a label with ": " or " " bring no colon.
  for (int id : {38, 39, 50, 51, 55, 283, 284, 288, 308, 423, 424, 425, 462}) {
    EXPECT_NE(lines[static_cast<std::size_t>(id - 1)].back(), u':') << "id " << id;
  }
}

// The box a text is drawn in and its font, where the screens fix it.
struct TextBox {
  int first_id;
  int last_id;
  int width;
  int font_height;
  int weight;
  const char* what;
};
constexpr TextBox kKnownBoxes[] = {
    {264, 298, 70, 12, 400, "dryer picture status line"},
    {302, 311, 385, 28, 700, "right status bar"},
    {330, 330, 525, 40, 900, "warning headline"},
    {331, 337, 550, 16, 900, "warning window line"},
    {338, 338, 320, 24, 700, "connection-lost title"},
    {339, 339, 525, 30, 900, "grain temperature headline"},
};

// Any other text sits where the screens give its English wording room:
// its box is measured from the English text at the screens' common label
// font, with the margin the layouts leave around a label (a quarter of its
// width, at least the width of three capitals).
const draw::Font& CommonLabelFont() {
  static const draw::Font font("Tahoma", 16, 700);
  return font;
}
int RoomAround(int english_width) {
  return std::max(english_width * 5 / 4, english_width + 30);
}
// A caption (a text with a leading blank) has the caption bar of its
// window, at the bar's font; the narrowest captioned window of the panel
// leaves this much of it to the text.
const draw::Font& CaptionFont() {
  static const draw::Font font("Tahoma", 14, 700);
  return font;
}
constexpr int kCaptionRoom = 400;

TEST_P(EveryLanguageTest, EveryStringFitsItsBox) {
  std::vector<std::u16string> english;
  {
    const LanguageData en(0);
    for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
      english.push_back(lang::GetText(id));
    }
  }
  const LanguageData selected(Language().number);
  for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
    const std::u16string text = lang::GetText(id);
    const TextBox* box = nullptr;
    for (const TextBox& known : kKnownBoxes) {
      if (id >= known.first_id && id <= known.last_id) box = &known;
    }
    if (box != nullptr) {
      const draw::Font font("Tahoma", box->font_height, box->weight);
      EXPECT_LE(draw::MeasureText(font, text).width, box->width)
          << "id " << id << " (" << box->what << "): " << Utf8(text);
      continue;
    }
    const std::u16string& wording = english[static_cast<std::size_t>(id - 1)];
    if (wording.front() == u' ') {
      EXPECT_LE(draw::MeasureText(CaptionFont(), text).width,
                std::max(kCaptionRoom, RoomAround(draw::MeasureText(CaptionFont(), wording).width)))
          << "id " << id << " (caption): " << Utf8(text);
      continue;
    }
    const int english_width = draw::MeasureText(CommonLabelFont(), wording).width;
    EXPECT_LE(draw::MeasureText(CommonLabelFont(), text).width, RoomAround(english_width))
        << "id " << id << ": " << Utf8(text);
  }
  // The moisture-control headline carries the timer behind its label.
  const draw::Font headline("Tahoma", 40, 900);
  EXPECT_LE(draw::MeasureText(headline, lang::GetText(462) + u": 99:59").width, 525)
      << Utf8(lang::GetText(462));
}

// Every character the panel shows in this language has a glyph: no
// missing-glyph box in a string, a warning, a warning's help or a help text.
TEST_P(EveryLanguageTest, EveryCharacterHasAGlyph) {
  const draw::Font regular("Tahoma", 14, 400);
  const draw::Font bold("Tahoma", 16, 700);
  auto check = [&](const std::u16string& text, const std::string& where) {
    EXPECT_EQ(draw::MissingGlyphs(regular, text), U"") << where << ": " << Utf8(text);
    EXPECT_EQ(draw::MissingGlyphs(bold, text), U"") << where << ": " << Utf8(text);
  };
  for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
    check(lang::GetText(id), "id " + std::to_string(id));
  }
  for (const auto& file : warnings::kWarningsFiles) {
    for (int warning = 1; warning < 100; ++warning) {
      check(warnings::GetWarningText(file.first_node, warning), std::string(file.file));
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(Folder() / "WarningBitmaps")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    }
    check(text, entry.path().filename().string());
  }
  for (const lang::HelpText& help : lang::kHelpTexts) {
    check(lang::ReadHelpText(help.file, help.limit), std::string(help.file));
  }
}

TEST_F(LanguageDataTest, EnglishSaysOneOfAUnitInTheSingular) {
  // "+/- 1 DEGREE", not "+/- 1 DEGREES".
  for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
    const std::u16string text = u" " + lang::GetText(id) + u" ";
    for (std::u16string_view unit : {u"DEGREES", u"MINUTES", u"HOURS", u"SECONDS", u"DAYS",
                                     u"BUSHELS", u"TONNES", u"POINTS", u"PERCENT"}) {
      EXPECT_EQ(text.find(u" 1 " + std::u16string(unit) + u" "), std::u16string::npos)
          << "id " << id;
    }
  }
}

TEST_F(LanguageDataTest, PatternsAroundTextsFormatTheirArguments) {
  // The screens' own patterns with the texts they receive, checked for the
  // result the operator sees.
  char out[256];
  auto ascii = [](const std::u16string& s) { return std::string(s.begin(), s.end()); };
  std::snprintf(out, sizeof out, "%s: %d:%02d", ascii(lang::GetText(462)).c_str(), 5, 7);
  EXPECT_EQ(std::string(out), "M/C TIMER: 5:07");
  std::snprintf(out, sizeof out, "%s %s", ascii(lang::GetText(434)).c_str(),
                ascii(lang::GetText(435)).c_str());
  EXPECT_EQ(std::string(out), "COPY TO USB");
  std::snprintf(out, sizeof out, "%s %d %s", ascii(lang::GetText(286)).c_str(), 5,
                ascii(lang::GetText(342)).c_str());
  EXPECT_EQ(std::string(out), "SAMPLE 5 MIN");
}

TEST_P(EveryLanguageTest, EveryCataloguedPictureLoadsAtItsButtonSize) {
  for (int index = lang::kFirstButtonPicture; index <= lang::kLastButtonPicture; ++index) {
    // From this language's own folder, not through a fallback.
    EXPECT_TRUE(std::filesystem::exists(
        Folder() / "Bitmaps" / std::string(lang::kButtonPictures[static_cast<std::size_t>(index)])))
        << index;
    const auto picture = lang::LoadButtonBitmap(index);
    ASSERT_TRUE(picture) << lang::kButtonPictures[static_cast<std::size_t>(index)];
    EXPECT_EQ(picture->Dimensions(), ButtonSize(index))
        << lang::kButtonPictures[static_cast<std::size_t>(index)];
  }
}

// The heights of the label's lines in a button picture: in each run of
// rows that hold label ink (white over the dark key, inside its rim), the
// rows that carry at least a third of the run's fullest row. That counts the
// capitals' full height and leaves out the thin overshoot of round letters
// and the tail of a slash.
std::vector<int> LabelLineHeights(const draw::Surface& picture) {
  std::vector<int> row_ink;
  for (int y = 3; y < picture.Height() - 3; ++y) {
    int ink = 0;
    for (int x = 3; x < picture.Width() - 3; ++x) ink += picture.At(x, y).r >= 128 ? 1 : 0;
    row_ink.push_back(ink);
  }
  row_ink.push_back(0);
  const int picture_fullest = *std::max_element(row_ink.begin(), row_ink.end());
  std::vector<int> heights;
  std::size_t start = 0;
  for (std::size_t y = 0; y < row_ink.size(); ++y) {
    if (row_ink[y] != 0) continue;
    if (y > start) {
      const int fullest = *std::max_element(row_ink.begin() + static_cast<long>(start),
                                            row_ink.begin() + static_cast<long>(y));
      // Accents standing clear above their capitals (the dots of Ä, the
      // acute of Ó) make short, sparse runs of their own: no line.
      if (4 * fullest < picture_fullest) {
        start = y + 1;
        continue;
      }
      heights.push_back(static_cast<int>(std::count_if(
          row_ink.begin() + static_cast<long>(start), row_ink.begin() + static_cast<long>(y),
          [&](int ink) { return 3 * ink >= fullest; })));
    }
    start = y + 1;
  }
  return heights;
}

// The height of a label's capitals: its shortest line. An accent run
// that still passes as a line (a long row of them) is far shorter than the
// capitals: runs under a third of the tallest are left out too.
int CapitalHeight(const draw::Surface& picture) {
  const std::vector<int> heights = LabelLineHeights(picture);
  if (heights.empty()) return 0;
  const int tallest = *std::max_element(heights.begin(), heights.end());
  int shortest = tallest;
  for (int height : heights) {
    if (3 * height >= tallest) shortest = std::min(shortest, height);
  }
  return shortest;
}

TEST_P(EveryLanguageTest, ButtonsSeenTogetherShareOneTextSizeAndNoLabelIsTiny) {
  // Capitals of the least label size, drawn as the pictures draw them.
  draw::Surface least(60, 30);
  draw::Canvas canvas(least);
  draw::DrawTextAt(canvas, draw::Font("Tahoma", 12, 700), u"HEAT", {2, 2},
                   {draw::Color{255, 255, 255}});
  const int least_height = CapitalHeight(least);
  ASSERT_GT(least_height, 5);

  const std::vector<std::vector<int>> families = {{1, 2, 3, 4, 5, 6},         // main bar
                                                  {64, 65, 66, 67, 68, 69}};  // graph window
  for (const std::vector<int>& family : families) {
    std::set<int> heights;
    for (int index : family) {
      const auto picture = lang::LoadButtonBitmap(index);
      ASSERT_TRUE(picture) << index;
      heights.insert(CapitalHeight(*picture));
    }
    EXPECT_EQ(heights.size(), 1u) << "family of picture " << family.front();
  }
  for (int index = lang::kFirstButtonPicture; index <= lang::kLastButtonPicture; ++index) {
    const auto picture = lang::LoadButtonBitmap(index);
    ASSERT_TRUE(picture) << index;
    EXPECT_GE(CapitalHeight(*picture), least_height)
        << lang::kButtonPictures[static_cast<std::size_t>(index)];
  }
}

TEST_P(EveryLanguageTest, EveryHelpTextIsReadWhole) {
  for (const lang::HelpText& help : lang::kHelpTexts) {
    // In the language's own folder (in English where it has no wording yet).
    EXPECT_TRUE(std::filesystem::exists(Folder() / std::string(help.file))) << help.file;
    const std::u16string text = lang::ReadHelpText(help.file, help.limit);
    EXPECT_GT(text.size(), 100u) << help.file;
    EXPECT_EQ(text.substr(0, 1), u"\uFEFF") << help.file;
    // The whole file fits, so the text ends with its last line end.
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n") << help.file;
    EXPECT_FALSE(lang::GetText(help.caption_id).empty()) << help.file;
  }
}

TEST_P(EveryLanguageTest, WarningsCarryTheirNumbersAndHaveHelp) {
  const std::filesystem::path folder = Folder();
  for (const auto& file : warnings::kWarningsFiles) {
    EXPECT_TRUE(std::filesystem::exists(folder / std::string(file.file))) << file.file;
    for (int node = file.first_node; node <= file.last_node; ++node) {
      int found = 0;
      for (int warning = 1; warning < 100; ++warning) {
        const std::u16string text = warnings::GetWarningText(node, warning);
        if (text.empty()) continue;
        ++found;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X", node, warning);
        EXPECT_EQ(text.substr(0, 4), std::u16string(hex, hex + 4)) << file.file;
        const int help_node = (node >= 2 && node <= 7) ? 2 : node;
        char name[64];
        std::snprintf(name, sizeof name, "NID_%02d_WARNING_ID_%02d", help_node, warning);
        const auto picture =
            draw::LoadBmpFile((folder / "WarningBitmaps" / (std::string(name) + ".bmp")).string());
        EXPECT_TRUE(picture) << name;
        EXPECT_TRUE(
            std::filesystem::exists(folder / "WarningBitmaps" / (std::string(name) + ".txt")))
            << name;
      }
      EXPECT_GE(found, 3) << file.file;
    }
  }
  for (int k = 141; k <= 144; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "IMG_%04d.bmp", k);
    EXPECT_TRUE(draw::LoadBmpFile(
        (std::filesystem::path(PANEL_DATA_DIR) / "Hard Disk" / "CommonBitmaps" / name).string()))
        << name;
  }
  EXPECT_FALSE(warnings::GetWarningText(14, 5).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguageTest, ::testing::ValuesIn(lang::kLanguages),
                         LanguageName);

}  // namespace
}  // namespace tests
