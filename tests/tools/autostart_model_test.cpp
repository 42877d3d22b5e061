/*
 * Checks the simulated auto-start sequence through the status frame it shares with the panel. The
 * tests set request bits in image_, advance model_ by ticks or send it control commands, then read
 * the words, state bits and outputs it wrote back. The same image_ goes into each Tick and Command
 * call, so what one call leaves there the next one sees. SetUp has to store the fan/heater count
 * before the first tick.
 */
#include "nodesim/autostart_model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/status_frame.h"

namespace nodesim {
namespace {

namespace f = dryer_link;

class AutoStartModelTest : public testing::Test {
 protected:
  // A dryer with `fh_count_code` 3: four fan/heaters.
  void SetUp() override { image_[f::kFhCountCode.offset] = 3; }

  // Splits the line at spaces behind a leading "autostart": "length 3000" becomes three words. The
  // added space at the end flushes the last word, and repeated spaces give no empty words.
  std::string Ask(const std::string& line) {
    std::vector<std::string> words{"autostart"};
    std::string word;
    for (char c : line + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        words.push_back(word);
        word.clear();
      }
    }
    return model_.Command(words, image_.data());
  }
  void RunSeconds(int seconds) {
    for (int i = 0; i < seconds * AutoStartModel::kTicksPerSecond; ++i) model_.Tick(image_.data());
  }
  // The low byte comes first: 0xB8 followed by 0x0B reads as 0x0BB8, which is 3000.
  int Word(int offset) const { return image_[offset] | image_[offset + 1] << 8; }
  std::uint8_t State() const { return image_[f::kAutoStartState.offset]; }
  // Units count downwards in the frame: number 1 is at byte 136, number 4 at byte 133.
  bool Burner(int n) const { return (image_[137 - n] & 0x02) != 0; }
  bool Unload() const { return (image_[f::kStatusFlagsB.offset] & 0x01) != 0; }

