/*
 * Checks how program folders are found on the panel's disk and which nodes the firmware files in
 * them serve. The fixture builds a temporary disk tree, and the tests run the listing functions on
 * it, which leave their results in programs_ and present_. Listings are repeated on the same
 * state, so the tests also show what a later call refreshes or drops.
 */
#include "loader/program_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/panel_fs.h"
#include "temp_panel_root.h"

namespace {

class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.Ok()); }
  void Make(const std::string& relative, std::size_t size = 10) {
    std::filesystem::create_directories(
        std::filesystem::path(root_.Disk() + "/" + relative).parent_path());
    std::ofstream(root_.Disk() + "/" + relative) << std::string(size, 'x');
  }
  test_support::TempPanelRoot root_{"program_files_test"};
  platform::PanelFs fs_{root_.PanelRoot(), root_.Usb()};
  loader::ProgramSelection programs_;
  std::array<bool, 16> present_{};
};

TEST_F(ProgramFilesTest, FoldersAreListedAndTheSelectionFollowsItsName) {
  Make("CAN_DRYER_P001/Dryer.exe");
  Make("CAN_DRYER_P002/Dryer.exe");
  // Neither this folder nor the next is listed: one has X in place of P, the other four digits
  // instead of three.
  Make("CAN_DRYER_X003/Dryer.exe");
  Make("CAN_DRYER_P0044/Dryer.exe");
  loader::ListProgramFolders(fs_, programs_);
  EXPECT_EQ(programs_.folders, (std::vector<std::string>{"CAN_DRYER_P001", "CAN_DRYER_P002"}));
  programs_.selected = true;
  programs_.selected_name = "CAN_DRYER_P002";
  std::filesystem::remove_all(root_.Disk() + "/CAN_DRYER_P001");
  loader::ListProgramFolders(fs_, programs_);
  // The selection is held by name: P002 moves from index 1 to 0 once P001 is gone and stays
  // selected.
  EXPECT_EQ(programs_.SelectedIndex(), 0);
  std::filesystem::remove_all(root_.Disk() + "/CAN_DRYER_P002");
  loader::ListProgramFolders(fs_, programs_);
  EXPECT_FALSE(programs_.selected);
  EXPECT_EQ(programs_.SelectedIndex(), -1);
}

TEST_F(ProgramFilesTest, TheInventorySetsTheFlagsOfTheNodesItsFilesServe) {
  struct Case {
    std::vector<std::string> files;
    std::vector<int> nodes;
  };
  const Case cases[] = {
      {{"di.hex"}, {1}},
      {{"FH.HEX"}, {2, 3, 4, 5, 6, 7}},
      {{"MI.HEX", "MC_GEN2.HEX"}, {14, 15}},
      {{"MC.HEX", "OTHER.HEX", "FH.BIN"}, {15}},
  };
  int folder = 0;
  for (const Case& c : cases) {
    // Counting from 100 keeps the suffix at three digits, P100 to P103, like the folder names
    // listed above.
    const std::string name = "CAN_DRYER_P" + std::to_string(100 + folder++);
    for (const auto& f : c.files) Make(name + "/" + f, 1234);
    programs_.selected = true;
    programs_.selected_name = name;
    // present_ still holds the flags of the previous case, so the listing has to clear them: node
    // 1, set by di.hex, must be gone when FH.HEX gives 2 to 7.
    loader::ListFirmwareFiles(fs_, programs_, present_);
    std::vector<int> nodes;
    for (int n = 0; n < 16; ++n) {
      if (present_[n]) nodes.push_back(n);
    }
    EXPECT_EQ(nodes, c.nodes) << name;
    for (const auto& file : programs_.inventory) {
      EXPECT_EQ(file.size, 1234u);
      EXPECT_EQ(file.name.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    }
  }
}

TEST(FirmwareFileTest, MoistureControlFileFollowsItsGeneration) {
  EXPECT_EQ(loader::FirmwareFileFor(15, 0), "MC.HEX");
  EXPECT_EQ(loader::FirmwareFileFor(15, 1), "MC_GEN2.HEX");
  EXPECT_EQ(loader::FirmwareFileFor(15, 2), "");
  EXPECT_EQ(loader::FirmwareFileFor(7, 0), "FH.HEX");
  EXPECT_EQ(loader::FirmwareFileFor(8, 0), "");
}

}  // namespace
