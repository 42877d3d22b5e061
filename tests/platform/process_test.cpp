/*
 * Checks how a command line is split, which path counts as the file explorer, and how programs
 * below the panel root are started. StartProgram returns a process id or an error code. The
 * fixture installs a shell script as the program; it runs on its own and leaves its arguments,
 * environment and session in out.txt, which Report waits for. The explorer case reuses the script
 * as the configured file manager.
 */
#include "platform/process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gtest/gtest.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(CommandLineTest, SplitsWithoutAShell) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  // Quotes group words and may sit inside an argument, so a"b c"d is the single argument "ab cd".
  // A doubled quote within quotes gives one quote character. A backslash is an ordinary character
  // even before a quote, so a folder path may end in one. "" yields an empty argument, and shell
  // characters such as $ and * pass through unchanged.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"SCAN", {"SCAN"}},
      {"  a \t b  ", {"a", "b"}},
      {"\"\\hard disk\\manuals\"", {"\\hard disk\\manuals"}},
      {"\"\\hard disk\\\" next", {"\\hard disk\\", "next"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"\" x", {"", "x"}},
      {"$HOME;rm *", {"$HOME;rm", "*"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
  }
}

TEST(CommandLineTest, RecognisesTheExplorer) {
  EXPECT_TRUE(IsFileExplorerPath("\\windows\\explorer.exe"));
  EXPECT_TRUE(IsFileExplorerPath("\\Windows\\Explorer.EXE"));
  EXPECT_TRUE(IsFileExplorerPath("/windows/explorer.exe"));
  // The file name alone is not enough: a program of the same name in another folder is not taken
  // for the explorer.
  EXPECT_FALSE(IsFileExplorerPath("\\Hard Disk\\explorer.exe"));
}

// A panel root with a program that writes its arguments, its session and the
// settings it inherited into a file, then ends.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/process_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    top_ = tmpl;
    fs::create_directories(top_ / "root" / "Hard Disk");
    fs::create_directories(top_ / "usb");
    // A script despite its name: the system goes by the "#!" line and the execute permission, not
    // by the extension.
    WriteScript(top_ / "root" / "Hard Disk" / "Kickoff.exe");
    settings_ = DefaultSettings();
    settings_.panel_root = (top_ / "root").string();
    settings_.usb_dir = (top_ / "usb").string();
    settings_.com1_device = "/dev/pts/77";
  }
  void TearDown() override { fs::remove_all(top_); }

  // The script collects its report in a temporary file and renames it at the end, so a reader sees
  // either no out.txt or a complete one. Field 6 of /proc/PID/stat is the session id; cutting at
  // spaces finds it only while the program's name has no space, as with Kickoff.exe.
  void WriteScript(const fs::path& p) {
    std::ofstream out(p);
    out << "#!/bin/sh\n"
           "out=\""
        << (top_ / "out.txt").string()
        << "\"\n"
           "for a in \"$@\"; do echo \"arg:$a\"; done > \"$out.tmp\"\n"
           "echo \"root:$PANEL_ROOT\" >> \"$out.tmp\"\n"
           "echo \"com1:$PANEL_COM1\" >> \"$out.tmp\"\n"
           "echo \"sid:$(cut -d' ' -f6 /proc/$$/stat) pid:$$\" >> \"$out.tmp\"\n"
           "mv \"$out.tmp\" \"$out\"\n";
    // Closing flushes the text to disk, and Linux refuses to execute a file that is still open for
    // writing.
    out.close();
    fs::permissions(p, fs::perms::owner_all);
  }

  // The started program's report; it runs on its own, so wait for it.
  std::string Report() {
    // Waits up to about 5 seconds (500 times 10 ms). After that the empty result makes the
    // caller's searches fail, and they print it.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(top_ / "out.txt");
      if (in) {
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

  PanelFs Fs() const { return PanelFs(settings_.panel_root, settings_.usb_dir); }

  fs::path top_;
  Settings settings_;
};

TEST_F(ProcessTest, StartedProgramGetsItsArgumentsAndTheSettingsDetached) {
  // The path differs from the host's spelling, and the quoted words must arrive as one argument.
  Result<int> r = StartProgram(Fs(), settings_, "\\hard disk\\KICKOFF.EXE", "SCAN \"two words\"");
  ASSERT_TRUE(r) << r.status();
  const int pid = *r;
  EXPECT_GT(pid, 0);
  const std::string report = Report();
  EXPECT_NE(report.find("arg:SCAN\narg:two words\n"), std::string::npos) << report;
  EXPECT_NE(report.find("root:" + settings_.panel_root + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("com1:/dev/pts/77\n"), std::string::npos) << report;
  // Its own session: it leads it, apart from ours.
  const std::string own = "sid:" + std::to_string(pid) + " pid:" + std::to_string(pid);
  // A session leader's session id equals its process id. Matching both against the returned value
  // also shows that the id belongs to the program itself and not to a helper process in between.
  EXPECT_NE(report.find(own), std::string::npos) << report;
}

TEST_F(ProcessTest, AProgramThatCannotStartIsReportedAtOnce) {
  const fs::path plain = top_ / "root" / "Hard Disk" / "Nodeflash.exe";
  std::ofstream(plain) << "not a program";
  fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path broken = top_ / "root" / "Hard Disk" / "TellanDryer.exe";
  // This file exists and may be executed, but its interpreter does not exist, so the failure
  // appears only when the system tries to run it.
  std::ofstream(broken) << "#!/no/such/interpreter\n";
  fs::permissions(broken, fs::perms::owner_all);

  struct Case {
    const char* path;
    std::uint32_t error;
  };
  // A missing folder gives file not found here, where PanelFs itself reports path not found. A
  // folder, a file without execute permission and a path that climbs out of the root all give
  // access denied.
  const Case cases[] = {
      {"\\Hard Disk\\Missing.exe", kErrorFileNotFound},
      {"\\Missing\\Kickoff.exe", kErrorFileNotFound},
      {"\\Hard Disk\\Nodeflash.exe", kErrorAccessDenied},
      {"\\Hard Disk\\TellanDryer.exe", kErrorFileNotFound},
      {"\\Hard Disk", kErrorAccessDenied},
      {"\\Hard Disk\\..\\..\\bin\\sh", kErrorAccessDenied},
  };
  for (const Case& c : cases) {
    Result<int> r = StartProgram(Fs(), settings_, c.path, "");
    EXPECT_FALSE(r) << c.path;
    EXPECT_EQ(r.code(), c.error) << c.path << ": " << r.status();
    EXPECT_FALSE(r.status().message().empty());
  }
}

TEST_F(ProcessTest, ExplorerOpensTheFolderWithTheFileManager) {
  fs::create_directories(top_ / "root" / "Hard Disk" / "Manuals");
  const fs::path fm = top_ / "file manager";
  WriteScript(fm);
  // The setting is a command line, not just a path: the quotes keep the space in the program's
  // name, and its own option comes before the folder.
  settings_.file_manager = "\"" + fm.string() + "\" --new-window";
  Result<int> r = StartProgram(Fs(), settings_, "\\windows\\explorer.exe", "\\hard disk\\manuals");
  ASSERT_TRUE(r) << r.status();
  const std::string report = Report();
  // The folder arrives as one argument although its panel path holds a space and was not quoted,
  // and it is the host path in the spelling found on disk.
  EXPECT_NE(report.find("arg:--new-window\narg:" +
                        (top_ / "root" / "Hard Disk" / "Manuals").string() + "\n"),
            std::string::npos)
      << report;

  settings_.file_manager = "no-such-file-manager-here";
  Result<int> missing = StartProgram(Fs(), settings_, "\\windows\\explorer.exe", "\\hard disk\\");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.code(), kErrorFileNotFound);
}

}  // namespace
}  // namespace platform