  AutoStartModel model_;
  std::array<std::uint8_t, f::kFrameSize> image_{};
};

TEST_F(AutoStartModelTest, TableWordsGoLowByteFirstAtTheirOffsets) {
  ASSERT_EQ(Ask("length 3000").rfind("ok", 0), 0u);
  image_[f::kAutoStartFlags.offset] = 0x01;  // the panel's request
  model_.Tick(image_.data());
  // The mask also takes in 0x80, the finished bit, which must still be clear.
  EXPECT_EQ(State() & 0x82, 0x02) << "in progress";
  // T = 3000 = 0x0BB8, R = T, U = 2250 = 0x08CA.
  EXPECT_EQ(image_[318], 0xB8);
  EXPECT_EQ(image_[319], 0x0B);
  EXPECT_EQ(Word(320), 3000);
  EXPECT_EQ(image_[322], 0xCA);
  EXPECT_EQ(image_[323], 0x08);
  // Four fan/heaters a step of 300 s apart: heat start n x 300 at 306 - 2n,
  // heat end 1500 s later at 318 - 2n, the top one heating to the end.
  for (int n = 1; n <= 4; ++n) {
    // For n = 1 the start is 300 = 0x012C, so byte 304 holds 0x2C and byte 305 holds 0x01.
    EXPECT_EQ(image_[306 - 2 * n], (n * 300) & 0xFF) << "fan/heater " << n;
    EXPECT_EQ(image_[307 - 2 * n], (n * 300) >> 8) << "fan/heater " << n;
    // Unit 1 stops at 1800, unit 2 at 2100 and unit 3 at 2400. The top unit has 0 in place of an
    // end time.
    EXPECT_EQ(Word(318 - 2 * n), n == 4 ? 0 : n * 300 + 1500) << "fan/heater " << n;
  }
  EXPECT_EQ(Word(294), 0) << "fan/heater 6 is not fitted";
}

TEST_F(AutoStartModelTest, BurnersLightOneAfterTheOtherTheUnloadLastThenFinished) {
  image_[f::kAutoStartFlags.offset] = 0x01;
  model_.Tick(image_.data());
  const int total = Word(318);
  ASSERT_EQ(total, AutoStartModel::kDefaultLength);
  // -1 means not seen on yet; later each entry keeps the first second its output was on.
  std::array<int, 5> first_on{-1, -1, -1, -1, -1};  // burners 1-4, then the unload
  for (int second = 1; second <= total; ++second) {
    RunSeconds(1);
    // The single tick above started the sequence without using up a second, so R reaches 0 exactly
    // when second equals total.
    EXPECT_EQ(Word(320), total - second) << "R counts the simulator's seconds";
    for (int n = 1; n <= 4; ++n) {
      if (Burner(n) && first_on[n - 1] < 0) first_on[n - 1] = second;
    }
    if (Unload() && first_on[4] < 0) first_on[4] = second;
  }
  for (std::size_t i = 1; i < first_on.size(); ++i) {
    EXPECT_GT(first_on[i - 1], 0);
    // Strictly rising values prove the order, and also that the unload started at all, since its
    // entry would otherwise still be -1.
    EXPECT_GT(first_on[i], first_on[i - 1]) << "start " << i;
  }
  EXPECT_EQ(first_on[4], Word(322));
  // Of the three masked bits only finished may remain; in progress (0x02) and paused (0x04) must
  // be clear.
  EXPECT_EQ(State() & 0x86, 0x80) << "finished";
  EXPECT_EQ(model_.CurrentPhase(), AutoStartModel::Phase::kFinished);
  EXPECT_TRUE(Burner(4)) << "the top heats to the end";
  EXPECT_FALSE(Burner(1)) << "its heat ended";
}

TEST_F(AutoStartModelTest, RefusedWhileTheDryerRuns) {
  image_[f::kRunFlags.offset] = 0x40;
  // The request bit is sent together with 0x80 to show that a refusal clears only the request.
  image_[f::kAutoStartFlags.offset] = 0x81;
  RunSeconds(2);
  EXPECT_EQ(image_[f::kAutoStartFlags.offset], 0x80) << "the request is not taken";
  EXPECT_EQ(model_.CurrentPhase(), AutoStartModel::Phase::kIdle);
  EXPECT_EQ(State(), 0);
  EXPECT_EQ(Word(318), 0);
}

TEST_F(AutoStartModelTest, ClearingTheRequestCancels) {
  Ask("offer on");
  Ask("start");
  // 500 of the default 600 seconds leaves the sequence under way with outputs on, so the cancel
  // has something to switch off.
  RunSeconds(500);
  ASSERT_TRUE(Burner(4));
  ASSERT_TRUE(Unload());
  image_[f::kAutoStartFlags.offset] = 0x00;
  model_.Tick(image_.data());
  EXPECT_EQ(model_.CurrentPhase(), AutoStartModel::Phase::kIdle);
  EXPECT_EQ(State(), 0x40) << "still offered, nothing under way";
  // All six positions are checked, though only four units are fitted, and both low bits must be
  // off.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(image_[137 - n] & 0x03, 0) << "fan/heater " << n;
  EXPECT_FALSE(Unload());
  EXPECT_EQ(Word(320), 0);
}

TEST_F(AutoStartModelTest, ControlPausesJumpsAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(Ask("pause").rfind("error", 0), 0u) << "nothing to pause";
  EXPECT_EQ(Ask("at 10").rfind("error", 0), 0u);
  EXPECT_EQ(Ask("length 0").rfind("error", 0), 0u);
  EXPECT_EQ(Ask("offer maybe").rfind("error", 0), 0u);
  Ask("start");
  RunSeconds(30);
  EXPECT_EQ(Ask("pause"), "ok autostart paused elapsed 30 of 600, length 600, offered no");
  EXPECT_EQ(State() & 0x06, 0x06);
  RunSeconds(20);
  // 600 - 30 = 570, unchanged by the 20 seconds spent paused.
  EXPECT_EQ(Word(320), 570) << "a paused sequence holds R";
  Ask("resume");
  RunSeconds(10);
  // Ten seconds after resuming, R continues from 570 and not from the time that passed meanwhile.
  EXPECT_EQ(Word(320), 560);
  Ask("at 300");
  EXPECT_EQ(Word(320), 300);
  EXPECT_TRUE(Burner(2));
  // A jump past the end finishes the sequence, with R held at 0 and not negative.
  Ask("at 9999");
  EXPECT_EQ(State() & 0x80, 0x80);
  EXPECT_EQ(Word(320), 0);
}

TEST_F(AutoStartModelTest, RequestShowsWhatThePanelSentLowByteFirst) {
  image_[f::kAutoStartFlags.offset] = 0x05;
  image_[f::kAutoStartAux.offset] = 11;
  // The two bytes differ, so reading them in the wrong order would give 513.
  image_[281] = 0x02;  // 0x0102 = 258 tenths
  image_[282] = 0x01;
  EXPECT_EQ(Ask("request"), "ok autostart request flags 5 grain 11 moisture 258");
  // An extra word after "request" is refused, not ignored.
  EXPECT_EQ(Ask("request now").rfind("error", 0), 0u);
}

}  // namespace
}  // namespace nodesim
