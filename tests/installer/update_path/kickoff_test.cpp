// Kickoff, the starter of the dryer program, run as Nodeflash and the
// installer run it: it must become the "Dryer.exe" of the panel's disk
// prefix with its arguments and environment unchanged, and say clearly why
// when there is no program to become.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_panel_root.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A stand-in dryer program: it writes what it was given beside the panel
// root and exits with 7, a code Kickoff itself never uses, so the exit code
// of the started process shows that the starter became this program.
void InstallMarkerDryer(const std::string& path) {
  std::ofstream(path) << "#!/bin/sh\n"
                         "echo \"args: $*\" > \"$PANEL_MARKER\"\n"
                         "echo \"automation: $PANEL_AUTOMATION\" >> \"$PANEL_MARKER\"\n"
                         "exit 7\n";
  fs::permissions(path, fs::perms::owner_all);
}

struct KickoffCase {
  const char* name;
  bool icop;               // the panel root has "Hard Disk"
  const char* dryer;       // where the program lies, relative to the root
  const char* dryer_kind;  // "program", "folder" or "data" (no execute bit)
  int exit_code;           // 7: the stand-in ran
  const char* error;       // part of Kickoff's error line; empty: none
};

void PrintTo(const KickoffCase& c, std::ostream* out) {
  *out << c.name;
}

class KickoffTest : public testing::TestWithParam<KickoffCase> {};

TEST_P(KickoffTest, BecomesTheDryerProgramOfTheDiskPrefixOrSaysWhyNot) {
  const KickoffCase& c = GetParam();
  test_support::TempPanelRoot root("kickoff_test");
  ASSERT_TRUE(root.Ok());
  if (!c.icop) fs::remove_all(root.Disk());
  const std::string dryer = root.PanelRoot() + "/" + c.dryer;
  const std::string kind = c.dryer_kind;
  if (kind == "folder") {
    fs::create_directories(dryer);
  } else {
    InstallMarkerDryer(dryer);
    if (kind == "data") fs::permissions(dryer, fs::perms::owner_read | fs::perms::owner_write);
  }

  std::vector<std::string> args = {KICKOFF_BINARY};
  for (const std::string& a : root.ProgramArgs()) args.push_back(a);
  args.push_back("--headless");
  const std::string marker = root.Path("ran");
  test_support::ChildProcess kickoff(
      args, {"PANEL_MARKER=" + marker, "PANEL_AUTOMATION=" + root.Path("parent.sock")},
      root.Path("kickoff.log"));
  ASSERT_TRUE(kickoff.Started());
  EXPECT_EQ(kickoff.Wait(20s), c.exit_code);

  const std::string log = test_support::ReadTextFile(root.Path("kickoff.log"));
  if (c.exit_code == 7) {
    EXPECT_EQ(test_support::ReadTextFile(marker),
              "args: --root " + root.PanelRoot() + " --usb " + root.Usb() +
                  " --headless\nautomation: " + root.Path("parent.sock") + "\n");
    EXPECT_EQ(log, "");
  } else {
    EXPECT_FALSE(fs::exists(marker));
    const std::string panel_path = c.icop ? "\\Hard Disk\\Dryer.exe" : "\\Dryer.exe";
    EXPECT_EQ(log.rfind("Kickoff: cannot start the dryer program " + panel_path, 0), 0u) << log;
    EXPECT_NE(log.find(c.error), std::string::npos) << log;
    EXPECT_EQ(log.back(), '\n');
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, KickoffTest,
    testing::Values(KickoffCase{"Icop", true, "Hard Disk/Dryer.exe", "program", 7, ""},
                    KickoffCase{"Ab", false, "Dryer.exe", "program", 7, ""},
                    // The root's program is not the ICOP panel's: the disk prefix decides.
                    KickoffCase{"IcopWithProgramAtTheRootOnly", true, "Dryer.exe", "program", 1,
                                "No such file or directory"},
                    KickoffCase{"AFolderNamedLikeTheProgram", true, "Hard Disk/Dryer.exe", "folder",
                                1, "not a file"},
                    KickoffCase{"AProgramWithoutExecuteBit", false, "Dryer.exe", "data", 1,
                                "Permission denied"}),
    [](const testing::TestParamInfo<KickoffCase>& info) { return std::string(info.param.name); });

}  // namespace
