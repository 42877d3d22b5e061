/*
 * Checks how warning texts are loaded, looked up and split, against small files that each test
 * writes into the panel's disk folder. A test puts its files down first, through PutWarnings, and
 * then asks for a node and warning number. Catalogue makes each line carry its own node, number
 * and tag, so an expected string proves which file and line the answer came from. The split test
 * at the end needs no files.
 */
#include "warnings/warning_tables.h"

#include <gtest/gtest.h>

#include <array>

#include "lang/lang_fixture.h"
#include "lang/string_table.h"

namespace {

using lang_test::PanelRootTest;
using lang_test::Utf16File;

class WarningTablesTest : public PanelRootTest {
 protected:
  void PutWarnings(const std::string& folder, const std::string& file, const std::u16string& text) {
    Put(Disk() / "Languages" / folder / file, Utf16File(text));
  }
  static std::u16string Catalogue(const std::string& tag, int node, int count) {
    return Lines(count + 1, [&](int line) {
      if (line == 1) return U(tag + " header");
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X%02X", node, line - 1);
      return U(std::string(hex) + " " + tag + " warning " + std::to_string(line - 1));
    });
  }
};

TEST_F(WarningTablesTest, WarningNumberReadsTheLineAfterIt) {
  PutWarnings("EN", "WarningsFH2.txt", Catalogue("fh2", 3, 9));
  EXPECT_EQ(warnings::GetWarningText(3, 7), u"0307 fh2 warning 7");
  // Line 1 is never shown: warning 0 means none.
  EXPECT_EQ(warnings::GetWarningText(3, 0), u"");
  EXPECT_EQ(warnings::GetWarningText(0, 7), u"");
}

TEST_F(WarningTablesTest, NodesWithoutAFileHaveNoText) {
  for (const auto& f : warnings::kWarningsFiles) {
    PutWarnings("EN", std::string(f.file), Catalogue(std::string(f.file), f.first_node, 3));
  }
  EXPECT_EQ(warnings::GetWarningText(1, 2), u"0102 WarningsDIO.txt warning 2");
  EXPECT_EQ(warnings::GetWarningText(14, 1), u"0E01 WarningsMIO.txt warning 1");
  EXPECT_EQ(warnings::GetWarningText(15, 3), u"0F03 WarningsMC.txt warning 3");
  for (int node : {8, 9, 13, 16, 255}) EXPECT_EQ(warnings::GetWarningText(node, 1), u"") << node;
}

TEST_F(WarningTablesTest, TextIsCutTo149AndTerminatedAtUnit149) {
  PutWarnings("EN", "WarningsDIO.txt", u"header\r\n" + std::u16string(200, u'w') + u"\r\n");
  // Filled with a marker so that the test can tell a written unit from an untouched one: unit 149
  // must become the terminator and unit 150 must still be '#'.
  std::array<char16_t, 160> dest;
  dest.fill(u'#');
  warnings::GetWarningText(1, 1, dest);
  EXPECT_EQ(std::u16string(dest.data()), std::u16string(149, u'w'));
  EXPECT_EQ(dest[149], u'\0');
  EXPECT_EQ(dest[150], u'#');
}

TEST_F(WarningTablesTest, MissingFileOfTheLanguageIsReadFromEnglish) {
  PutText(Disk() / "TellanLangConfig.txt", "Polish");
  PutWarnings("EN", "WarningsMIO.txt", Catalogue("en", 14, 5));
  PutWarnings("EN", "WarningsDIO.txt", Catalogue("en", 1, 5));
  PutWarnings("PL", "WarningsDIO.txt", Catalogue("pl", 1, 5));
  EXPECT_EQ(warnings::GetWarningText(1, 5), u"0105 pl warning 5");
  EXPECT_EQ(warnings::GetWarningText(14, 5), u"0E05 en warning 5");
}

// The Spanish file has only three warnings, so after the switch warning 3 is replaced while
// warning 6 keeps its English text.
TEST_F(WarningTablesTest, TablesAreNotClearedByALoad) {
  PutWarnings("EN", "WarningsMC.txt", Catalogue("en", 15, 6));
  PutWarnings("ES", "WarningsMC.txt", Catalogue("es", 15, 3));
  EXPECT_EQ(warnings::GetWarningText(15, 6), u"0F06 en warning 6");
  lang::SelectLanguage(12);
  EXPECT_EQ(warnings::GetWarningText(15, 3), u"0F03 es warning 3");
  EXPECT_EQ(warnings::GetWarningText(15, 6), u"0F06 en warning 6");
}

TEST_F(WarningTablesTest, HelpPathsFollowTheLanguageAndTheDisk) {
  EXPECT_EQ(warnings::WarningPicturePath(2, 7),
            "\\Hard Disk\\Languages\\EN\\WarningBitmaps\\NID_02_WARNING_ID_07.bmp");
  lang::SelectLanguage(7);
  // The node is decimal in these file names, NID_14, while the warning texts write the same node
  // in hex, 0E.
  EXPECT_EQ(warnings::WarningTextPath(14, 5),
            "\\Hard Disk\\Languages\\HU\\WarningBitmaps\\NID_14_WARNING_ID_05.txt");
  lang::SelectLanguage(13);
  // Without the disk folder the path becomes relative and names EN, although language 13 is
  // selected.
  std::filesystem::remove_all(Disk());
  EXPECT_EQ(warnings::WarningTextPath(1, 12),
            "Languages\\EN\\WarningBitmaps\\NID_01_WARNING_ID_12.txt");
}

TEST(SplitWarningText, Cases) {
  auto text = [](std::initializer_list<int> spaces, int length) {
    std::u16string t(static_cast<std::size_t>(length), u'x');
    for (int s : spaces) t[static_cast<std::size_t>(s)] = u' ';
    return t;
  };
  // first and second are the expected lengths of the halves. The space at the cut belongs to
  // neither, so 20 and 40 come from 61 units, while a cut without a space loses nothing. In the
  // last case 120 units become 99, the middle is 49, and the space at 45 leaves 45 and 53.
  const struct {
    const char* name;
    std::u16string input;
    std::size_t max;
    std::size_t first;
    std::size_t second;
  } cases[] = {
      // Middle 30: the space at 35 lies after it, so the cut is at 20.
      {"spaces at 20 and 35 of 61", text({20, 35}, 61), 99, 20, 40},
      {"last space before the middle", text({5, 12, 29, 31}, 61), 99, 29, 31},
      {"space exactly at the middle is after it", text({30}, 60), 99, 30, 29},
      {"no space at all: cut in the middle", text({}, 70), 99, 35, 35},
      {"cut to the maximum first", text({10, 45, 60}, 120), 99, 45, 53},
  };
  for (const auto& c : cases) {
    const auto split = warnings::SplitWarningText(c.input, c.max);
    EXPECT_EQ(split.first.size(), c.first) << c.name;
    EXPECT_EQ(split.second.size(), c.second) << c.name;
  }
  const auto words = warnings::SplitWarningText(u"0205 FLAME FAILURE ON FAN/HEATER", 99);
  EXPECT_EQ(words.first, u"0205 FLAME");
  EXPECT_EQ(words.second, u"FAILURE ON FAN/HEATER");
}

}  // namespace
