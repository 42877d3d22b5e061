// The service dialogs of the setup menus in the real `dryer` against
// `nodesim` over a real pseudo-terminal, reached through the menus as an
// operator reaches them: what the operator changes reaches the dryer (the
// simulator's log of command items, its control channel), and what the
// dryer reports shows. Real clock: the waits are conditions with generous
// limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "child_process.h"
#include "dryer_session.h"

namespace {

using namespace std::chrono_literals;
using test_support::Eventually;

constexpr int kSetupButton = 34819;
constexpr int kExtendedSetupButton = 36977;

std::string Click(int id) {
  return "click " + std::to_string(id);
}

std::string Checked(bool on) {
  return std::string("ok visible=1 enabled=1 checked=") + (on ? "1" : "0") + " pressed=0";
}

// The number after `label` in a line of the simulator's "status".
long NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::stol(text.substr(at + label.size()));
}

class ServiceEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start());
    // The dialogs read the status copy as they open: a few frames first.
    ASSERT_TRUE(Eventually([&] { return NumberAfter(DryerStatus(), "answers ") >= 3; }, 10s));
  }
  void TearDown() override { EXPECT_TRUE(session_.Quit()); }

  test_support::AutomationClient& Panel() { return session_.Panel(); }
  std::string Dryer(const std::string& command) { return session_.Simulator().Ask(command); }
  // The simulator's "status": four lines.
  std::string DryerStatus() { return session_.Simulator().AskLines("status", 4); }

  // True once a command message carried `item` (" 106=01"), as the
  // simulator logs what it applies.
  bool Sent(const std::string& item) {
    return Eventually(
        [&] {
          return test_support::ReadTextFile(session_.Root().Path("nodesim.log")).find(item) !=
                 std::string::npos;
        },
        10s);
  }
  bool Shows(const std::string& ask, const std::string& answer) {
    return Eventually([&] { return Panel().Ask(ask) == answer; }, 10s);
  }
  ::testing::AssertionResult DryerSays(const std::string& command, const std::string& part) {
    std::string said;
    if (Eventually(
            [&] {
              said = Dryer(command);
              return said.find(part) != std::string::npos;
            },
            10s)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << command << "\" answers " << said << "\n"
                                         << session_.Logs();
  }

  // The setup menu, then the extended one.
  void OpenExtendedSetup() {
    ASSERT_EQ(Panel().Ask(Click(kSetupButton)), "ok");
    ASSERT_EQ(Panel().Ask(Click(kExtendedSetupButton)), "ok");
  }
  // A dialog opened from a menu reads the status copy once: opened again
  // until `ask` shows `answer` (the frames have brought the dryer's state),
  // closed each time by `close`.
  ::testing::AssertionResult OpenUntil(int button, const std::string& ask,
                                       const std::string& answer, int close) {
    std::string seen;
    for (int i = 0; i < 40; ++i) {
      if (Panel().Ask(Click(button)) != "ok") return ::testing::AssertionFailure() << "no button";
      seen = Panel().Ask(ask);
      if (seen == answer) return ::testing::AssertionSuccess();
      Panel().Ask(Click(close));
      Panel().Ask("wait 250");
    }
    return ::testing::AssertionFailure() << ask << " shows " << seen << ", not " << answer << "\n"
                                         << session_.Logs();
  }

  test_support::DryerSession session_;
};

// Diagnostics: the light outputs and switch inputs the dryer reports show
// live, and the meter roll output limit goes out with its adjustment mode,
// which ACCEPT ends.
TEST_F(ServiceEndToEndTest, DiagnosticsShowTheDisplayIoAndSendTheOutputLimits) {
  OpenExtendedSetup();
  ASSERT_EQ(Panel().Ask(Click(36978)), "ok");  // SYSTEM DIAGNOSTICS
  EXPECT_EQ(Panel().Ask("text 1048"), "ok Check Light Outputs");

  ASSERT_EQ(Dryer("light J2-08 on").rfind("ok", 0), 0u);
  ASSERT_EQ(Panel().Ask(Click(1048)), "ok");
  EXPECT_TRUE(Shows("state 1076", Checked(true)));       // J2-08 ACTIVATED: bit 0 of 240
  EXPECT_EQ(Panel().Ask("state 1061"), Checked(false));  // J2-08 SHORTED
  Dryer("light J2-08 short");
  EXPECT_TRUE(Shows("state 1061", Checked(true)));
  ASSERT_EQ(Panel().Ask(Click(1124)), "ok");  // EXIT

  // The switch test follows the switch: FAN 2 ON is bit 3 of 180.
  ASSERT_EQ(Panel().Ask(Click(1049)), "ok");
  ASSERT_EQ(Dryer("input 180 3 on").rfind("ok", 0), 0u);
  EXPECT_TRUE(Shows("state 1059", Checked(true)));
  Dryer("input 180 3 off");
  EXPECT_TRUE(Shows("state 1059", Checked(false)));
  ASSERT_EQ(Panel().Ask(Click(1126)), "ok");

  // Minimum UP from the default 32: the value 33 with mode 2 (minimum being
  // adjusted); ACCEPT ends the adjustment with mode 0.
  ASSERT_TRUE(OpenUntil(1044, "text 1146", "ok 12.55 %", 1220));
  ASSERT_EQ(Panel().Ask(Click(1215)), "ok");
  EXPECT_EQ(Panel().Ask("text 1146"), "ok  12.94 %");
  EXPECT_TRUE(Sent(" 237=21"));
  EXPECT_TRUE(Sent(" 238=02"));
  ASSERT_EQ(Panel().Ask(Click(1219)), "ok");
  EXPECT_TRUE(Sent(" 238=00"));
}

