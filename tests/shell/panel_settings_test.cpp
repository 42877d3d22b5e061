/*
 * Checks how settings stored as single registry bytes reach a PanelSettings, and that a saved byte
 * can be read back. A test puts bytes in place with Store or SavePanelSetting, runs
 * LoadPanelSettings on a struct that still holds its defaults, and compares the fields. The
 * fixture gives each test its own registry directory, emptied before the registry opens it, so
 * that no leftover passes for a stored value.
 */
#include "shell/panel_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace shell {
namespace {

class PanelSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("panel_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name repeats when the same test runs again with the same seed, so what an interrupted
    // run left behind has to go first.
    std::filesystem::remove_all(dir_);
    registry_.emplace(dir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Store(std::string_view name, std::uint8_t v) {
    ASSERT_TRUE(registry_->WriteByte(kPanelSettingsKey, name, v));
  }

  std::filesystem::path dir_;
  std::optional<platform::Registry> registry_;
};

TEST_F(PanelSettingsTest, MissingKeyKeepsDefaults) {
  PanelSettings s;
  LoadPanelSettings(*registry_, s);
  EXPECT_EQ(s.graph_horizontal_scale, 0);
  EXPECT_EQ(s.graph_traces, 0);
  EXPECT_EQ(s.sample_time_minutes, 10);
  EXPECT_EQ(s.screen_view_selection, 0);
}

TEST_F(PanelSettingsTest, LoadRulesApplyToStoredValues) {
  struct Case {
    std::string_view name;
    std::uint8_t stored;
    std::uint8_t PanelSettings::*field;
    std::uint8_t loaded;
  };
  // A sample time that is refused loads as 5, not as the 10 that a missing value leaves: both 20
  // and 0 give 5.
  const Case cases[] = {
      {kGraphHorizontalScale, 3, &PanelSettings::graph_horizontal_scale, 3},
      {kGraphHorizontalScale, 7, &PanelSettings::graph_horizontal_scale, 0},
      {kTempDataLogSampleTime, 20, &PanelSettings::sample_time_minutes, 5},
      {kTempDataLogSampleTime, 3, &PanelSettings::sample_time_minutes, 3},
      {kTempDataLogSampleTime, 0, &PanelSettings::sample_time_minutes, 5},
      {kTempDataLogSampleTime, 15, &PanelSettings::sample_time_minutes, 15},
      {kScreenViewSelection, 1, &PanelSettings::screen_view_selection, 1},
      {kScreenViewSelection, 2, &PanelSettings::screen_view_selection, 0},
  };
  for (const auto& c : cases) {
    Store(c.name, c.stored);
    PanelSettings s;
    LoadPanelSettings(*registry_, s);
    EXPECT_EQ(s.*c.field, c.loaded) << c.name << " stored as " << int(c.stored);
  }
}

TEST_F(PanelSettingsTest, TraceBitsOnlySwitchTracesOn) {
  Store(kGraphTracesOnOff, kTraceMoistureIn | kTraceDryerTemp);
  PanelSettings s;
  // This bit is absent from the stored byte, so it survives only if the load ORs into the field
  // instead of assigning it.
  s.graph_traces = kTraceMeterRolls;
  LoadPanelSettings(*registry_, s);
  EXPECT_EQ(s.graph_traces, kTraceMoistureIn | kTraceDryerTemp | kTraceMeterRolls);
}

TEST_F(PanelSettingsTest, SavedValueSurvivesANewRegistryInstance) {
  SavePanelSetting(*registry_, kScreenViewSelection, 1);
  // Opened while registry_ still exists, so the value must have reached the directory by the time
  // the save returned.
  platform::Registry reopened(dir_.string());
  PanelSettings s;
  LoadPanelSettings(reopened, s);
  EXPECT_EQ(s.screen_view_selection, 1);
}

}  // namespace
}  // namespace shell
