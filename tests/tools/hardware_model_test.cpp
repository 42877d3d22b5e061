// The simulator's build and panel switches: a test sets them through the
// control command, and codes the dryer would not know are refused.
#include "nodesim/hardware_model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/status_frame.h"

namespace {

// Runs hardware commands against a frame image held in memory and compares both the reply text and
// the bytes left behind. Each table row starts from a newly initialised image, so rows don't
// affect one another. A second test sends the bare command and pins the complete reply.
struct HardwareCase {
  std::vector<std::string> words;
  std::string reply_holds;
  int offset;  // the byte the command sets, -1: none
  int value;
};

TEST(HardwareModelTest, SetsKnownCodesAndRefusesOthers) {
  const HardwareCase cases[] = {
      {{"hardware", "length", "14"}, "length=14", 7, 14},
      {{"hardware", "length", "15"}, "error length takes 0 to 14", -1, 0},
      {{"hardware", "fans", "5"}, "error", -1, 0},
      {{"hardware", "switches", "0x06"}, "switches=0x06", 183, 6},
      {{"hardware", "type", "0x2F"}, "type=0x2F", 225, 0x2F},
      {{"hardware", "colour", "1"}, "error unknown key", -1, 0},
      {{"hardware", "length"}, "error usage", -1, 0},
  };
  for (const HardwareCase& c : cases) {
    std::array<std::uint8_t, dryer_link::kFrameSize> image{};
    nodesim::InitialiseHardware(image.data(), 0x04);
    // Taken after initialisation, so the comparison below covers the whole frame: an accepted
    // command may change its one byte, and a refused one (offset -1) must change nothing.
    const std::array<std::uint8_t, dryer_link::kFrameSize> before = image;
    const std::string reply = nodesim::HardwareCommand(image.data(), c.words);
    EXPECT_NE(reply.find(c.reply_holds), std::string::npos) << reply;
    std::array<std::uint8_t, dryer_link::kFrameSize> expected = before;
    if (c.offset >= 0)
      expected[static_cast<std::size_t>(c.offset)] = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(image, expected) << c.reply_holds;
  }
}

TEST(HardwareModelTest, ShowsWhatTheSetupScreensRead) {
  std::array<std::uint8_t, dryer_link::kFrameSize> image{};
  nodesim::InitialiseHardware(image.data(), 0x04);
  // Bytes 207 and 209 come back as "unload=80/10", while the 0x04 given to InitialiseHardware
  // comes back as "switches=0x04".
  image[206] = 0;
  image[207] = 80;
  image[209] = 10;
  image[279] = 0x81;
  EXPECT_EQ(nodesim::HardwareCommand(image.data(), {"hardware"}),
            "ok fans=0 modules=0 fuel=0 load=0 length=0 type=0x00 switches=0x04 inverters=1 "
            "sampler=0 sensors=0x00 unload=80/10 manager=0xA4 batches=0,0");
}

}  // namespace
