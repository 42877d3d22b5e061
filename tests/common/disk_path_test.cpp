#include "common/disk_path.h"

#include <stdlib.h>

#include <filesystem>

#include "gtest/gtest.h"

namespace common {
namespace {

namespace fs = std::filesystem;

class DiskPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/disk_path_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DiskPathTest, PrefixFollowsTheHardDiskFolderAtEveryUse) {
  const platform::PanelFs pfs(root_, root_ / "usb");
  // No "\Hard Disk": an "AB" panel, paths from the root.
  EXPECT_EQ(DiskPath(pfs, "Languages\\EN\\EnglishStrings.txt"),
            "Languages\\EN\\EnglishStrings.txt");
  EXPECT_EQ(DiskPrefix(pfs), "");
  EXPECT_EQ(UsbPrefix(pfs), "USB Storage\\");
  EXPECT_EQ(PanelTypeName(pfs), "AB");

  // A file of that name is not the folder.
  std::FILE* f = std::fopen((root_ / "Hard Disk").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(DiskPrefix(pfs), "");
  fs::remove(root_ / "Hard Disk");

  // The folder appears (any case on disk): an "ICOP" panel from the next use on.
  fs::create_directory(root_ / "hard disk");
  EXPECT_EQ(DiskPath(pfs, "TellanLangConfig.txt"), "\\Hard Disk\\TellanLangConfig.txt");
  EXPECT_EQ(UsbPrefix(pfs), "\\Hard Disk2\\");
  EXPECT_EQ(PanelTypeName(pfs), "ICOP");
  // And the path it gives leads into that folder.
  ASSERT_TRUE(pfs.WriteWholeFile(DiskPath(pfs, "TellanLangConfig.txt"),
                                 std::vector<std::uint8_t>{'E', 'N'}));
  EXPECT_TRUE(fs::exists(root_ / "hard disk" / "TellanLangConfig.txt"));
}

}  // namespace
}  // namespace common
