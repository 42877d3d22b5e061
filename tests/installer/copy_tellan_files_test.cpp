// CopyTellanFiles itself, driven through its automation channel as an
// operator would: the start menu, the choice from the list, the copy with
// its progress window, and the search that finds a drive plugged in late.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "automation_client.h"
#include "child_process.h"
#include "installer_fixture.h"
#include "reference_image.h"

namespace installer_test {
namespace {

using namespace std::chrono_literals;

constexpr int kChannelTolerance = 8;

class CopyTellanFilesTest : public InstallerTest {
 protected:
  void TearDown() override {
    client_.reset();
    program_.reset();
  }

  void Launch() {
    std::vector<std::string> args = {COPY_TELLAN_FILES_BINARY, "--headless", "--automation",
                                     root_.Path("installer.sock")};
    const auto root_args = root_.ProgramArgs();
    args.insert(args.end(), root_args.begin(), root_args.end());
    program_ = std::make_unique<test_support::ChildProcess>(args, std::vector<std::string>{},
                                                            root_.Path("installer.log"));
    client_ = std::make_unique<test_support::AutomationClient>();
    ASSERT_TRUE(client_->Connect(root_.Path("installer.sock"), 10s));
  }

  void MakeUsbSet(const std::string& name) {
    MakeInOrder(Usb() / name);
    for (const char* f : {"Dryer.exe", "Nodeflash.exe", "DI.HEX"}) {
      Write(Usb() / name / f, name + " " + f);
    }
  }

