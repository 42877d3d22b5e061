// The program-set tool on small inputs of its own: the folder it makes must
// be what the installer copies and what Nodeflash reads (its HEX files are
// parsed here by the loader's own parser), and a refused build must leave
// the output folder as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "loader/intel_hex.h"
#include "temp_panel_root.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as it is on disk, so two files can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every path below `dir`, relative, sorted; folders end with '/'.
std::vector<std::string> Tree(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string rel = fs::relative(entry.path(), dir).string();
    if (entry.is_directory()) rel += '/';
    out.push_back(rel);
  }
  // The directory iterator gives no fixed order, so the list is sorted by byte value to match a
  // literal list. Capitals come before small letters and '.' before '_': "MI.HEX" stands before
  // "Manuals/", and "MC.HEX" before "MC_GEN2.HEX".
  std::sort(out.begin(), out.end());
  return out;
}

class ProgramSetTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    // The tool's firmware step depends on srec_cat. Where the shell cannot find it the test is
    // skipped, not failed, and nothing below is set up.
    if (std::system("command -v srec_cat >/dev/null 2>&1") != 0) GTEST_SKIP() << "no srec_cat";
    // Each script carries its own name in its text, so a program copied under the wrong installed
    // name shows up when the contents are compared.
    for (const char* program : {"dryer", "Nodeflash", "CopyTellanFiles", "Kickoff"}) {
      const fs::path path = fs::path(dir_.Path("bin")) / program;
      fs::create_directories(path.parent_path());
      std::ofstream(path) << "#!/bin/sh\n# " << program << "\n";
      // The tool refuses a program that is not executable. Owner-only rights also differ from the
      // rights expected in the finished set, so a plain copy of the mode would not pass.
      fs::permissions(path, fs::perms::owner_all);
    }
    // A generator output of two languages, with a picture folder left empty.
    const fs::path data = dir_.Path("data");
    // Each file's content is its own relative path, which lets a test tell from a copy's text
    // where it came from.
    for (const char* file :
         {"Languages/EN/EnglishStrings.txt", "Languages/EN/Bitmaps/A.BMP",
          "Languages/EN/WarningBitmaps/NID_14_WARNING_ID_05.txt", "Languages/DE/GermanStrings.txt",
          "CommonBitmaps/IMG_0141.bmp", "CommonBitmaps/IMG_0142.bmp", "CommonBitmaps/IMG_0143.bmp",
          "CommonBitmaps/IMG_0144.bmp"}) {
      fs::create_directories((data / file).parent_path());
      std::ofstream(data / file) << file;
    }
    // Holds no file, so it reaches the set only if the tool copies empty folders too.
    fs::create_directories(data / "Languages/DE/Bitmaps");
    fs::create_directories(out_);
  }

  // Runs the tool with the stand-ins and `extra` options; its exit code.
  int Run(const std::vector<std::string>& extra) {
    // Each argument is put in single quotes for the shell, so paths with spaces work but no
    // argument may contain a single quote. The extra options come after the standard ones; the
    // missing-program case repeats --kickoff and needs the later value to count.
    std::string command = std::string("'") + PROGRAM_SET_TOOL + "'";
    const std::string bin = dir_.Path("bin") + "/";
    for (const std::string& a :
         std::vector<std::string>{"--dryer", bin + "dryer", "--nodeflash", bin + "Nodeflash",
                                  "--installer", bin + "CopyTellanFiles", "--kickoff",
                                  bin + "Kickoff", "--languages", dir_.Path("data")}) {
      command += " '" + a + "'";
    }
    for (const std::string& a : extra) command += " '" + a + "'";
    // Both output streams go to one log, which each run overwrites, so Log() speaks of the latest
    // run only.
    command += " '" + out_.string() + "' >'" + dir_.Path("tool.log") + "' 2>&1";
    const int status = std::system(command.c_str());
    // A shell ended by a signal gives -1. A tool that could not be started gives the shell's own
    // code, such as 127, so neither passes for success (0) or a refusal (1).
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() const { return test_support::ReadTextFile(dir_.Path("tool.log")); }

  // Must stay declared before out_, whose initializer calls dir_.Path(); members are initialized
  // in the order of declaration.
  test_support::TempPanelRoot dir_{"program_set_test"};
  fs::path out_ = dir_.Path("usb");
};

