// Checks of the English language folder that the generator builds: what the
// screens will actually read on a fresh panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "lang/button_pictures.h"
#include "lang/help_text.h"
#include "lang/string_table.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/settings.h"
#include "warnings/warning_tables.h"

namespace {

namespace draw = platform::draw;

class LanguageDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::CurrentSettings();
    platform::Settings settings = saved_;
    settings.panel_root = PANEL_DATA_DIR;
    platform::SetSettings(settings);
    lang::ResetLanguageState();
    // The first load creates the configuration file; the data tree is
    // installed as it is, so it must not keep one.
    lang::EnsureLanguageLoaded();
    std::filesystem::remove(std::filesystem::path(PANEL_DATA_DIR) / "Hard Disk" /
                            "TellanLangConfig.txt");
  }
  void TearDown() override {
    platform::SetSettings(saved_);
    lang::ResetLanguageState();
  }
  platform::Settings saved_;
};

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

TEST_F(LanguageDataTest, EveryStringIdHasATextThatIsSafeAsAPattern) {
  for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
    const std::u16string text = lang::GetText(id);
    EXPECT_FALSE(text.empty()) << "id " << id;
    // Screens splice texts into their own patterns ("%s: %d"); none of the
    // ids is itself handed to a formatter, so no text may hold a
    // conversion that would make it one.
    EXPECT_EQ(text.find(u'%'), std::u16string::npos) << "id " << id;
    EXPECT_LE(text.size(), lang::kStringChars) << "id " << id;
  }
  // One of a unit is singular ("+/- 1 DEGREE", not "+/- 1 DEGREES").
  for (int id = lang::kFirstStringId; id <= lang::kLastStringId; ++id) {
    const std::u16string text = u" " + lang::GetText(id) + u" ";
    for (std::u16string_view unit : {u"DEGREES", u"MINUTES", u"HOURS", u"SECONDS", u"DAYS",
                                     u"BUSHELS", u"TONNES", u"POINTS", u"PERCENT"}) {
      EXPECT_EQ(text.find(u" 1 " + std::u16string(unit) + u" "), std::u16string::npos)
          << "id " << id;
    }
  }
  // Texts the screens join behind a label with ": " or " " bring no colon.
  for (int id : {38, 39, 50, 51, 55, 283, 284, 288, 308, 423, 424, 425, 462}) {
    const std::u16string text = lang::GetText(id);
    EXPECT_NE(text.back(), u':') << "id " << id;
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

TEST_F(LanguageDataTest, EveryCataloguedPictureLoadsAtItsButtonSize) {
  for (int index = lang::kFirstButtonPicture; index <= lang::kLastButtonPicture; ++index) {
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
  std::vector<int> heights;
  std::size_t start = 0;
  for (std::size_t y = 0; y < row_ink.size(); ++y) {
    if (row_ink[y] != 0) continue;
    if (y > start) {
      const int fullest = *std::max_element(row_ink.begin() + static_cast<long>(start),
                                            row_ink.begin() + static_cast<long>(y));
      heights.push_back(static_cast<int>(std::count_if(
          row_ink.begin() + static_cast<long>(start), row_ink.begin() + static_cast<long>(y),
          [&](int ink) { return 3 * ink >= fullest; })));
    }
    start = y + 1;
  }
  return heights;
}

// The height of a label's capitals: its shortest line.
int CapitalHeight(const draw::Surface& picture) {
  const std::vector<int> heights = LabelLineHeights(picture);
  return heights.empty() ? 0 : *std::min_element(heights.begin(), heights.end());
}

TEST_F(LanguageDataTest, ButtonsSeenTogetherShareOneTextSizeAndNoLabelIsTiny) {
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

TEST_F(LanguageDataTest, EveryHelpTextIsReadWhole) {
  for (const lang::HelpText& help : lang::kHelpTexts) {
    const std::u16string text = lang::ReadHelpText(help.file, help.limit);
    EXPECT_GT(text.size(), 100u) << help.file;
    EXPECT_EQ(text.substr(0, 1), u"\uFEFF") << help.file;
    // The whole file fits, so the text ends with its last line end.
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n") << help.file;
    EXPECT_FALSE(lang::GetText(help.caption_id).empty()) << help.file;
  }
}

TEST_F(LanguageDataTest, WarningsCarryTheirNumbersAndHaveHelp) {
  const std::filesystem::path folder =
      std::filesystem::path(PANEL_DATA_DIR) / "Hard Disk" / "Languages" / "EN";
  for (const auto& file : warnings::kWarningsFiles) {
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

}  // namespace
