// The update path as a person walks it on a fresh panel, every program the
// real one and driven through its automation channel: a program set built
// by the project's tool on the flash drive, the installer copying it to the
// disk, Nodeflash (started from the installer's menu) uploading its
// firmware to nodesim, EXIT TO DRYER starting Kickoff, which becomes the
// dryer program, which then talks to nodesim.
//
// The programs started along the way are not children of the test (each is
// started detached, as on the panel), so the test ends whatever still runs
// on its own temporary panel root when it finishes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "automation_client.h"
#include "child_process.h"
#include "dryer_session.h"
#include "temp_panel_root.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Whole files, read in one go: the programs are tens of megabytes.
std::string ReadBinary(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (!in || ec) return {};
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return in ? bytes : std::string();
}

// The process ids whose command line or environment names `marker` (the
// test's own temporary folder), this process excepted.
std::vector<pid_t> ProcessesNaming(const std::string& marker) {
  std::vector<pid_t> found;
  if (marker.empty()) return found;  // every process would match
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == ::getpid()) continue;
    for (const char* part : {"cmdline", "environ"}) {
      if (ReadBinary(entry.path() / part).find(marker) != std::string::npos) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

// Ends what the test's programs started and left running (the dryer that
// Kickoff became, a Nodeflash the installer started).
void EndProcessesNaming(const std::string& marker) {
  for (pid_t pid : ProcessesNaming(marker)) ::kill(pid, SIGTERM);
  if (!test_support::Eventually([&] { return ProcessesNaming(marker).empty(); }, 5s)) {
    for (pid_t pid : ProcessesNaming(marker)) ::kill(pid, SIGKILL);
  }
}

// The nodes the loader finds: Display I/O, one Fan/Heater, Main I/O and a
// first-generation Moisture Control node (it takes MC.HEX). Each upload
// takes a few seconds of the simulator's erase time, so the network is kept
// small.
constexpr char kNodes[] = "201,201,1,8,1;105,201,2,10,1;201,201,14,9,1;201,201,15,0,1";

class UpdatePathTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v srec_cat >/dev/null 2>&1") != 0) GTEST_SKIP() << "no srec_cat";
    ASSERT_TRUE(root_.Ok());
    MakeSetOnTheDrive();
    port_ = root_.Path("com1");
    fs::create_directories(root_.Path("dumps"));
    simulator_ = std::make_unique<test_support::ChildProcess>(
        std::vector<std::string>{test_support::SimulatorProgram(), "--link", port_, "--control",
                                 root_.Path("nodesim.sock"), "--flash-dir", root_.Path("dumps"),
                                 "--no-stdin", "--seed=1", "--scan-records", kNodes},
        std::vector<std::string>{}, root_.Path("nodesim.log"));
    ASSERT_TRUE(simulator_->Started());
    ASSERT_TRUE(simulator_client_.Connect(root_.Path("nodesim.sock"), 10s)) << Logs();
    ASSERT_TRUE(test_support::Eventually([&] { return fs::exists(port_); }, 10s)) << Logs();
  }

  void TearDown() override {
    if (dryer_.Connected()) dryer_.Ask("quit");
    installer_.reset();
    EndProcessesNaming(root_.Dir());
    simulator_.reset();
  }

  // The set, as a person makes it for a flash drive, from the programs of
  // this build and the generator's language folders.
  void MakeSetOnTheDrive() {
    const std::string command =
        std::string("'") + PROGRAM_SET_TOOL + "' --dryer '" + test_support::DryerProgram() +
        "' --nodeflash '" + NODEFLASH_BINARY + "' --installer '" + INSTALLER_BINARY +
        "' --kickoff '" + KICKOFF_BINARY + "' --languages '" + LANGUAGE_DATA_DIR +
        "/Hard Disk' --number 001 '" + root_.Usb() + "' >'" + root_.Path("set.log") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << test_support::ReadTextFile(root_.Path("set.log"));
    set_ = root_.Usb() + "/CAN_DRYER_P001";
  }

  // The common options that put a program on this panel and line.
  std::vector<std::string> PanelArgs(const std::string& program, const std::string& socket) {
    std::vector<std::string> args = {program, "--headless", "--automation",
                                     socket,  "--port",     port_};
    for (const std::string& a : root_.ProgramArgs()) args.push_back(a);
    return args;
  }

  std::string Logs() const {
    std::string text;
    for (const char* log : {"installer.log", "nodeflash.log", "nodesim.log"}) {
      text += std::string("--- ") + log + "\n" + test_support::ReadTextFile(root_.Path(log));
    }
    return text;
  }

  // Polls list box `id` of `client` until one of its lines is `line`.
  static bool ListShows(test_support::AutomationClient& client, int id, const std::string& line,
                        std::chrono::seconds timeout) {
    return test_support::Eventually(
        [&] {
          return (client.Ask("list " + std::to_string(id)) + "|").find("|" + line + "|") !=
                 std::string::npos;
        },
        timeout);
  }

  // The image `hex` (a file of the set) puts into a node's 512 KiB flash,
  // as srecord reads it: the nodes' flash is mapped from 64 KiB up.
  std::string FlashOf(const std::string& hex) {
    const std::string bin = root_.Path(hex + ".bin");
    const std::string command =
        "srec_cat '" + set_ + "/" + hex + "' -intel -offset -0x10000 -o '" + bin + "' -binary";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string image = ReadBinary(bin);
    EXPECT_FALSE(image.empty()) << hex;
    image.resize(524288, '\xFF');
    return image;
  }
  std::string Dump(int node) {
    char name[32];
    std::snprintf(name, sizeof name, "dumps/node_%02d.bin", node);
    return ReadBinary(root_.Path(name));
  }

  // Nodeflash on `socket`: scan, select the one set on the disk, upload it
  // whole, and leave for the dryer program.
  void UploadAndExitToDryer(test_support::AutomationClient& nodeflash) {
    // The splash opens at the first paint and closes by itself; the main
    // window's buttons are out of reach until then.
    ASSERT_TRUE(test_support::Eventually(
        [&] { return nodeflash.Ask("state 1017").rfind("ok", 0) == 0; }, 20s))
        << Logs();
    ASSERT_TRUE(test_support::Eventually(
        [&] { return nodeflash.Ask("state 34817").rfind("ok visible=1 enabled=1", 0) == 0; }, 20s))
        << Logs();
    ASSERT_EQ(nodeflash.Ask("press SCAN NETWORK"), "ok");
    ASSERT_TRUE(ListShows(nodeflash, 1002, "Scan Complete... Results Listed Below.", 20s))
        << nodeflash.Ask("list 1002");
    ASSERT_EQ(nodeflash.Ask("press EXIT"), "ok");
    ASSERT_EQ(nodeflash.Ask("press SELECT PROGRAM"), "ok");
    ASSERT_EQ(nodeflash.Ask("list 1004"), "ok 0|CAN_DRYER_P001");
    ASSERT_EQ(nodeflash.Ask("press ACCEPT / EXIT"), "ok");
    // Every node present gets its file from the set: no warning window
    // comes between, and the upload window closes by itself, which it does
    // only when no node was left unprogrammed.
    ASSERT_EQ(nodeflash.Ask("press START UPLOAD"), "ok");
    ASSERT_EQ(nodeflash.Ask("list 1006").rfind("ok", 0), 0u) << nodeflash.Ask("box");
    ASSERT_TRUE(test_support::Eventually(
        [&] { return nodeflash.Ask("list 1006") == "err no control 1006"; }, 100s))
        << nodeflash.Ask("list 1006") << nodeflash.Ask("box") << Logs();

    EXPECT_TRUE(Dump(1) == FlashOf("DI.HEX"));
    EXPECT_TRUE(Dump(2) == FlashOf("FH.HEX"));
    EXPECT_TRUE(Dump(14) == FlashOf("MI.HEX"));
    EXPECT_TRUE(Dump(15) == FlashOf("MC.HEX"));
    // The upload brings the set's programs to the disk, Kickoff among them.
    for (const char* program : {"Dryer.exe", "Kickoff.exe", "TellanDryer.exe"}) {
      EXPECT_TRUE(ReadBinary(root_.Disk() + "/" + program) == ReadBinary(set_ + "/" + program))
          << program;
    }

    ASSERT_EQ(nodeflash.Ask("press EXIT TO DRYER"), "ok");
  }

  // The dryer program that Kickoff became, on `socket`: it shows the dryer
  // and follows the simulator, in the English of the installed languages.
  void ExpectDryerTalksToNodesim(const std::string& socket) {
    ASSERT_TRUE(dryer_.Connect(socket, 30s)) << "no dryer program on " << socket << "\n" << Logs();
    ASSERT_TRUE(test_support::Eventually(
        [&] { return dryer_.Ask("visible DRYER_PIC_WINDOW") == "ok 1"; }, 20s))
        << Logs();
    ASSERT_EQ(simulator_client_.Ask("shutdown 14 5"), "ok shutdown node 14 warning 5");
    ASSERT_TRUE(test_support::Eventually(
        [&] { return dryer_.Ask("visible WARNING_WINDOW") == "ok 1"; }, 20s))
        << Logs();
    EXPECT_EQ(dryer_.Ask("text WARNING_WINDOW"), "ok  WARNING - DRYER SHUTTING DOWN! - 05");
  }

  test_support::TempPanelRoot root_{"update_path_test"};
  std::string set_, port_;
  std::unique_ptr<test_support::ChildProcess> simulator_, installer_;
  test_support::AutomationClient simulator_client_, dryer_;
};