  // Waits for a message box whose caption is `caption`.
  bool BoxShows(const std::string& caption) {
    return test_support::Eventually(
        [&] { return client_->Ask("box").rfind("ok " + caption + "|", 0) == 0; }, 20s);
  }
  bool ListShows(int id, const std::string& line, std::chrono::seconds timeout = 30s) {
    return test_support::Eventually(
        [&] {
          return (client_->Ask("list " + std::to_string(id)) + "|").find("|" + line + "|") !=
                 std::string::npos;
        },
        timeout);
  }
  void ExpectShot(const std::string& reference) {
    const std::string file = root_.Path("shot.png");
    ASSERT_EQ(client_->Ask("shot " + file), "ok");
    const auto picture = test_support::ReadPng(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(test_support::MatchesReference(*picture, reference, kChannelTolerance));
  }

  std::unique_ptr<test_support::ChildProcess> program_;
  std::unique_ptr<test_support::AutomationClient> client_;
};

TEST_F(CopyTellanFilesTest, ChooseFromTheListAndCopy) {
  MakeUsbSet("CAN_DRYER_P101");
  MakeUsbSet("CAN_DRYER_P099");
  Launch();
  // The first shot must see the menu painted, not the empty screen before it.
  ASSERT_TRUE(test_support::Eventually(
      [&] { return client_->Ask("state 8002").rfind("ok visible=1", 0) == 0; }, 10s));
  ASSERT_EQ(client_->Ask("wait 500"), "ok");
  ExpectShot("installer/references/start_menu.png");

  ASSERT_EQ(client_->Ask("click 8002"), "ok");
  ASSERT_TRUE(BoxShows(" COPY PROGRAM FILE FROM USB FLASH DRIVE?"));
  EXPECT_NE(client_->Ask("box").find("MOST RECENT PROGRAM FOUND: CAN_DRYER_P099"),
            std::string::npos);
  ASSERT_EQ(client_->Ask("answer No"), "ok");
  // Sorted, with the bottom entry highlighted.
  ASSERT_TRUE(test_support::Eventually(
      [&] { return client_->Ask("list 1006") == "ok 1|CAN_DRYER_P099|CAN_DRYER_P101"; }, 10s));
  ExpectShot("installer/references/program_list.png");
  ASSERT_EQ(client_->Ask("click 1008"), "ok");  // UP
  ASSERT_EQ(client_->Ask("click 1008"), "ok");  // stays on the first
  EXPECT_EQ(client_->Ask("list 1006"), "ok 0|CAN_DRYER_P099|CAN_DRYER_P101");
  ASSERT_EQ(client_->Ask("click 1010"), "ok");  // NEWEST: the bottom again
  EXPECT_EQ(client_->Ask("list 1006"), "ok 1|CAN_DRYER_P099|CAN_DRYER_P101");

  ASSERT_EQ(client_->Ask("click 1009"), "ok");  // COPY TO DRYER
  // No languages on the drive: the worker says so when it is done.
  ASSERT_TRUE(BoxShows(" LANGUAGE IS MISSING..."));
  ASSERT_EQ(client_->Ask("answer OK"), "ok");
  ASSERT_TRUE(ListShows(1038, "NOTE:  Remove USB flash drive!"));
  EXPECT_TRUE(ListShows(1038, "Languages not present on USB Flash drive.", 1s));
  EXPECT_TRUE(ListShows(1038, "       Dryer program transfer is complete.  PRESS OK.", 1s));
  ExpectShot("installer/references/progress.png");
  EXPECT_EQ(Read(Disk() / "CAN_DRYER_P101" / "DI.HEX"), "CAN_DRYER_P101 DI.HEX");
  EXPECT_EQ(Read(Disk() / "Nodeflash.exe"), "CAN_DRYER_P101 Nodeflash.exe");
  EXPECT_FALSE(fs::exists(Disk() / "CAN_DRYER_P099"));

  ASSERT_EQ(client_->Ask("click 1037"), "ok");  // Cancel closes the progress window
  ASSERT_EQ(client_->Ask("click 1004"), "ok");  // CANCEL closes the list
  EXPECT_EQ(client_->Ask("state 8002").rfind("ok visible=1 enabled=1", 0), 0u);
}

TEST_F(CopyTellanFilesTest, CancelInTheMiddleLeavesNoHalfSet) {
  MakeInOrder(Usb() / "CAN_DRYER_P200");
  for (int i = 0; i < 8; ++i) Write(Usb() / "CAN_DRYER_P200" / ("F" + std::to_string(i)), "x");
  Launch();
  ASSERT_EQ(client_->Ask("click 8002"), "ok");
  ASSERT_TRUE(BoxShows(" COPY PROGRAM FILE FROM USB FLASH DRIVE?"));
  ASSERT_EQ(client_->Ask("answer Yes"), "ok");
  // (The channel escapes the backslash of the line.)
  ASSERT_TRUE(test_support::Eventually(
      [&] {
        return client_->Ask("list 1038").find("F1 to Hard Disk of Dryer") != std::string::npos;
      },
      30s));
  ASSERT_EQ(client_->Ask("click 1037"), "ok");
  // The worker ends at once (its pause is cut short): the start menu answers.
  ASSERT_TRUE(test_support::Eventually(
      [&] { return client_->Ask("state 8002").rfind("ok visible=1 enabled=1", 0) == 0; }, 10s));
  EXPECT_FALSE(fs::exists(Disk() / "CAN_DRYER_P200"));
  EXPECT_FALSE(fs::exists(Disk() / "CAN_DRYER_P200.PARTIAL"));
  EXPECT_FALSE(fs::exists(Disk() / "Nodeflash.exe"));
}

TEST_F(CopyTellanFilesTest, TheSearchFindsADrivePluggedInLate) {
  fs::remove_all(Usb());
  Launch();
  ASSERT_EQ(client_->Ask("click 8002"), "ok");
  ASSERT_TRUE(BoxShows(" NO USB FLASH DRIVE FOUND"));
  ASSERT_EQ(client_->Ask("answer Yes"), "ok");
  ASSERT_TRUE(test_support::Eventually(
      [&] { return client_->Ask("state 1001").rfind("ok visible=1", 0) == 0; }, 10s));
  ExpectShot("installer/references/search.png");
  MakeUsbSet("CAN_DRYER_P300");
  ASSERT_TRUE(BoxShows(" USB FLASH CARD FOUND"));
  ASSERT_EQ(client_->Ask("answer Yes"), "ok");
  ASSERT_TRUE(BoxShows(" COPY PROGRAM FILE FROM USB FLASH DRIVE?"));
  EXPECT_NE(client_->Ask("box").find("ONLY PROGRAM FOUND: CAN_DRYER_P300"), std::string::npos);
  ASSERT_EQ(client_->Ask("answer Cancel"), "ok");
}

}  // namespace
}  // namespace installer_test
