#include "nodesim/diagnostics_model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/status_frame.h"

namespace nodesim {
namespace {

namespace f = dryer_link;

class DiagnosticsModelTest : public testing::Test {
 protected:
  std::string Light(const std::string& output, const std::string& how) {
    return model_.Light({"light", output, how}, image_.data());
  }
  std::int64_t Read(f::Field field) const { return f::DecodeField(image_.data(), field); }

  DiagnosticsModel model_;
  std::array<std::uint8_t, f::kFrameSize> image_{};
};

TEST_F(DiagnosticsModelTest, LightsFollowFansAndBurnersWithJ2Reversed) {
  model_.Initialise(image_.data());
  EXPECT_EQ(image_[236], 190);
  EXPECT_EQ(image_[237], 32);
  // fh_state_a runs from fan/heater 6 at 125: fan/heater 3 at 128, 1 at 130.
  image_[128] = 0x01;  // fan 3 running: J2-01, bit 7 of 240
  image_[130] = 0x03;  // fan 1 and burner 1: J2-05 (bit 3) and J2-04 (bit 4)
  image_[125] = 0x02;  // burner 6: J1-02, bit 1 of 239
  model_.Tick(image_.data());
  EXPECT_EQ(image_[239], 0x02);
  EXPECT_EQ(image_[240], 0x80 | 0x10 | 0x08);
  EXPECT_EQ(image_[177], 0);

  EXPECT_EQ(Light("J2-08", "short"), "ok light J2-08 short");
  EXPECT_EQ(Light("J2-01", "off"), "ok light J2-01 off");
  EXPECT_EQ(Light("J1-01", "on"), "ok light J1-01 on");
  model_.Tick(image_.data());
  EXPECT_EQ(image_[178], 0x01);  // J2-08 is bit 0
  EXPECT_EQ(image_[240], 0x10 | 0x08);
  EXPECT_EQ(image_[239], 0x03);
  Light("J2-01", "auto");
  model_.Tick(image_.data());
  EXPECT_EQ(image_[240] & 0x80, 0x80);

  for (const char* bad : {"J3-01", "J1-09", "J1-1", "X1-01"}) {
    EXPECT_EQ(Light(bad, "on").rfind("error", 0), 0u) << bad;
  }
  EXPECT_EQ(Light("J1-01", "bright").rfind("error", 0), 0u);
}

TEST_F(DiagnosticsModelTest, ReadingsCarryTheCalibrationOffsetsOnce) {
  f::EncodeField(image_.data(), f::kMoistureIn, 152);
  f::EncodeField(image_.data(), f::kGrainTempOut, 1045);
  image_[234] = 0xFF;  // wet moisture offset -1, high byte first
  image_[235] = 0xFF;
  image_[241] = 0x00;  // dry temperature offset +20
  image_[242] = 20;
  model_.Tick(image_.data());
  EXPECT_EQ(Read(f::kMoistureIn), 151);
  EXPECT_EQ(Read(f::kGrainTempOut), 1065);
  model_.Tick(image_.data());  // no fresh reading: not applied twice
  EXPECT_EQ(Read(f::kMoistureIn), 151);
  f::EncodeField(image_.data(), f::kMoistureIn, 160);  // the dryer's next reading
  model_.Tick(image_.data());
  EXPECT_EQ(Read(f::kMoistureIn), 159);
}

TEST_F(DiagnosticsModelTest, HeldInputsStayUntilReleased) {
  EXPECT_EQ(model_.Input({"input", "179", "1", "on"}, image_.data()), "ok input 179 bit 1 on");
  EXPECT_EQ(image_[179], 0x02);
  image_[179] = 0;  // the dryer model rewrites its byte
  model_.Tick(image_.data());
  EXPECT_EQ(image_[179], 0x02);
  model_.Input({"input", "225", "7", "on"}, image_.data());
  EXPECT_EQ(image_[225], 0x80);
  model_.Input({"input", "179", "1", "auto"}, image_.data());
  image_[179] = 0;
  model_.Tick(image_.data());
  EXPECT_EQ(image_[179], 0);
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"input", "184", "0", "on"},
                                             {"input", "179", "8", "on"},
                                             {"input", "179", "0", "maybe"},
                                             {"input", "179", "0"}}) {
    EXPECT_EQ(model_.Input(bad, image_.data()).rfind("error", 0), 0u) << bad[1] << " " << bad[2];
  }
}