TEST_F(ProgramSetTest, LaysOutTheFourProgramsFirmwareAndFoldersTheInstallerCopies) {
  ASSERT_EQ(Run({"--number", "042"}), 0) << Log();
  const fs::path set = out_ / "CAN_DRYER_P042";
  // On success the path of the new set is the whole output, on both streams together. A single
  // warning line would fail this.
  EXPECT_EQ(Log(), set.string() + "\n");
  // Nothing else lands on the drive: no staging folder is left behind.
  std::vector<std::string> on_drive;
  for (const auto& entry : fs::directory_iterator(out_)) {
    on_drive.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(on_drive, std::vector<std::string>{"CAN_DRYER_P042"});

  // The names are in Tree()'s byte order. CommonBitmaps arrives as WarningBitmaps at the top of
  // the set, while the system files and the manual come from the tool, since the fixture supplies
  // neither.
  const std::vector<std::string> expected = {
      "DI.HEX",
      "Dryer.exe",
      "FH.HEX",
      "Kickoff.exe",
      "Languages/",
      "Languages/DE/",
      "Languages/DE/Bitmaps/",
      "Languages/DE/GermanStrings.txt",
      "Languages/EN/",
      "Languages/EN/Bitmaps/",
      "Languages/EN/Bitmaps/A.BMP",
      "Languages/EN/EnglishStrings.txt",
      "Languages/EN/WarningBitmaps/",
      "Languages/EN/WarningBitmaps/NID_14_WARNING_ID_05.txt",
      "MC.HEX",
      "MC_GEN2.HEX",
      "MI.HEX",
      "Manuals/",
      "Manuals/ReadMe.txt",
      "Nodeflash.exe",
      "SystemFiles/",
      "SystemFiles/config.sys",
      "SystemFiles/nk.bin",
      "TellanDryer.exe",
      "WarningBitmaps/",
      "WarningBitmaps/IMG_0141.bmp",
      "WarningBitmaps/IMG_0142.bmp",
      "WarningBitmaps/IMG_0143.bmp",
      "WarningBitmaps/IMG_0144.bmp",
  };
  EXPECT_EQ(Tree(set), expected);

  const std::pair<const char*, const char*> programs[] = {{"Dryer.exe", "dryer"},
                                                          {"Kickoff.exe", "Kickoff"},
                                                          {"TellanDryer.exe", "CopyTellanFiles"},
                                                          {"Nodeflash.exe", "Nodeflash"}};
  for (const auto& [installed, built] : programs) {
    EXPECT_EQ(Read(set / installed), Read(fs::path(dir_.Path("bin")) / built)) << installed;
    EXPECT_EQ(fs::status(set / installed).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec)
        << installed;
  }
  EXPECT_EQ(Read(set / "Languages/EN/Bitmaps/A.BMP"), "Languages/EN/Bitmaps/A.BMP");
  EXPECT_EQ(Read(set / "WarningBitmaps/IMG_0143.bmp"), "CommonBitmaps/IMG_0143.bmp");

  // Each firmware file is what the loader takes: a whole image from offset
  // 0, its own name and the set's number repeated.
  const std::pair<const char*, std::size_t> firmware[] = {{"DI.HEX", 3072},
                                                          {"MI.HEX", 2048},
                                                          {"MC.HEX", 2048},
                                                          {"MC_GEN2.HEX", 2560},
                                                          {"FH.HEX", 1536}};
  for (const auto& [file, size] : firmware) {
    SCOPED_TRACE(file);
    const std::string text = Read(set / file);
    const loader::HexResult hex =
        loader::ParseIntelHex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    ASSERT_TRUE(hex.ok) << hex.error;
    // The size is checked apart from the text, so a short or overlong image is reported as such.
    EXPECT_EQ(hex.image.end, size);
    const std::string pattern = std::string(file) + " test image, set P042. ";
    std::string want;
    while (want.size() < size) want += pattern;
    // The last repeat is cut at the image's size. For DI.HEX the pattern has 29 characters: 106
    // repeats make 3074, and the last 2 are dropped to leave 3072.
    want.resize(size);
    EXPECT_EQ(std::string(hex.image.bytes.begin(), hex.image.bytes.begin() + size), want);
  }
}

// Without --number the tool builds set 001, the folder prepared here. OLD.HEX is a name no build
// produces, so its absence shows that the old folder was replaced and not merged into.
TEST_F(ProgramSetTest, ForceReplacesAnExistingSetWhole) {
  fs::create_directories(out_ / "CAN_DRYER_P001");
  std::ofstream(out_ / "CAN_DRYER_P001/OLD.HEX") << "old";
  ASSERT_EQ(Run({"--force"}), 0) << Log();
  EXPECT_FALSE(fs::exists(out_ / "CAN_DRYER_P001/OLD.HEX"));
  EXPECT_TRUE(fs::exists(out_ / "CAN_DRYER_P001/DI.HEX"));
}

TEST_F(ProgramSetTest, ARefusedBuildSaysWhyAndLeavesTheDriveAsItWas) {
  fs::create_directories(out_ / "CAN_DRYER_P001");
  std::ofstream(out_ / "CAN_DRYER_P001/OLD.HEX") << "old";
  // `spoil` runs just before the tool and `message` is a part of the expected complaint.
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::function<void()> spoil;
    const char* message;
  };
  const fs::path data = dir_.Path("data");
  // The first case has no number and so meets the existing P001; the later ones with valid input
  // numbers use 002 to get past that check. The damage done by `spoil` is not undone between
  // cases, so the one that moves the English folder away has to stay last. German is still there
  // then, which shows that English is required.
  const std::vector<Case> cases = {
      {"existing set", {}, [] {}, "CAN_DRYER_P001 exists (use --force"},
      {"short number", {"--number", "12"}, [] {}, "three digits, not \"12\""},
      {"letters", {"--number", "1a2"}, [] {}, "three digits, not \"1a2\""},
      {"missing program",
       {"--number", "002", "--kickoff", dir_.Path("bin/none")},
       [] {},
       "bin/none is missing or not executable"},
      {"missing system file",
       {"--number", "002", "--system-files", dir_.Path("bin")},
       [] {},
       "no nk.bin in"},
      {"no English",
       {"--number", "002"},
       [&] { fs::rename(data / "Languages/EN", data / "EN.away"); },
       "no language folders in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    // Taken after `spoil` and before the run, so any difference afterwards is the tool's doing.
    const std::vector<std::string> before = Tree(out_);
    EXPECT_EQ(Run(c.options), 1);
    EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
    // Searching backwards from position 0 can only match at the start, so this checks that the log
    // begins with the tool's name.
    EXPECT_EQ(Log().rfind("make-program-set: ", 0), 0u) << Log();
    EXPECT_EQ(Tree(out_), before);
  }
  // Tree() compares names only; this shows that the old file's content survived all the refusals
  // as well.
  EXPECT_EQ(Read(out_ / "CAN_DRYER_P001/OLD.HEX"), "old");
}

}  // namespace
