// Auto-start as an operator runs it on the real panel, headless, against the
// simulator: the setup menu's auto-start, the switch notice, the grain and
// moisture pages with the percentage keypad, INITIATE; the simulator's
// control channel shows what reached the dryer, and the status window,
// opened again from the setup menu, follows the sequence to its end. A
// second sequence is then cancelled from the status window. Real clock: every
// wait is a condition polled with a limit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dryer_session.h"
#include "platform/draw/surface.h"

namespace {

namespace draw = platform::draw;

constexpr int kSetupButton = 34819;
constexpr int kSetupAutoStartButton = 36996;
// The auto-start window.
constexpr int kGrainSelect = 37014;
constexpr int kMoistureSettings = 37017;
constexpr int kHemp = 37025;  // grain index 7
constexpr int kContinueUpper = 37042;
constexpr int kInitiate = 37038;
// The moisture setpoint window and its percentage keypad.
constexpr int kMoistureValue = 1146;
constexpr int kMoistureModify = 1157;
constexpr int kMoistureExit = 1045;
constexpr int kKeyOne = 1163;
constexpr int kKeyFive = 1161;
constexpr int kKeypadAccept = 1168;
// The status window.
constexpr int kCancelAutoStart = 1360;
constexpr int kMinimize = 1361;

constexpr char kShown[] = "ok visible=1 enabled=1 checked=0 pressed=0";

// The status window's title band on the 640 x 480 screen (the window is
// centred on the main window): only the title is drawn there, each state in
// a colour of its own.
constexpr int kTitleTop = 36;
constexpr int kTitleBottom = 86;
constexpr draw::Color kInProgress{0, 255, 0};
constexpr draw::Color kFinished{0, 0, 255};

std::string Click(int id) {
  return "click " + std::to_string(id);
}

class AutoStartEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start());
    ASSERT_EQ(Sim("autostart offer on").rfind("ok", 0), 0u);
    // Short sequences: the test follows one to its end.
    ASSERT_EQ(Sim("autostart length 120").rfind("ok", 0), 0u);
  }
  void TearDown() override { EXPECT_TRUE(session_.Quit()); }

  test_support::AutomationClient& Panel() { return session_.Panel(); }
  std::string Sim(const std::string& line) { return session_.Simulator().Ask(line); }

  // How many frames the simulator has answered.
  long Answers() {
    const std::string status = session_.Simulator().AskLines("status", 4);
    const std::size_t at = status.find("answers ");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 8));
  }

  // Polls `ask` on `channel` until its answer holds `part`; returns the last
  // answer.
  std::string Await(test_support::AutomationClient& channel, const std::string& ask,
                    const std::string& part) {
    std::string answer;
    for (int i = 0; i < 60; ++i) {
      answer = channel.Ask(ask);
      if (answer.find(part) != std::string::npos) return answer;
      Panel().Ask("wait 250");
    }
    return answer + "\n" + session_.Logs();
  }
  std::string AwaitPanel(const std::string& ask, const std::string& want) {
    return Await(Panel(), ask, want);
  }
  std::string AwaitDryer(const std::string& ask, const std::string& part) {
    return Await(session_.Simulator(), ask, part);
  }

  // The setup menu's auto-start button. The menu and the opening sequence
  // read the status copy as they open: a few frames first bring the dryer's
  // latest state (the offer, the sequence under way or ended).
  void PressSetupAutoStart() {
    const long after = Answers() + 3;
    for (int i = 0; i < 40 && Answers() < after; ++i) Panel().Ask("wait 250");
    ASSERT_GE(Answers(), after) << session_.Logs();
    // The status window closes back to the menu; INITIATE and EXIT to the
    // dryer screens.
    if (Panel().Ask("visible SETUP_SELECTION_WINDOW") != "ok 1") {
      ASSERT_EQ(Panel().Ask(Click(kSetupButton)), "ok");
    }
    ASSERT_EQ(AwaitPanel("state " + std::to_string(kSetupAutoStartButton), kShown), kShown);
    ASSERT_EQ(Panel().Ask(Click(kSetupAutoStartButton)), "ok");
  }

  // With no sequence under way: the notice first, its OK, then the
  // auto-start window.
  void OpenAutoStartWindow() {
    PressSetupAutoStart();
    EXPECT_EQ(Panel().Ask("visible AUTO_START_CONFIG_WINDOW"), "ok 0") << "notice first";
    ASSERT_EQ(Panel().Ask("press OK"), "ok");
    ASSERT_EQ(AwaitPanel("visible AUTO_START_CONFIG_WINDOW", "ok 1"), "ok 1");
  }

  void InitiateYes() {
    ASSERT_EQ(Panel().Ask(Click(kInitiate)), "ok");
    EXPECT_EQ(Panel().Ask("box"),
              "ok  AUTO-START INITIATION...|Do you wish to initiate the Auto-Start "
              "Process?|Yes,No,Cancel");
    ASSERT_EQ(Panel().Ask("answer Yes"), "ok");
    EXPECT_EQ(AwaitPanel("visible AUTO_START_CONFIG_WINDOW", "ok 0"), "ok 0");
  }

  // With a sequence under way the setup menu's auto-start goes straight to
  // the status window.
  void OpenStatusWindow() {
    PressSetupAutoStart();
    ASSERT_EQ(AwaitPanel("text " + std::to_string(kMinimize), "ok Minimize"), "ok Minimize");
  }

  // How many pixels of the title band are in `colour`.
  int TitlePixels(draw::Color colour) {
    const std::optional<draw::Surface> screen = session_.Shot();
    if (!screen) return -1;
    const draw::Pixel want = draw::PackColor(colour);
    int count = 0;
    for (int y = kTitleTop; y < kTitleBottom && y < screen->Height(); ++y) {
      const draw::Pixel* row = screen->Row(y);
      for (int x = 0; x < screen->Width(); ++x) count += row[x] == want ? 1 : 0;
    }
    return count;
  }
  // True once the title is drawn in `colour` (a 40-pixel title has hundreds
  // of solid pixels; antialiased edges and nothing else fall short).
  bool TitleTurns(draw::Color colour) {
    for (int i = 0; i < 60; ++i) {
      if (TitlePixels(colour) > 200) return true;
      Panel().Ask("wait 250");
    }
    return false;
  }

  test_support::DryerSession session_{test_support::DryerSession::StoppedDryer()};
};

