/*
 * Checks a registry that keeps its values as files under a folder, working against a real
 * temporary directory. The fixture makes a fresh root for each test and names a folder beneath it
 * without creating it, so the first successful write has to. Tests write and read through a
 * Registry, compare status codes and, where the disk matters, list the files under the root. The
 * program-wide registry pointer outlives the fixture, so a test that sets it must clear it again.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Software\\Orvik\\TellanDryer";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char name[] = "/tmp/registry_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    folder_ = (root_ / "Registry").string();
  }
  void TearDown() override { fs::remove_all(root_); }

  // Every regular file under the test's root.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      if (e.is_regular_file()) files.push_back(e.path());
    }
    return files;
  }

  fs::path root_;
  std::string folder_;
};

TEST_F(RegistryTest, MissingKeyOrValueReadsAsAbsent) {
  Registry reg(folder_);
  EXPECT_FALSE(reg.KeyExists(kKey));
  EXPECT_EQ(reg.ReadByte(kKey, "GRAPH_HORIZONTAL_SCALE").code(), kErrorFileNotFound);
  ASSERT_TRUE(reg.CreateKey(kKey));
  EXPECT_TRUE(reg.KeyExists(kKey));
  EXPECT_TRUE(reg.CreateKey(kKey)) << "an existing key is no error";
  // The key exists now, yet the code is the same as for a missing key; only KeyExists tells the
  // two apart.
  EXPECT_EQ(reg.ReadByte(kKey, "GRAPH_HORIZONTAL_SCALE").code(), kErrorFileNotFound);
}

TEST_F(RegistryTest, ByteValuesPersistAndNamesIgnoreCase) {
  {
    // The inner scope destroys this Registry before the next one opens the folder, so the values
    // read below cannot come from its memory.
    Registry reg(folder_);
    ASSERT_TRUE(reg.WriteByte(kKey, "TEMP_DATA_LOG_SAMPLE_TIME", 20));
    ASSERT_TRUE(reg.WriteByte(kKey, "SCREEN_VIEW_SELECTION", 0));
    ASSERT_TRUE(reg.WriteByte(kKey, "TEMP_DATA_LOG_SAMPLE_TIME", 5));  // replaces
  }
  Registry reopened(folder_);  // as after a restart
  // The fallback 0xFF differs from the expected byte, so a failed read cannot pass for a stored
  // value.
  EXPECT_EQ(reopened.ReadByte(kKey, "TEMP_DATA_LOG_SAMPLE_TIME").value_or(0xFF), 5);
  EXPECT_EQ(
      reopened.ReadByte("software\\ORVIK\\tellandryer", "temp_data_log_sample_time").value_or(0xFF),
      5);
  EXPECT_EQ(reopened.ReadByte(kKey, "SCREEN_VIEW_SELECTION").value_or(0xFF), 0);
  EXPECT_FALSE(reopened.ReadByte(kKey, "GRAPH_TRACES_ON_OFF"));
  EXPECT_FALSE(reopened.ReadByte("Software\\Orvik", "SCREEN_VIEW_SELECTION"))
      << "a value belongs to its own key only";
  EXPECT_EQ(Files().size(), 2u) << "one file per value, no temporary left";
}

TEST_F(RegistryTest, ValueOfAnotherLengthIsNotAByte) {
  Registry reg(folder_);
  ASSERT_TRUE(reg.WriteValue(kKey, "WIDE", {1, 2}));
  ASSERT_TRUE(reg.WriteValue(kKey, "EMPTY", {}));
  EXPECT_EQ(reg.ReadByte(kKey, "WIDE").code(), kErrorInvalidData);
  EXPECT_EQ(reg.ReadByte(kKey, "EMPTY").code(), kErrorInvalidData);
  EXPECT_EQ(reg.ReadValue(kKey, "WIDE").value_or({}), (std::vector<std::uint8_t>{1, 2}));
  // The fallback is deliberately not empty: with {} a failed read would look like the stored empty
  // value.
  EXPECT_EQ(reg.ReadValue(kKey, "EMPTY").value_or({9}), std::vector<std::uint8_t>{});
}

TEST_F(RegistryTest, NamesThatCouldLeaveTheFolderAreRefused) {
  Registry reg(folder_);
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"..\\..\\Escape", "V"},
      {"Software\\..", "V"},
      {"Soft/ware", "V"},
      {"", "V"},
      {"\\Software", "V"},
      {"Software\\", "V"},
      {kKey, "../../x"},
      {kKey, ".."},
      {kKey, ""},
      {kKey, "A\nB"},
      {"Tab\tKey", "V"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reg.WriteByte(c.key, c.value, 1).code(), kErrorInvalidParameter)
        << c.key << " / " << c.value;
    EXPECT_EQ(reg.ReadByte(c.key, c.value).code(), kErrorInvalidParameter)
        << c.key << " / " << c.value;
  }
  EXPECT_TRUE(Files().empty());
  // Resolved against the registry folder, the first case climbs from <root>/Registry by two levels
  // and would land beside the root, where Files() does not look.
  EXPECT_FALSE(fs::exists(root_.parent_path() / "Escape"));
}

TEST_F(RegistryTest, InterruptedWriteLeavesTheOldValue) {
  Registry reg(folder_);
  ASSERT_TRUE(reg.WriteByte(kKey, "GRAPH_HORIZONTAL_SCALE", 2));
  // A crash between writing the temporary file and renaming it leaves the
  // temporary beside the value; the value must still read as before.
  const fs::path value_file = Files().at(0);
  // Three bytes are not a valid byte value, so mistaking this leftover for the value would make
  // ReadByte fail and yield 0xFF.
  std::ofstream(value_file.string() + ".tmp999-0") << "\x03\x03\x03";
  EXPECT_EQ(reg.ReadByte(kKey, "GRAPH_HORIZONTAL_SCALE").value_or(0xFF), 2);

  // A write that cannot complete (the value's place is taken by a folder)
  // fails and touches nothing else.
  fs::create_directory(value_file.parent_path() / "blocked.value");
  // Relies on BLOCKED being stored as blocked.value; under another naming scheme the folder would
  // not be in the way.
  EXPECT_FALSE(reg.WriteByte(kKey, "BLOCKED", 1));
  EXPECT_EQ(reg.ReadByte(kKey, "GRAPH_HORIZONTAL_SCALE").value_or(0xFF), 2);
}

TEST_F(RegistryTest, ProgramRegistryIsInertUntilSetUp) {
  SetProgramRegistry(nullptr);
  // With no registry set, a write fails with path-not-found, while a read looks like a value that
  // was never written.
  EXPECT_EQ(ProgramRegistry().WriteByte(kKey, "SCREEN_VIEW_SELECTION", 1).code(),
            kErrorPathNotFound);
  EXPECT_EQ(ProgramRegistry().ReadByte(kKey, "SCREEN_VIEW_SELECTION").code(), kErrorFileNotFound);

  Registry reg(folder_);
  SetProgramRegistry(&reg);
  EXPECT_TRUE(ProgramRegistry().WriteByte(kKey, "SCREEN_VIEW_SELECTION", 1));
  EXPECT_EQ(reg.ReadByte(kKey, "SCREEN_VIEW_SELECTION").value_or(0xFF), 1);
  // The program registry points at the local reg, so it must be cleared before reg goes out of
  // scope.
  SetProgramRegistry(nullptr);
}

}  // namespace
}  // namespace platform
