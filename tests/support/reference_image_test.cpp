// The reference comparison of the screen tests, on small pictures in a
// temporary tree that stands for tests/ in the sources and in the build.
#include "reference_image.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/draw/bitmap.h"
#include "temp_panel_root.h"

namespace test_support {
namespace {

namespace draw = platform::draw;
namespace fs = std::filesystem;

// The tests expect this grey as 33 in a diff picture, so changing it means changing those values
// as well.
constexpr draw::Color kPlain{100, 100, 100};

// Sets or clears an environment variable for one test, restoring it after.
class ScopedEnv {
 public:
  // The old value is copied before the variable is unset, because the pointer from getenv need not
  // stay valid afterwards. Each test therefore begins with the variable absent, whatever the
  // caller's environment holds.
  explicit ScopedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
    ::unsetenv(name);
  }
  // An empty saved_ means the variable did not exist, which differs from one set to an empty
  // string, so it is removed and not set to "".
  ~ScopedEnv() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  void Set(const char* value) { ::setenv(name_, value, 1); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the fixture passes string
  // literals.
  const char* name_;
  std::optional<std::string> saved_;
};

class ReferenceImageTest : public ::testing::Test {
 protected:
  // dir_ is a member and so already built when this body asks it for paths. Neither folder exists
  // on disk yet.
  ReferenceImageTest() { folders_ = {dir_.Path("src"), dir_.Path("build")}; }

  // These three paths must agree with the reference name that Check passes.
  std::string ReferencePath() const { return folders_.references + "/screens/references/a.png"; }
  std::string ActualPath() const { return folders_.output + "/screens/references/a_actual.png"; }
  std::string DiffPath() const { return folders_.output + "/screens/references/a_diff.png"; }

  void WriteReference(const draw::Surface& picture) {
    fs::create_directories(fs::path(ReferencePath()).parent_path());
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(draw::SavePng(picture, ReferencePath()));
  }
  ::testing::AssertionResult Check(const draw::Surface& actual, int tolerance) {
    return MatchesReference(actual, "screens/references/a.png", tolerance, folders_);
  }

  TempPanelRoot dir_{"reference_test"};
  ReferenceFolders folders_;
  // Clearing both variables keeps a build server's CI setting or a caller's update switch from
  // deciding these results.
  ScopedEnv update_{"PANEL_UPDATE_REFERENCES"};
  ScopedEnv ci_{"CI"};
};

TEST_F(ReferenceImageTest, PngFilesReadBackAndDamagedOnesAreRefused) {
  draw::Surface picture(5, 4, kPlain);
  // The last pixel of the 5 x 4 picture gets three different values, so mixed-up channels or a
  // lost edge would show.
  picture.Set(4, 3, {1, 2, 3});
  ASSERT_TRUE(draw::SavePng(picture, dir_.Path("p.png")));
  const std::optional<draw::Surface> back = ReadPng(dir_.Path("p.png"));
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == picture);

  // The file starts with a real PNG signature, so a check of the signature alone would not refuse
  // it. The temporary stream closes at the end of the statement, before ReadPng opens the file.
  std::ofstream(dir_.Path("bad.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
  std::string error;
  EXPECT_FALSE(ReadPng(dir_.Path("bad.png"), &error));
  EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
  // No error string is passed, so a failure must also work without one.
  EXPECT_FALSE(ReadPng(dir_.Path("missing.png")));
}

TEST_F(ReferenceImageTest, DifferencesWithinTheToleranceMatchAndClearOldFailurePictures) {
  WriteReference(draw::Surface(6, 4, kPlain));
  fs::create_directories(fs::path(ActualPath()).parent_path());
  // A match has to remove this file, or an old failure picture would look current.
  std::ofstream(ActualPath()) << "left by an earlier failing run";
  draw::Surface actual(6, 4, kPlain);
  // Red is 4 above and green 4 below the reference, so the limit of 4 counts as a match in both
  // directions.
  actual.Set(2, 1, {104, 96, 100});
  EXPECT_TRUE(Check(actual, 4));
  EXPECT_FALSE(fs::exists(ActualPath()));
  EXPECT_FALSE(fs::exists(DiffPath()));
}

TEST_F(ReferenceImageTest, AMismatchLeavesTheActualPictureAndADiffMarkingTheChange) {
  WriteReference(draw::Surface(6, 4, kPlain));
  draw::Surface actual(6, 4, kPlain);
  // Green alone is 5 away, one past the tolerance of 4: a single channel is enough to fail the
  // pixel.
  actual.Set(2, 1, {100, 105, 100});
  const ::testing::AssertionResult result = Check(actual, 4);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("1 pixels differ"), std::string::npos)
      << result.message();

  const std::optional<draw::Surface> written = ReadPng(ActualPath());
  ASSERT_TRUE(written);
  EXPECT_TRUE(*written == actual);
  const std::optional<draw::Surface> diff = ReadPng(DiffPath());
  ASSERT_TRUE(diff);
  EXPECT_EQ(diff->At(2, 1), draw::Rgb(255, 0, 0));
  EXPECT_EQ(diff->At(0, 0), draw::Rgb(33, 33, 33));  // the reference, dimmed
}

TEST_F(ReferenceImageTest, ASizeChangeIsAMismatchShownWhereOnlyOnePictureReaches) {
  WriteReference(draw::Surface(3, 2, kPlain));
  // No channel can differ by more than 255, so only the size can cause this failure.
  const ::testing::AssertionResult result = Check(draw::Surface(4, 2, kPlain), 255);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("size 4 x 2, the reference is 3 x 2"),
            std::string::npos)
      << result.message();
  const std::optional<draw::Surface> diff = ReadPng(DiffPath());
  ASSERT_TRUE(diff);
  EXPECT_EQ(diff->Dimensions(), (draw::Size{4, 2}));
  // Column 3 exists only in the 4-wide actual picture, while column 2 lies in both and is equal.
  EXPECT_EQ(diff->At(3, 1), draw::Rgb(255, 0, 255));
  EXPECT_EQ(diff->At(2, 1), draw::Rgb(33, 33, 33));
}

TEST_F(ReferenceImageTest, AMissingReferenceFailsAndPointsToTheScript) {
  // No reference was written, and the failing comparison must not create one itself.
  const ::testing::AssertionResult result = Check(draw::Surface(2, 2, kPlain), 0);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("scripts/update-references"), std::string::npos);
  EXPECT_TRUE(fs::exists(ActualPath()));
  EXPECT_FALSE(fs::exists(ReferencePath()));
}

TEST_F(ReferenceImageTest, TheUpdateModeWritesTheReferenceButNeverUnderCi) {
  draw::Surface picture(3, 3, kPlain);
  picture.Set(1, 1, {9, 8, 7});
  // With both variables set, CI wins: the check fails and writes no reference.
  update_.Set("1");
  ci_.Set("true");
  EXPECT_FALSE(Check(picture, 0));
  EXPECT_FALSE(fs::exists(ReferencePath()));

  // The value "false" counts as not being under CI. Nothing in this test made the reference's
  // folder, so the update has to create it.
  ci_.Set("false");
  EXPECT_TRUE(Check(picture, 0));
  const std::optional<draw::Surface> reference = ReadPng(ReferencePath());
  ASSERT_TRUE(reference);
  EXPECT_TRUE(*reference == picture);

  // If "0" still meant update mode, the changed picture would be written and pass; the failure
  // shows that it was compared.
  update_.Set("0");  // the comparison again
  picture.Set(0, 0, {255, 255, 255});
  EXPECT_FALSE(Check(picture, 0));
}

}  // namespace
}  // namespace test_support