TEST_F(AutoStartEndToEndTest, ChosenSequenceRunsToItsEndAndASecondIsCancelled) {
  OpenAutoStartWindow();

  // Grain page: Hemp.
  ASSERT_EQ(Panel().Ask(Click(kGrainSelect)), "ok");
  ASSERT_EQ(AwaitPanel("state " + std::to_string(kHemp), kShown), kShown);
  ASSERT_EQ(Panel().Ask(Click(kHemp)), "ok");

  // Moisture page: the auto-start target 15.5 % through the keypad, the
  // first key starting a new value.
  ASSERT_EQ(Panel().Ask(Click(kMoistureSettings)), "ok");
  ASSERT_EQ(AwaitPanel("state " + std::to_string(kContinueUpper), kShown), kShown);
  ASSERT_EQ(Panel().Ask(Click(kContinueUpper)), "ok");
  ASSERT_EQ(AwaitPanel("state " + std::to_string(kMoistureModify), kShown), kShown);
  ASSERT_EQ(Panel().Ask(Click(kMoistureModify)), "ok");
  ASSERT_EQ(AwaitPanel("state " + std::to_string(kKeypadAccept), kShown), kShown);
  for (int key : {kKeyOne, kKeyFive, kKeyFive}) ASSERT_EQ(Panel().Ask(Click(key)), "ok");
  ASSERT_EQ(Panel().Ask(Click(kKeypadAccept)), "ok");
  EXPECT_EQ(AwaitPanel("text " + std::to_string(kMoistureValue), "ok 15.5 %"), "ok 15.5 %");
  ASSERT_EQ(Panel().Ask(Click(kMoistureExit)), "ok");

  // INITIATE, Yes: the grain, the target and bit 0 reach the dryer, which
  // starts its sequence.
  InitiateYes();
  const std::string request = "ok autostart request flags 1 grain 7 moisture 155";
  EXPECT_EQ(AwaitDryer("autostart request", request), request);
  EXPECT_EQ(AwaitDryer("autostart", "ok autostart running").rfind("ok autostart running", 0), 0u);

  // The setup menu now opens the status window, the sequence in progress.
  OpenStatusWindow();
  EXPECT_TRUE(TitleTurns(kInProgress));
  EXPECT_EQ(TitlePixels(kFinished), 0);

  // Near its end, the sequence runs out on the dryer's clock and the
  // window follows it.
  ASSERT_EQ(Sim("autostart at 116").rfind("ok autostart running", 0), 0u);
  EXPECT_EQ(AwaitDryer("autostart", "ok autostart finished").rfind("ok autostart finished", 0), 0u);
  EXPECT_TRUE(TitleTurns(kFinished));
  EXPECT_EQ(TitlePixels(kInProgress), 0);

  // Minimize closes the window and asks the dryer nothing.
  ASSERT_EQ(Panel().Ask(Click(kMinimize)), "ok");
  EXPECT_EQ(AwaitPanel("text " + std::to_string(kMinimize), "err").rfind("err", 0), 0u);
  Panel().Ask("wait 1000");
  EXPECT_EQ(Sim("autostart").rfind("ok autostart finished", 0), 0u);

  // The finished sequence is ended from the status window like any other,
  // which frees auto-start for a second one.
  OpenStatusWindow();
  ASSERT_EQ(Panel().Ask(Click(kCancelAutoStart)), "ok");
  ASSERT_EQ(Panel().Ask("answer Yes"), "ok");
  EXPECT_EQ(AwaitDryer("autostart", "ok autostart idle").rfind("ok autostart idle", 0), 0u);

  // The second sequence, with the grain kept, cancelled while it runs.
  OpenAutoStartWindow();
  InitiateYes();
  EXPECT_EQ(AwaitDryer("autostart", "ok autostart running").rfind("ok autostart running", 0), 0u);
  OpenStatusWindow();
  EXPECT_TRUE(TitleTurns(kInProgress));
  ASSERT_EQ(Panel().Ask(Click(kCancelAutoStart)), "ok");
  EXPECT_EQ(Panel().Ask("box"),
            "ok  AUTO-START IS IN PROGRESS...|Do you wish to cancel Auto-Start?|Yes,No,Cancel");
  ASSERT_EQ(Panel().Ask("answer Yes"), "ok");
  EXPECT_EQ(Panel().Ask("text " + std::to_string(kMinimize)).rfind("err", 0), 0u);
  EXPECT_EQ(AwaitDryer("autostart", "ok autostart idle").rfind("ok autostart idle", 0), 0u);
  EXPECT_EQ(AwaitDryer("autostart request", "flags 0 grain 7"),
            "ok autostart request flags 0 grain 7 moisture 155");
}

}  // namespace
