/*
 * Checks the string table behind lang::GetText, which is filled from the string file of the
 * language named in TellanLangConfig.txt. A test writes its files first, since the first lookup
 * loads the table and later ones reuse it. SelectLanguage loads again and rewrites the
 * configuration, but entries that the new file does not reach keep their old text. The remaining
 * tests fix the limits on line length, number of lines and bytes read.
 */
#include "lang/string_table.h"

#include <gtest/gtest.h>

#include <array>

#include "lang/lang_fixture.h"
#include "lang/language_config.h"

namespace {

using lang_test::PanelRootTest;
using lang_test::Utf16File;

class StringTableTest : public PanelRootTest {
 protected:
  void PutStrings(const std::string& folder, const std::string& file, const std::u16string& text) {
    Put(Disk() / "Languages" / folder / file, Utf16File(text));
  }
  void PutEnglish(const std::u16string& text) { PutStrings("EN", "EnglishStrings.txt", text); }
};

// Only an exact match counts: a different case, a trailing line end or an unknown name gives 0,
// English. Entries outside the table, on either side, also name the EN folder.
TEST(LanguageNames, NumbersByExactName) {
  const struct {
    const char* name;
    int number;
  } cases[] = {{"English", 0}, {"Bulgarian", 1},  {"Dutch", 4}, {"German", 6}, {"Spanish", 12},
               {"german", 0},  {"German\r\n", 0}, {"", 0},      {"Klingon", 0}};
  for (const auto& c : cases) EXPECT_EQ(lang::LanguageNumberFromName(c.name), c.number) << c.name;
  EXPECT_EQ(lang::LanguageEntry(13).folder, "EN");
  EXPECT_EQ(lang::LanguageEntry(-1).folder, "EN");
  EXPECT_EQ(lang::LanguageFolder(5), "Languages\\FR\\");
}

TEST_F(StringTableTest, ConfigurationWithLineEndSelectsEnglishAndStaysUnchanged) {
  PutText(Disk() / "TellanLangConfig.txt", "German\r\n");
  // Present so that a reader which trimmed the line end would show "Hallo" and fail.
  PutStrings("DE", "GermanStrings.txt", u"Hallo\r\n");
  PutEnglish(u"Hello\r\n");
  EXPECT_EQ(lang::GetText(1), u"Hello");
  EXPECT_EQ(lang::CurrentLanguage(), 0);
  EXPECT_EQ(Slurp(Disk() / "TellanLangConfig.txt"), "German\r\n");
}

TEST_F(StringTableTest, ExactNameSelectsThatLanguage) {
  PutText(Disk() / "TellanLangConfig.txt", "German");
  PutStrings("DE", "GermanStrings.txt", u"Hallo\r\n");
  PutEnglish(u"Hello\r\n");
  EXPECT_EQ(lang::GetText(1), u"Hallo");
  EXPECT_EQ(lang::CurrentLanguage(), 6);
}

TEST_F(StringTableTest, MissingConfigurationIsCreatedWithEnglish) {
  PutEnglish(u"Hello\r\n");
  EXPECT_EQ(lang::GetText(1), u"Hello");
  // Written without a line end, so that the exact comparison finds the name at the next start.
  EXPECT_EQ(Slurp(Disk() / "TellanLangConfig.txt"), "English");
}

TEST_F(StringTableTest, WithoutHardDiskEverythingLivesAtTheRoot) {
  // Without this folder the panel root itself takes the place of the disk, for the strings and the
  // configuration alike.
  std::filesystem::remove_all(Disk());
  Put(Panel() / "Languages" / "EN" / "EnglishStrings.txt", Utf16File(u"Root\r\n"));
  EXPECT_EQ(lang::GetText(1), u"Root");
  EXPECT_EQ(Slurp(Panel() / "TellanLangConfig.txt"), "English");
}

TEST_F(StringTableTest, LinesArePositionalAndCrEndsTheText) {
  // An empty line keeps its place; units between CR and LF are dropped; a
  // line with an LF only keeps all of its units.
  PutEnglish(u"first\r\n\r\nthird\rjunk\nfourth\n");
  EXPECT_EQ(lang::GetText(1), u"first");
  EXPECT_EQ(lang::GetText(2), u"");
  EXPECT_EQ(lang::GetText(3), u"third");
  EXPECT_EQ(lang::GetText(4), u"fourth");
}

TEST_F(StringTableTest, LastLineWithoutLineEndIsNotStored) {
  PutEnglish(u"one\r\ntwo\r\nthree");
  EXPECT_EQ(lang::GetText(2), u"two");
  EXPECT_EQ(lang::GetText(3), u"");
  // The entry keeps what an earlier language put there.
  PutStrings("FR", "FrenchStrings.txt", u"un\r\ndeux\r\ntrois\r\n");
  // French fills entry 3 with "trois". Going back to English stores only its two ended lines, so
  // the unfinished "three" does not replace it.
  lang::SelectLanguage(5);
  lang::SelectLanguage(0);
  EXPECT_EQ(lang::GetText(3), u"trois");
}

TEST_F(StringTableTest, LongLineIsCutTo150InTableAnd100ByGetString) {
  std::u16string line;
  for (int i = 0; i < 200; ++i) line += static_cast<char16_t>(u'A' + i % 26);
  PutEnglish(line + u"\r\nnext\r\n");
  EXPECT_EQ(lang::GetText(1), line.substr(0, 100));
  // Ids count from 1 and table entries from 0, so id 1 is entry 0. The entry holds 150 units while
  // GetText hands out 100 of them.
  EXPECT_EQ(lang::StringTableEntry(0), line.substr(0, 150));
  // What is cut from the long line is skipped up to its LF and does not spill into id 2.
  EXPECT_EQ(lang::GetText(2), u"next");
}

TEST_F(StringTableTest, FileWithoutAnyLineEndNeitherOverrunsNorStores) {
  // 16000 units with no LF: the line buffer must not grow past what an
  // entry keeps.
  PutEnglish(std::u16string(16000, u'x'));
  EXPECT_EQ(lang::GetText(1), u"");
}

TEST_F(StringTableTest, TwelveHundredLinesFillIdsUpTo1000) {
  // Short lines so the file stays under the 32768 bytes that are read.
  PutEnglish(Lines(1200, [](int i) { return U(std::to_string(i)); }));
  EXPECT_EQ(lang::GetText(1), u"1");
  EXPECT_EQ(lang::GetText(1000), u"1000");
  EXPECT_EQ(lang::GetText(1001), u"");
}

TEST_F(StringTableTest, OnlyThe32768FirstBytesAreRead) {
  // 510 lines of 64 bytes after the mark end at byte 32642, "x" at 32648;
  // the next line would end at byte 32772, past what is read.
  std::u16string text = Lines(510, [](int) { return std::u16string(30, u'a'); });
  text += u"x\r\n" + std::u16string(60, u'y') + u"\r\n";
  PutEnglish(text);
  EXPECT_EQ(lang::GetText(511), u"x");
  EXPECT_EQ(lang::GetText(512), u"");
}

TEST_F(StringTableTest, ShorterLanguageLeavesLaterIdsOfTheFirst) {
  PutEnglish(Lines(470, [](int i) { return u"en" + U(std::to_string(i)); }));
  PutStrings("DA", "DanishStrings.txt",
             Lines(400, [](int i) { return u"da" + U(std::to_string(i)); }));
  EXPECT_EQ(lang::GetText(470), u"en470");
  lang::SelectLanguage(3);
  EXPECT_EQ(lang::GetText(400), u"da400");
  // Loading Danish does not clear the table: its 400 lines replace ids 1 to 400 and leave the
  // English text from 401 on.
  EXPECT_EQ(lang::GetText(401), u"en401");
  EXPECT_EQ(lang::GetText(470), u"en470");
  EXPECT_EQ(Slurp(Disk() / "TellanLangConfig.txt"), "Danish");
}

TEST_F(StringTableTest, IdZeroLeavesTheDestinationUntouched) {
  PutEnglish(u"Hello\r\n");
  std::array<char16_t, lang::kStringBufferUnits> buffer;
  // A filler other than zero tells an untouched buffer from one that was given an empty text.
  buffer.fill(u'#');
  lang::GetString(0, buffer);
  EXPECT_EQ(buffer[0], u'#');
  EXPECT_EQ(buffer[100], u'#');
  lang::GetString(1, buffer);
  // Building the string from a bare pointer relies on GetString ending the text with a zero;
  // otherwise the '#' filler would follow.
  EXPECT_EQ(std::u16string(buffer.data()), u"Hello");
}

TEST_F(StringTableTest, MissingLanguageFallsBackToEnglish) {
  PutEnglish(u"Hello\r\n");
  // 6 is a real language whose file is missing here; 13 and 255 are no languages at all.
  for (int number : {6, 13, 255}) {
    lang::SelectLanguage(number);
    EXPECT_EQ(lang::GetText(1), u"Hello") << number;
  }
  // The number is kept as it was given, even though the texts and the configuration are English.
  EXPECT_EQ(lang::CurrentLanguage(), 255);
  // A number outside 1..12 is written as English.
  EXPECT_EQ(Slurp(Disk() / "TellanLangConfig.txt"), "English");
  // German is written although its string file is missing: the configuration follows the choice,
  // not the file that served it.
  lang::SelectLanguage(6);
  EXPECT_EQ(Slurp(Disk() / "TellanLangConfig.txt"), "German");
}

// Depends on the fixture's reset leaving the table blank, since texts of an earlier test would
// otherwise still be there.
TEST_F(StringTableTest, NoStringFileAtAllGivesEmptyTexts) {
  EXPECT_EQ(lang::GetText(1), u"");
  EXPECT_EQ(lang::GetText(470), u"");
}

TEST_F(StringTableTest, TablesAreLoadedOnceUntilALanguageChange) {
  PutEnglish(u"old\r\n");
  EXPECT_EQ(lang::GetText(1), u"old");
  PutEnglish(u"new\r\n");
  EXPECT_EQ(lang::GetText(1), u"old");
  // Selecting the language already in use is enough to have the file read again.
  lang::SelectLanguage(0);
  EXPECT_EQ(lang::GetText(1), u"new");
}

}  // namespace