// The air-switch settings: two Yes disable the test on the four fan/heaters
// present; while the dryer holds the setting locked the dialog changes
// nothing; and when it re-enables the test itself, the diagnostics show it.
TEST_F(ServiceEndToEndTest, AirSwitchTestingIsDisabledAndTheLockedStateWins) {
  OpenExtendedSetup();
  ASSERT_TRUE(OpenUntil(36978, "text 1045", "ok DISABLE Testing", 1043));
  EXPECT_EQ(Panel().Ask("state 1047"), Checked(false));
  ASSERT_EQ(Panel().Ask(Click(1045)), "ok");
  EXPECT_EQ(Panel().Ask("text 1465"), "ok Disable air switch testing on all fan/heaters?");
  ASSERT_EQ(Panel().Ask(Click(1462)), "ok");
  EXPECT_EQ(Panel().Ask("text 1465"), "ok Are you sure? The dryer will not check airflow.");
  ASSERT_EQ(Panel().Ask(Click(1462)), "ok");
  EXPECT_TRUE(DryerSays("airswitch", "disabled=1111"));
  ASSERT_EQ(Panel().Ask(Click(1043)), "ok");
  ASSERT_TRUE(OpenUntil(36978, "text 1045", "ok ENABLE Testing", 1043));
  EXPECT_EQ(Panel().Ask("state 1047"), Checked(true));

  // The dryer wants a check of itself while the setting is locked: the
  // test stays off and the dialog only says so.
  Dryer("airswitch check on");
  Dryer("airswitch locked on");
  ASSERT_EQ(Panel().Ask(Click(1043)), "ok");
  ASSERT_TRUE(OpenUntil(36978, "text 1045", "ok ENABLE Testing", 1043));
  Panel().Ask("wait 1500");  // frames bring the locked state
  ASSERT_EQ(Panel().Ask(Click(1045)), "ok");
  EXPECT_EQ(Panel().Ask("text 1465"),
            "ok Air switch testing cannot be changed in this dryer state.");
  ASSERT_EQ(Panel().Ask(Click(1462)), "ok");
  Panel().Ask("wait 1500");
  EXPECT_NE(Dryer("airswitch").find("disabled=1111"), std::string::npos);

  // Locked without the check: the dryer tests again, and the diagnostics
  // follow it.
  Dryer("airswitch check off");
  EXPECT_TRUE(DryerSays("airswitch", "disabled=0000"));
  ASSERT_EQ(Panel().Ask(Click(1043)), "ok");
  ASSERT_TRUE(OpenUntil(36978, "text 1045", "ok DISABLE Testing", 1043));
  EXPECT_EQ(Panel().Ask("state 1047"), Checked(false));
  Panel().Ask("wait 1500");
  EXPECT_NE(Dryer("airswitch").find("disabled=0000"), std::string::npos);
}

// Calibration: a held Up repeats through the shell's button engine; ACCEPT
// sends the wet moisture offset high byte first, and the dryer's reading
// of incoming moisture moves by it.
TEST_F(ServiceEndToEndTest, AHeldCalibrationButtonRepeatsAndTheReadingMoves) {
  ASSERT_EQ(Panel().Ask(Click(kSetupButton)), "ok");
  ASSERT_EQ(Panel().Ask(Click(36976)), "ok");  // CALIBRATION
  EXPECT_EQ(Panel().Ask("text 1146"), "ok 0.0");
  const std::string up = Panel().Ask("where 1149");
  ASSERT_EQ(up.rfind("ok ", 0), 0u) << up;
  ASSERT_EQ(Panel().Ask("down " + up.substr(3)), "ok");
  Panel().Ask("wait 2000");
  ASSERT_EQ(Panel().Ask("up"), "ok");
  const std::string shown = Panel().Ask("text 1146");
  ASSERT_EQ(shown.rfind("ok ", 0), 0u) << shown;
  const int offset = static_cast<int>(std::stod(shown.substr(3)) * 10 + 0.5);
  // One tap gives 1; after half a second it repeats every 100 ms.
  EXPECT_GE(offset, 5);
  EXPECT_LE(offset, 25);

  const long before = NumberAfter(DryerStatus(), "moisture in ");
  ASSERT_EQ(Panel().Ask(Click(1147)), "ok");  // ACCEPT
  char item[16];
  std::snprintf(item, sizeof item, " 234=00 %02X", offset);
  EXPECT_TRUE(Sent(item));
  // Incoming moisture drifts by tenths a second; the offset is larger.
  EXPECT_TRUE(Eventually(
      [&] { return NumberAfter(DryerStatus(), "moisture in ") >= before + offset - 3; }, 10s))
      << DryerStatus();
}

