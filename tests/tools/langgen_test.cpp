// The generator on small source trees of its own: what a language that
// brings only some of its files gets, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class LanggenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("langgen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // English as the project delivers it, and a German folder to fill.
    fs::create_directories(dir_ / "src");
    fs::copy(fs::path(LANG_SOURCE_DIR) / "en", dir_ / "src" / "en", fs::copy_options::recursive);
    fs::create_directories(dir_ / "src" / "de");
    fs::copy_file(fs::path(LANG_SOURCE_DIR) / "de" / "strings.txt",
                  dir_ / "src" / "de" / "strings.txt");
    fs::copy_file(fs::path(LANG_SOURCE_DIR) / "de" / "buttons.txt",
                  dir_ / "src" / "de" / "buttons.txt");
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run() {
    const std::string command = std::string(LANGGEN_PROGRAM) + " '" + (dir_ / "src").string() +
                                "' '" + (dir_ / "out").string() + "' 2>'" +
                                (dir_ / "errors.txt").string() + "'";
    return std::system(command.c_str());
  }
  std::string Errors() const { return Read(dir_ / "errors.txt"); }
  fs::path Folder(const char* code) const {
    return dir_ / "out" / "Hard Disk" / "Languages" / code;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const fs::path& path, const std::string& text) {
    std::ofstream(dir_ / "src" / path, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path dir_;
};

TEST_F(LanggenTest, ALanguageWithoutHelpOrWarningsGetsTheEnglishOnes) {
  ASSERT_EQ(Run(), 0) << Errors();
  // Its own strings, in its own string file.
  EXPECT_TRUE(fs::exists(Folder("DE") / "GermanStrings.txt"));
  EXPECT_NE(Read(Folder("DE") / "GermanStrings.txt"), Read(Folder("EN") / "EnglishStrings.txt"));
  // Help texts, warnings files and per-warning help exactly as in English.
  for (const char* file : {"PlenumDiffHelp.txt", "WarningsMIO.txt", "WarningsFH6.txt",
                           "WarningBitmaps/NID_14_WARNING_ID_05.txt"}) {
    ASSERT_TRUE(fs::exists(Folder("DE") / file)) << file;
    EXPECT_EQ(Read(Folder("DE") / file), Read(Folder("EN") / file)) << file;
  }
  // A language with no source folder gets no folder: the panel reads English.
  EXPECT_FALSE(fs::exists(Folder("RU")));
}

TEST_F(LanggenTest, ItsOwnHelpTextReplacesTheEnglishOne) {
  fs::create_directories(dir_ / "src" / "de" / "help");
  Write("de/help/PlenumDiffHelp.txt",
        "BRENNER-SCHALTDIFFERENZ\n\nDie Differenz ist, wie weit die Heizluft vom Sollwert "
        "abweichen darf, bevor der Brenner schaltet.\n");
  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_NE(Read(Folder("DE") / "PlenumDiffHelp.txt"), Read(Folder("EN") / "PlenumDiffHelp.txt"));
  EXPECT_EQ(Read(Folder("DE") / "BphCalibHelp.txt"), Read(Folder("EN") / "BphCalibHelp.txt"));
}

// Each fault names its file and entry and fails the build.
struct Fault {
  const char* name;
  const char* file;
  const char* text;
  const char* message;
};
const Fault kFaults[] = {
    {"LabelTooWide", "de/buttons.txt", "1\tZEITSCHALTUHRENEINSTELLUNGEN\n", "family main"},
    {"NoGlyph", "de/buttons.txt", "1\tTIMER \xee\x80\x80\n", "no glyph for U+E000"},
    {"PercentInAString", "de/strings.txt", "3\tHILFE 100 %\n", "holds a %"},
    {"WarningTitleTooWide", "de/warnings/MC.txt",
     "title\tWARNUNGEN DER FEUCHTEREGELUNG DES TROCKNERS\nnote\tSchritte unten.\n1\tFEHLER\n",
     "title too wide"},
};

TEST_F(LanggenTest, ASourceThatWouldOverflowOrShowABoxIsRefused) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    fs::remove_all(dir_ / "src" / "de");
    fs::create_directories(dir_ / "src" / "de" / "warnings");
    for (const char* file : {"strings.txt", "buttons.txt"}) {
      fs::copy_file(fs::path(LANG_SOURCE_DIR) / "de" / file, dir_ / "src" / "de" / file);
    }
    // The faulty entry takes the place of the entry with its key.
    const std::string text = fault.text;
    const std::string key = text.substr(0, text.find('\t') + 1);
    std::string kept;
    std::ifstream in(dir_ / "src" / fault.file);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(key, 0) != 0) kept += line + "\n";
    }
    Write(fault.file, kept + text);
    EXPECT_NE(Run(), 0);
    EXPECT_NE(Errors().find(fault.message), std::string::npos) << Errors();
  }
}

}  // namespace