class AirSwitchModelTest : public DiagnosticsModelTest {
 protected:
  std::string AirSwitch(std::vector<std::string> words) {
    words.insert(words.begin(), "airswitch");
    return model_.AirSwitch(words, image_.data());
  }
};

TEST_F(AirSwitchModelTest, FanHeatersPresentReportTheirTestInReverseOrder) {
  image_[f::kFhCountCode.offset] = 3;  // four fan/heaters: configuration bytes 103 to 106
  image_[106] = 0x04 | 0x03;           // fan/heater 1: test disabled, burner AUTO
  image_[103] = 0x04;                  // fan/heater 4 disabled
  image_[101] = 0x04;                  // fan/heater 6 is not there
  image_[148] = 0x10 | 0x03;           // bit 4 belongs to another rule; stale results
  model_.Tick(image_.data());
  EXPECT_EQ(image_[148], 0x10 | 0x04);
  EXPECT_EQ(image_[147], 0x00);
  EXPECT_EQ(image_[145], 0x04);
  EXPECT_EQ(image_[143], 0x00);
  EXPECT_EQ(AirSwitch({}), "ok airswitch locked=off check=off disabled=1001 results=----");

  EXPECT_EQ(AirSwitch({"3", "failed"}),
            "ok airswitch locked=off check=off disabled=1001 results=--F-");
  AirSwitch({"2", "ok"});
  AirSwitch({"1", "ok"});  // its test is off: no result
  model_.Tick(image_.data());
  EXPECT_EQ(image_[148], 0x10 | 0x04);
  EXPECT_EQ(image_[147], 0x01);
  EXPECT_EQ(image_[146], 0x02);
  AirSwitch({"2", "auto"});
  model_.Tick(image_.data());
  EXPECT_EQ(image_[147], 0x00);

  image_[f::kFhCountCode.offset] = 7;  // an unknown count: no fan/heater
  model_.Tick(image_.data());
  EXPECT_EQ(image_[148], 0x10);
  EXPECT_EQ(image_[145], 0x00);
}

TEST_F(AirSwitchModelTest, TheLockedStateReenablesTheTestUnlessTheDryerWantsACheck) {
  image_[f::kFhCountCode.offset] = 1;  // fan/heaters 1 and 2
  image_[105] = 0x04 | 0x01;
  image_[104] = 0x04;  // fan/heater 3 is not there: left alone
  image_[f::kAuxFlags.offset] = 0x01;

  // Checking the dryer: the disabled test stays disabled.
  AirSwitch({"check", "on"});
  EXPECT_EQ(AirSwitch({"locked", "on"}), "ok airswitch locked=on check=on disabled=01 results=--");
  EXPECT_EQ(image_[f::kAuxFlags.offset], 0x21);
  EXPECT_EQ(image_[148], 0x08);
  EXPECT_EQ(image_[147], 0x04);

  AirSwitch({"check", "off"});
  model_.Tick(image_.data());
  EXPECT_EQ(image_[f::kAuxFlags.offset], 0x01);
  EXPECT_EQ(image_[105], 0x01);
  EXPECT_EQ(image_[104], 0x04);
  EXPECT_EQ(image_[147], 0x00);

  AirSwitch({"locked", "off"});
  image_[105] = 0x04;  // the panel disables it again: it stays
  model_.Tick(image_.data());
  EXPECT_EQ(image_[148], 0x00);
  EXPECT_EQ(image_[105], 0x04);

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"locked"}, {"locked", "yes"}, {"7", "ok"}, {"0", "ok"}, {"1", "passed"}, {"x", "on"}}) {
    EXPECT_EQ(AirSwitch(bad).rfind("error", 0), 0u) << bad[0];
  }
}

}  // namespace
}  // namespace nodesim