// Unload bushels: CLEAR answered Yes zeroes the dryer's total.
TEST_F(ServiceEndToEndTest, ClearZeroesTheBushelCounter) {
  ASSERT_TRUE(Eventually([&] { return NumberAfter(DryerStatus(), "total ") >= 3; }, 30s))
      << DryerStatus();
  OpenExtendedSetup();
  ASSERT_EQ(Panel().Ask(Click(36983)), "ok");  // UNLOAD BUSHELS
  EXPECT_EQ(Panel().Ask("text 1146"), "ok   100 %");
  ASSERT_EQ(Panel().Ask(Click(1174)), "ok");  // CLEAR
  EXPECT_EQ(Panel().Ask("box"),
            "ok  TOTAL BUSHEL COUNTER|Do you wish to ZERO total bushels?|Yes,No,Cancel");
  ASSERT_EQ(Panel().Ask("answer Yes"), "ok");
  EXPECT_TRUE(Sent(" 238=08"));
  EXPECT_TRUE(Eventually([&] { return NumberAfter(DryerStatus(), "total ") < 3; }, 10s));
  ASSERT_EQ(Panel().Ask(Click(1173)), "ok");  // ACCEPT
}

// Time and date: the month set goes into the panel's clock, which keeps it
// across a restart (headless, as an offset kept on the panel's disk).
TEST_F(ServiceEndToEndTest, TheClockIsSetAndKeptAcrossARestart) {
  OpenExtendedSetup();
  ASSERT_EQ(Panel().Ask(Click(36984)), "ok");  // TIME / DATE
  const std::string month = Panel().Ask("text 1146");
  ASSERT_EQ(Panel().Ask(Click(1056)), "ok");  // month UP
  const std::string next = Panel().Ask("text 1146");
  ASSERT_NE(next, month);
  ASSERT_EQ(Panel().Ask(Click(1008)), "ok");  // ACCEPT / EXIT
  EXPECT_EQ(Panel().Ask("box"), "err no message box");
  ASSERT_EQ(Panel().Ask(Click(36984)), "ok");
  EXPECT_EQ(Panel().Ask("text 1146"), next);
  ASSERT_EQ(Panel().Ask(Click(1009)), "ok");  // CANCEL

  ASSERT_TRUE(session_.RestartPanel());
  OpenExtendedSetup();
  ASSERT_EQ(Panel().Ask(Click(36984)), "ok");
  EXPECT_EQ(Panel().Ask("text 1146"), next);
  ASSERT_EQ(Panel().Ask(Click(1009)), "ok");
}

// Burner mode and differential: ALL ON/OFF sets the mode bits of every
// fan/heater (fan/heater 1 at 106); +/- 2 DEGREES for plenum 3 goes to 98.
TEST_F(ServiceEndToEndTest, BurnerModeAndDifferentialReachTheDryer) {
  ASSERT_EQ(Panel().Ask(Click(kSetupButton)), "ok");
  // The burner mode button shows with the 1 s tick.
  ASSERT_TRUE(Shows("state 34867", "ok visible=1 enabled=1 checked=0 pressed=0"));
  ASSERT_EQ(Panel().Ask(Click(34867)), "ok");
  ASSERT_EQ(Panel().Ask(Click(1065)), "ok");  // ALL ON/OFF
  EXPECT_EQ(Panel().Ask("state 1046"), Checked(true));
  ASSERT_EQ(Panel().Ask(Click(1044)), "ok");  // ACCEPT
  EXPECT_TRUE(Sent(" 106=01"));
  EXPECT_TRUE(Sent(" 103=01"));

  ASSERT_EQ(Panel().Ask(Click(kExtendedSetupButton)), "ok");
  ASSERT_EQ(Panel().Ask(Click(36979)), "ok");  // BURNER DIFFERENTIAL
  ASSERT_EQ(Panel().Ask(Click(1088)), "ok");   // PLENUM #3
  ASSERT_EQ(Panel().Ask(Click(1101)), "ok");   // +/- 2 DEGREES
  ASSERT_EQ(Panel().Ask(Click(1108)), "ok");   // ACCEPT / EXIT
  EXPECT_TRUE(Sent(" 98=02"));
}

}  // namespace
