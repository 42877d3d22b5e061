/*
 * Checks what the language library reads from the selected language's folder: help texts cut at a
 * byte limit, and button pictures found by their catalogue index. Each test first writes its files
 * to the fixture's panel disk, then calls the reader and compares the result. Where the selected
 * language has no file the English one is expected, and an empty text or no picture when that is
 * missing too.
 */
#include <gtest/gtest.h>

#include "lang/button_pictures.h"
#include "lang/help_text.h"
#include "lang/lang_fixture.h"
#include "lang/picture_slots.h"
#include "lang/string_table.h"
#include "platform/draw/bitmap.h"

namespace {

namespace draw = platform::draw;
using lang_test::PanelRootTest;
using lang_test::Utf16File;

class ResourcesTest : public PanelRootTest {
 protected:
  // One solid colour fills the picture, so a single pixel tells a test which folder's file was
  // loaded.
  void PutPicture(const std::string& folder, int index, int width, int height, draw::Color c) {
    Put(Disk() / "Languages" / folder / "Bitmaps" /
            std::string(lang::kButtonPictures[static_cast<std::size_t>(index)]),
        draw::EncodeBmp24(draw::Surface(width, height, c)));
  }
};

TEST_F(ResourcesTest, HelpTextOf5000BytesStopsAtTheLimitAndIsTerminated) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 2500; ++i) {
    bytes.push_back(static_cast<std::uint8_t>('a' + i % 26));
    bytes.push_back(0x01);  // every unit U+01xx, so a lone low byte shows
  }
  Put(Disk() / "Languages" / "EN" / "PlenumDiffHelp.txt", bytes);
  // The filler shows which units the reader wrote: no '#' may remain at 1000 or 1998 afterwards.
  std::vector<char16_t> buffer(1999, u'#');
  lang::ReadHelpText("PlenumDiffHelp.txt", buffer, 1999);
  // Unit 998 is made of bytes 1996 and 1997, the last whole pair within the limit: 998 % 26 is 10,
  // which gives 'k' and so U+016B.
  EXPECT_EQ(buffer[998], static_cast<char16_t>(0x0100 | ('a' + 998 % 26)));
  // 1999 bytes: the 1000th unit gets only its low byte.
  EXPECT_EQ(buffer[999], static_cast<char16_t>('a' + 999 % 26));
  EXPECT_EQ(buffer[1000], u'\0');
  EXPECT_EQ(buffer[1998], u'\0');
  // 999 whole units and the half one make 1000.
  EXPECT_EQ(lang::ReadHelpText("PlenumDiffHelp.txt", 1999).size(), 1000u);
}

TEST_F(ResourcesTest, HelpTextKeepsItsByteOrderMarkAndLineBreaks) {
  Put(Disk() / "Languages" / "EN" / "BphCalibHelp.txt", Utf16File(u"Line one\r\nLine two"));
  EXPECT_EQ(lang::ReadHelpText("BphCalibHelp.txt", 1999), u"\uFEFFLine one\r\nLine two");
}

TEST_F(ResourcesTest, HelpTextFallsBackToEnglishThenEmpty) {
  // Written before the first lang call, because the language is taken from this file when a text
  // is first needed.
  PutText(Disk() / "TellanLangConfig.txt", "French");
  Put(Disk() / "Languages" / "EN" / "BphCalibHelp.txt", Utf16File(u"english"));
  Put(Disk() / "Languages" / "FR" / "BphCalibHelp.txt", Utf16File(u"fran\u00e7ais"));
  EXPECT_EQ(lang::ReadHelpText("BphCalibHelp.txt", 1999), u"\uFEFFfran\u00e7ais");
  Put(Disk() / "Languages" / "EN" / "PlenumDiffHelp.txt", Utf16File(u"english"));
  EXPECT_EQ(lang::ReadHelpText("PlenumDiffHelp.txt", 1999), u"\uFEFFenglish");
  EXPECT_EQ(lang::ReadHelpText("DiagnosticScreenHelp.txt", 1999), u"");
  ASSERT_NE(lang::FindHelpText("SelectDryingCriteriaHelp.txt"), nullptr);
  EXPECT_EQ(lang::FindHelpText("SelectDryingCriteriaHelp.txt")->limit, 2998u);
  EXPECT_EQ(lang::FindHelpText("NoDryingCriteriaSelectedHelp.txt")->caption_id, 450);
}

TEST_F(ResourcesTest, PicturesOfLanguagesWithoutAFolderComeFromEnglish) {
  PutPicture("EN", 1, 105, 40, draw::Rgb(1, 2, 3));
  // 0 is English itself; 13 lies past the last language and is served from the EN folder.
  for (int number : {0, 13}) {
    lang::SelectLanguage(number);
    EXPECT_EQ(lang::ButtonPicturePath(1),
              "Languages\\EN\\Bitmaps\\GRAPHIC_001_MAIN_TIMERS_BUTTON.BMP");
    const auto picture = lang::LoadButtonBitmap(1);
    ASSERT_TRUE(picture) << number;
    EXPECT_EQ(picture->Dimensions(), (draw::Size{105, 40}));
  }
  EXPECT_FALSE(lang::LoadButtonBitmap(2));   // missing file
  EXPECT_FALSE(lang::LoadButtonBitmap(0));   // the place holder
  EXPECT_FALSE(lang::LoadButtonBitmap(74));  // outside the catalogue
}

TEST_F(ResourcesTest, DamagedPictureGivesNoPicture) {
  // Starts with the BM signature but ends after 8 bytes, short of the 14-byte file header of a
  // BMP.
  Put(Disk() / "Languages" / "EN" / "Bitmaps" / "GRAPHIC_041_SCREEN_EXIT_BUTTON.BMP",
      {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0});
  EXPECT_FALSE(lang::LoadButtonBitmap(41));
}

TEST_F(ResourcesTest, SlotsFollowALanguageChangeAndFallBackToEnglish) {
  PutPicture("EN", 1, 105, 40, draw::Rgb(10, 0, 0));
  PutPicture("FR", 1, 105, 40, draw::Rgb(0, 20, 0));
  PutPicture("EN", 3, 105, 40, draw::Rgb(30, 0, 0));  // no French one
  lang::PictureSlot timers(1);
  lang::PictureSlot missing(2);
  lang::PictureSlot english_only(3);
  timers.Load();
  missing.Load();
  english_only.Load();
  ASSERT_NE(timers.Picture(), nullptr);
  EXPECT_EQ(timers.Picture()->At(0, 0), draw::Rgb(10, 0, 0));
  EXPECT_EQ(missing.Picture(), nullptr);
  lang::SelectLanguage(5);
  // The new language must be selected first, as the reload reads from its folder. No slot's Load
  // is called again: the reload itself refreshes the slots.
  lang::ReloadButtonBitmaps();
  ASSERT_NE(timers.Picture(), nullptr);
  EXPECT_EQ(timers.Picture()->At(0, 0), draw::Rgb(0, 20, 0));
  EXPECT_EQ(missing.Picture(), nullptr);
  ASSERT_NE(english_only.Picture(), nullptr);
  EXPECT_EQ(english_only.Picture()->At(0, 0), draw::Rgb(30, 0, 0));
}

}  // namespace