TEST_F(UpdatePathTest, FromAFreshPanelTheSetIsInstalledUploadedAndTheDryerStarted) {
  // The installer as a person first runs it: from the set on the drive.
  const std::string installer_socket = root_.Path("installer.sock");
  installer_ = std::make_unique<test_support::ChildProcess>(
      PanelArgs(set_ + "/TellanDryer.exe", installer_socket), std::vector<std::string>{},
      root_.Path("installer.log"));
  test_support::AutomationClient installer;
  ASSERT_TRUE(installer.Connect(installer_socket, 20s)) << Logs();

  ASSERT_EQ(installer.Ask("click 8002"), "ok");  // copy from USB
  ASSERT_TRUE(test_support::Eventually(
      [&] {
        return installer.Ask("box").rfind("ok  COPY PROGRAM FILE FROM USB FLASH DRIVE?|", 0) == 0;
      },
      20s))
      << installer.Ask("box") << Logs();
  EXPECT_NE(installer.Ask("box").find("ONLY PROGRAM FOUND: CAN_DRYER_P001"), std::string::npos);
  ASSERT_EQ(installer.Ask("answer Yes"), "ok");
  // The progress window closes by itself once the languages are in.
  ASSERT_TRUE(ListShows(installer, 1038, "Languages Installation Complete...", 90s))
      << installer.Ask("list 1038") << installer.Ask("box") << Logs();
  ASSERT_TRUE(test_support::Eventually(
      [&] { return installer.Ask("list 1038") == "err no control 1038"; }, 20s))
      << installer.Ask("list 1038");
  EXPECT_EQ(installer.Ask("box"), "err no message box");

  const std::string disk = root_.Disk();
  for (const char* file : {"Dryer.exe", "Kickoff.exe", "DI.HEX", "MC_GEN2.HEX"}) {
    EXPECT_TRUE(ReadBinary(disk + "/CAN_DRYER_P001/" + file) == ReadBinary(set_ + "/" + file))
        << file;
  }
  const std::pair<const char*, const char*> installed[] = {
      {"Nodeflash.exe", "Nodeflash.exe"},
      {"nk.bin", "SystemFiles/nk.bin"},
      {"config.sys", "SystemFiles/config.sys"},
      {"WarningBitmaps/IMG_0144.bmp", "WarningBitmaps/IMG_0144.bmp"},
      {"Manuals/ReadMe.txt", "Manuals/ReadMe.txt"},
      {"Languages/EN/EnglishStrings.txt", "Languages/EN/EnglishStrings.txt"},
      {"Languages/DE/Bitmaps/GRAPHIC_001_MAIN_TIMERS_BUTTON.BMP",
       "Languages/DE/Bitmaps/GRAPHIC_001_MAIN_TIMERS_BUTTON.BMP"}};
  for (const auto& [on_disk, in_set] : installed) {
    const std::string copy = ReadBinary(disk + "/" + on_disk);
    EXPECT_TRUE(!copy.empty() && copy == ReadBinary(set_ + "/" + in_set)) << on_disk;
  }

  // Nodeflash from the disk, started by the installer, which then ends;
  // it serves beside the installer's channel.
  ASSERT_EQ(installer.Ask("click 8000"), "ok");
  EXPECT_EQ(installer_->Wait(20s), 0) << Logs();
  const std::string nodeflash_socket = installer_socket + ".nodeflash";
  test_support::AutomationClient nodeflash;
  ASSERT_TRUE(nodeflash.Connect(nodeflash_socket, 30s)) << Logs();
  ASSERT_NO_FATAL_FAILURE(UploadAndExitToDryer(nodeflash));
  // Kickoff has no channel of its own and hands on the environment it got:
  // the dryer program serves beside the channel of the Nodeflash that
  // started the starter.
  ASSERT_NO_FATAL_FAILURE(ExpectDryerTalksToNodesim(nodeflash_socket + ".dryer"));
}

}  // namespace
