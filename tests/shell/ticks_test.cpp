// The three ticks on the virtual clock.
#include "shell/ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "panel_fixture.h"
#include "platform/ui/control_classes.h"
#include "shell/button_repeat.h"
#include "shell/view_rule.h"
#include "shell/warning_window_frame.h"

namespace shell_test {
namespace {

using shell::StageButton;
using shell::WindowId;

// Stands in for the data logs and keeps what the ticks hand over in memory, so that a test can
// count records and look at their bytes. A test sets percent_full to play a log file that is
// filling up.
class RecordingLogs : public shell::DataLogsNotInstalled {
 public:
  void MeasureLongTermFill() override { ++measures; }
  void AddLongTermRecord(const shell::LongTermRecord& r) override { long_term.push_back(r); }
  int LongTermPercentFull() const override { return percent_full; }
  void AddShortTermRecord(const shell::ShortTermRecord& r) override { short_term.push_back(r); }
  int AddGraphRecord(const shell::ShortTermRecord& r) override {
    graph.push_back(r);
    // With 10 returned here, the tests below expect one graph record within the first 10 seconds
    // of drying and six within 62. Another value would call for other counts.
    return 10;
  }
  int measures = 0;
  int percent_full = 0;
  std::vector<shell::LongTermRecord> long_term;
  std::vector<shell::ShortTermRecord> short_term;
  std::vector<shell::ShortTermRecord> graph;
};

// The data logger setup as a modal dialog that stays open until the test
// ends it.
constexpr int kDataLoggerSetupTemplate = 258;

// The handler declines every message, so nothing in the dialog itself closes it. A test that opens
// it has to call EndDialog.
int ServeDataLoggerSetup(const shell::DialogRequest& request) {
  ui::DialogTemplate t;
  t.id = kDataLoggerSetupTemplate;
  t.caption = u"DATA LOGGER SETUP";
  t.width = 150;
  t.height = 60;
  return ui::DialogBox(t, request.owner, [](ui::Window, const ui::Message&) { return false; });
}

// Starts the panel with counters and recorders plugged in where the ticks reach outside. The tests
// then move the virtual clock with H().Advance and read the recorders and state_, so the expected
// counts follow from tick periods and do not depend on the speed of the machine.
class TicksTest : public PanelFixture {
 protected:
  void Start() {
    shell::PlugIns plug_ins;
    plug_ins.data_logs = logs_;
    plug_ins.dialogs[shell::ShellDialog::kDataLoggerSetup] = ServeDataLoggerSetup;
    plug_ins.remote_tick = [this] { ++remote_ticks_; };
    // Notes the virtual time of each background erase, then passes the message on to the real
    // frame procedure, so the window behaves as usual while its redraws are being timed.
    plug_ins.windows[WindowId::kWarning] = [this](ui::Window w, const ui::Message& m) {
      if (m.id == ui::MessageId::kEraseBackground) {
        warning_erases_.push_back(platform::ProgramClock().NowMs());
      }
      return shell::WarningWindowFrameProc(w, m);
    };
    PanelFixture::Start(std::move(plug_ins));
    // Set after the base Start, on the running panel's state. No fast tick has passed yet, as the
    // clock moves only when a test advances it, so no exchange is missed.
    state_.signal_exchange = [this] { ++exchanges_; };
  }
  std::shared_ptr<RecordingLogs> logs_ = std::make_shared<RecordingLogs>();
  std::vector<platform::Millis> warning_erases_;
  std::atomic<int> exchanges_{0};
  std::atomic<int> remote_ticks_{0};
};

TEST_F(TicksTest, WithoutFramesTheWarningWindowShowsTheLostConnectionAfterTenSeconds) {
  Start();
  // Stops half a second short of the ten-second limit. The next step ends at 10.2 s, which leaves
  // the ticks 200 ms beyond the limit to notice the silence and show the window.
  H().Advance(9500);
  EXPECT_FALSE(Visible(WindowId::kWarning));
  EXPECT_EQ(state_.link.resync_request.load(), 0);
  H().Advance(700);
  EXPECT_TRUE(Visible(WindowId::kWarning));
  EXPECT_EQ(H().Gui([] { return ui::GetWindowText(shell::WindowOf(WindowId::kWarning)); }),
            shell::kConnectionLostCaption);
  // One request, made together with the warning. The 9.5 s check above makes sure that it did not
  // come early.
  EXPECT_EQ(state_.link.resync_request.load(), 1);
  H().Advance(30000);
  EXPECT_TRUE(Visible(WindowId::kWarning));

  // A frame comes in (the link sets the counter): the window goes.
  state_.link.good_frame_counter.store(10);
  H().Advance(200);
  EXPECT_FALSE(Visible(WindowId::kWarning));
}

// The view selection floats over the middle like the warning window and is
// not kept on top: a shutdown that comes while it is open shows above it.
TEST_F(TicksTest, AWarningShownWhileViewIsOpenLiesAboveIt) {
  Start();
  H().Gui([] { ui::SendCommand(shell::MainWindow(), shell::kCmdView); });
  ASSERT_TRUE(Visible(WindowId::kViewSelection));
  SetStatus(dryer_link::kShutdownNodeId, 2);
  SetStatus(dryer_link::kShutdownWarningId, 1);
  H().Advance(200);
  ASSERT_TRUE(Visible(WindowId::kWarning));
  const std::vector<ui::Window> order = H().Gui([] { return ui::TopLevelWindows(); });
  // The list runs from front to back, so the smaller index lies above. A window missing from the
  // list would get the index one past the end, which is why both windows are first asserted
  // visible.
  const auto place = [&](WindowId id) {
    return std::find(order.begin(), order.end(), shell::WindowOf(id)) - order.begin();
  };
  EXPECT_LT(place(WindowId::kWarning), place(WindowId::kViewSelection));
}

TEST_F(TicksTest, AShutdownIsRedrawnAtBlinkPhasesZeroAndThree) {
  Start();
  SetStatus(dryer_link::kShutdownNodeId, 14);
  SetStatus(dryer_link::kShutdownWarningId, 5);
  H().Advance(200);  // the tenth tick shows the window
  ASSERT_TRUE(Visible(WindowId::kWarning));
  // Showing the window has already erased it. Those entries are dropped so that the count below
  // covers the blink alone.
  warning_erases_.clear();
  const platform::Millis start = H().Gui([] { return platform::ProgramClock().NowMs(); });
  // 5600 ms / 175 ms = 32 fast ticks, and a cycle takes 5 + 3 = 8 of them. Two redraws in each of
  // four cycles give the eight erases. The same span holds 56 tenth ticks; with the 2 from the 200
  // ms before, the animation stands at 58 % 7 = 2.
  H().Advance(5600);  // 32 fast ticks, four blink cycles
  ASSERT_EQ(warning_erases_.size(), 8u);
  // Bit 0 is set for five ticks and clear for three: 875 ms, 525 ms.
  for (std::size_t i = 1; i < warning_erases_.size(); ++i) {
    const platform::Millis gap = warning_erases_[i] - warning_erases_[i - 1];
    EXPECT_TRUE(gap == 875 || gap == 525) << gap;
  }
  EXPECT_GE(warning_erases_.front(), start);
  // The Main I/O warning 5 animation advances every tenth tick.
  EXPECT_EQ(state_.ticks.warning_animation_phase, (2 + 56) % 7);
}

// Several counters share the tenth tick but divide it differently, so after seven ticks they stand
// at different places: one that steps every third tick has moved at ticks 3 and 6, one that steps
// every fifth tick only at tick 5. Fan/heater 2 gets no running bit, so its counter must stay at
// 0.
TEST_F(TicksTest, PictureAnimationCountersStepWithTheirStates) {
  Start();
  state_.link.status.WriteByte(dryer_link::kFhStateA.offset + 5, 0x01);  // fan/heater 1 runs
  SetStatus(dryer_link::kStatusFlagsA, 0x40);                            // discharging, bit 7 clear
  SetStatus(dryer_link::kTimerStatusFlags, 0x0C);  // meter rolls turning, bit 2 set
  H().Advance(700);                                // seven tenth ticks
  const shell::TickState& t = state_.ticks;
  EXPECT_EQ(t.fan_heater_phase[0], 1);
  EXPECT_EQ(t.fan_heater_phase[1], 0);
  EXPECT_EQ(t.phase_a, 2);  // backward: 2, 1, 0, 2, 1, 0, 2
  EXPECT_EQ(t.phase_b, 1);  // forward every tick
  EXPECT_EQ(t.phase_c, 1);  // forward every fifth tick
  EXPECT_EQ(t.phase_d, 2);  // forward every third tick
  EXPECT_EQ(t.phase_e, 1);  // backward every third tick
}

TEST_F(TicksTest, OneExchangeEveryTwoFastTicks) {
  Start();
  // Stops 1 ms before the first fast tick at 175 ms, which pins the period from below; the next
  // millisecond pins it from above.
  H().Advance(174);
  EXPECT_EQ(exchanges_.load(), 0);
  H().Advance(1);
  EXPECT_EQ(exchanges_.load(), 0);  // the first tick only counts
  H().Advance(175);
  EXPECT_EQ(exchanges_.load(), 1);
  // 3500 ms are 20 fast ticks, so 10 more exchanges on top of the first.
  H().Advance(3500);
  EXPECT_EQ(exchanges_.load(), 11);
}

TEST_F(TicksTest, TheRemoteWatchersTickWithEveryFastTick) {
  Start();
  H().Advance(174);
  EXPECT_EQ(remote_ticks_.load(), 0);
  H().Advance(1);
  EXPECT_EQ(remote_ticks_.load(), 1);
  // Four more ticks after the first make five. Unlike the signal exchange, this hook skips none.
  H().Advance(4 * 175);
  EXPECT_EQ(remote_ticks_.load(), 5);
}

TEST_F(TicksTest, TheClockItemIsRequestedEverySecond) {
  Start();
  for (int second = 1; second <= 2; ++second) {
    // Cleared before each second, so a set bit proves a new request and not one left from the
    // second before.
    state_.link.pending.Clear(21);
    H().Advance(1000);
    ASSERT_TRUE(state_.link.pending.IsSet(21));
    const platform::LocalTime now = H().Gui([] { return platform::ProgramClock().Local(); });
    EXPECT_EQ(state_.link.requested.Get(53), now.minute);
    EXPECT_EQ(state_.link.requested.Get(54), now.hour);
    EXPECT_EQ(state_.link.requested.Get(55), now.day);
    EXPECT_EQ(state_.link.requested.Get(56), now.month);
    // The year travels as two digits, because each requested value is one byte.
    EXPECT_EQ(state_.link.requested.Get(57), now.year % 100);
  }
}

TEST_F(TicksTest, TheFirstLongTermRecordIsMadeAtTheFirstSecondThenEveryTwelve) {
  Start();
  SetStatus(dryer_link::kLogFlags, 0x01);
  SetStatus(dryer_link::kTempSource, 1);
  // 300 is 0x012C, so 0x2C goes to the lower offset and 0x01 to the next one. The moisture value
  // 220 is 0x00DC and is stored the other way round.
  state_.link.status.WriteByte(dryer_link::kTempReading1.offset, 0x2C);  // 300 F, low byte first
  state_.link.status.WriteByte(dryer_link::kTempReading1.offset + 1, 0x01);
  state_.link.status.WriteByte(dryer_link::kMoistureIn.offset, 0x00);  // 220, high byte first
  state_.link.status.WriteByte(dryer_link::kMoistureIn.offset + 1, 0xDC);
  SetStatus(dryer_link::kLogAux, 7);
  H().Advance(1000);
  ASSERT_EQ(logs_->long_term.size(), 1u);
  const shell::LongTermRecord& r = logs_->long_term[0];
  // The record holds both readings high byte first: the temperature bytes have changed places
  // against the status bytes, while the moisture bytes keep their order.
  EXPECT_EQ(r[0], 0x01);
  EXPECT_EQ(r[1], 0x2C);
  EXPECT_EQ(r[4], 0x00);
  EXPECT_EQ(r[5], 0xDC);
  EXPECT_EQ(r[12], 7);
  const platform::LocalTime now = H().Gui([] { return platform::ProgramClock().Local(); });
  EXPECT_EQ(r[13], now.hour);
  EXPECT_EQ(r[14], now.minute);
  EXPECT_EQ(r[15], now.second);
  // Now at 12 s, one second short of the next record, which is due at 1 + 12 = 13 s.
  H().Advance(11000);
  EXPECT_EQ(logs_->long_term.size(), 1u);
  H().Advance(1000);
  EXPECT_EQ(logs_->long_term.size(), 2u);

  // With logging off only the file's fill is measured.
  SetStatus(dryer_link::kLogFlags, 0x00);
  H().Advance(12000);
  EXPECT_EQ(logs_->long_term.size(), 2u);
  // A single measurement in the whole run, from the pass at 25 s. The passes at 1 s and 13 s wrote
  // records and did not measure.
  EXPECT_EQ(logs_->measures, 1);
}

TEST_F(TicksTest, TheNearFullWarningComesOncePerRun) {
  Start();
  SetStatus(dryer_link::kLogFlags, 0x01);
  // High enough to raise the question with the first record, and left at 71 afterwards, so the
  // later silence is due to the question having been asked and not to a lower fill.
  logs_->percent_full = 71;
  H().Advance(1000);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u"DATA LOG FILE SIZE WARNING");
  Answer(u"No");
  H().Advance(30000);
  // Records at 1, 13 and 25 s: answering No ends the question, not the logging.
  EXPECT_EQ(logs_->long_term.size(), 3u);
  EXPECT_FALSE(OpenBox(box));
}

TEST_F(TicksTest, WhileDryingShortTermRecordsFollowTheSampleTimeAndGraphRecordsTheirCountdown) {
  Start();
  // The shortest step in whole minutes, which keeps the virtual time of the test small.
  state_.panel_settings.sample_time_minutes = 1;
  SetStatus(dryer_link::kStatusFlagsB, 0x01);
  SetStatus(dryer_link::kMcAux4, 9);
  H().Advance(1000);
  ASSERT_EQ(logs_->short_term.size(), 1u);
  EXPECT_EQ(logs_->short_term[0][11], 9);
  EXPECT_EQ(logs_->short_term[0][10], 0);
  EXPECT_TRUE(logs_->graph.empty());
  // At 10 s the first graph record has come, while the short-term record came with the first
  // second. The two run on separate counters.
  H().Advance(9000);
  EXPECT_EQ(logs_->graph.size(), 1u);
  // The counter is reloaded with 60 and the record comes once it was
  // already 0: 61 seconds after the first.
  H().Advance(51000);
  EXPECT_EQ(logs_->short_term.size(), 1u);
  // Second 62: the second short-term record, 61 seconds after the one at second 1.
  H().Advance(1000);
  EXPECT_EQ(logs_->short_term.size(), 2u);
  EXPECT_EQ(logs_->graph.size(), 6u);
  // Not discharging: no records.
  SetStatus(dryer_link::kStatusFlagsB, 0x00);
  // Both flag bytes have to be cleared, since status_flags_a starts out with bits set. Two minutes
  // would otherwise be time enough for at least one more record at a sample time of one minute.
  SetStatus(dryer_link::kStatusFlagsA, 0x00);
  H().Advance(120000);
  EXPECT_EQ(logs_->short_term.size(), 2u);
}

class ReloadPromptTest : public TicksTest {
 protected:
  // Brings up the batch window, where COOL can be pressed, with a preset of 12 minutes 5 seconds.
  // SetStatus writes only the status bytes, so the view rule is run by hand. A failed assertion in
  // here leaves just this helper, and cool_ then stays unset.
  void ShowBatchWindow() {
    SetStatus(dryer_link::kDryingMode, 1);
    state_.link.status.WriteByte(dryer_link::kCoolTimerPreset.offset, 12);
    state_.link.status.WriteByte(dryer_link::kCoolTimerPreset.offset + 1, 5);
    H().Gui([] { shell::ApplyViewRule(); });
    ASSERT_TRUE(Visible(WindowId::kBatchDrying));
    cool_ = CentreOf(shell::StageButtonOf(StageButton::kCool));
  }
  draw::Point cool_;
};

// The hold is counted in one-second ticks, not in elapsed time. Pressing half a second off the
// tick keeps the edges clear: the first press, from 0.5 s to 1.5 s, meets only the tick at 1 s.
TEST_F(ReloadPromptTest, HoldingCoolTwoSecondsAsksToReloadTheCoolTimer) {
  Start();
  ShowBatchWindow();
  ui::MessageBoxInfo box;

  // Held through one second tick only: no prompt.
  H().Advance(500);
  H().Down(cool_.x, cool_.y);
  H().Advance(1000);
  H().Up(cool_.x, cool_.y);
  H().Advance(3000);
  EXPECT_FALSE(OpenBox(box));

  // Held through two: one prompt.
  H().Down(cool_.x, cool_.y);
  // One tick into the second press. If the release had not restarted the count, the tick from the
  // first press would add to this one and the box would already be open.
  H().Advance(1000);
  EXPECT_FALSE(OpenBox(box));
  H().Advance(1000);
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u"RELOAD TIMER REQUEST");
  // The seconds are padded to two digits, the minutes are not.
  EXPECT_EQ(box.text, u"Reload COOL TIMER with 12 minutes and 05 seconds?");
  Answer(u"Yes");
  EXPECT_TRUE(state_.link.pending.IsSet(12));
  // A Yes puts the preset into the requested values, minutes first and seconds in the next byte,
  // and marks item 12 as pending for the link.
  EXPECT_EQ(state_.link.requested.Get(14), 12);
  EXPECT_EQ(state_.link.requested.Get(15), 5);

  // Still held after the answer: the next prompt two seconds later.
  H().Advance(1000);
  EXPECT_FALSE(OpenBox(box));
  H().Advance(1000);
  EXPECT_TRUE(OpenBox(box));
  Answer(u"No");
  H().Up(cool_.x, cool_.y);
}

// Each stage button reloads its own timer with its own preset.
struct ReloadCase {
  StageButton button;
  int mc_mode_flags;  // bit 1: the HI HEAT and LO HEAT pair instead of DRY
  const char16_t* text;
  int item;
  // The requested minutes are expected at this field's offset and the seconds in the byte after
  // it.
  dryer_link::Field time_left;
  std::uint8_t minutes, seconds;
};

void PrintTo(const ReloadCase& c, std::ostream* os) {
  *os << "stage button " << static_cast<int>(c.button) << ", mc mode flags " << c.mc_mode_flags
      << ", item " << c.item;
}

class EveryReloadTest : public TicksTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(EveryReloadTest, HoldingTheButtonReloadsItsTimerWithItsPreset) {
  const ReloadCase& c = GetParam();
  Start();
  SetStatus(dryer_link::kDryingMode, 1);
  SetStatus(dryer_link::kMcModeFlags, c.mc_mode_flags);
  // A timer preset takes two bytes in the status: minutes, then seconds.
  const auto preset = [this](dryer_link::Field f, std::uint8_t minutes, std::uint8_t seconds) {
    state_.link.status.WriteByte(f.offset, minutes);
    state_.link.status.WriteByte(f.offset + 1, seconds);
  };
  // No two presets share a minute or a second value, so a button that took the preset of another
  // timer would show up both in the text and in the requested bytes.
  preset(dryer_link::kDryTimerPreset, 20, 5);
  preset(dryer_link::kLoHeatTimerPreset, 30, 10);
  preset(dryer_link::kCoolTimerPreset, 12, 15);
  preset(dryer_link::kUnloadTimerPreset, 8, 30);
  H().Gui([] { shell::ApplyViewRule(); });
  const draw::Point p = CentreOf(shell::StageButtonOf(c.button));
  H().Down(p.x, p.y);
  // Pressed at time 0, so the ticks at 1 s and 2 s are the two that raise the prompt.
  H().Advance(2000);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.text, c.text);
  Answer(u"Yes");
  H().Up(p.x, p.y);
  // Checks all four timer items, so that a reload which also marks another timer fails.
  for (int item : {8, 10, 12, 14}) EXPECT_EQ(state_.link.pending.IsSet(item), item == c.item);
  EXPECT_EQ(state_.link.requested.Get(c.time_left.offset), c.minutes);
  EXPECT_EQ(state_.link.requested.Get(c.time_left.offset + 1), c.seconds);
}

// DRY and HI HEAT stand for the same timer: same preset, same item 8, same target bytes, and only
// the wording differs. LO HEAT has a timer of its own under item 10.
INSTANTIATE_TEST_SUITE_P(
    Buttons, EveryReloadTest,
    ::testing::Values(ReloadCase{StageButton::kDry, 0x00,
                                 u"Reload DRY TIMER with 20 minutes and 05 seconds?", 8,
                                 dryer_link::kDryTimerLeft, 20, 5},
                      ReloadCase{StageButton::kHiHeat, 0x02,
                                 u"Reload HI-HEAT DRY TIMER with 20 minutes and 05 seconds?", 8,
                                 dryer_link::kDryTimerLeft, 20, 5},
                      ReloadCase{StageButton::kLoHeat, 0x02,
                                 u"Reload LO-HEAT DRY TIMER with 30 minutes and 10 seconds?", 10,
                                 dryer_link::kLoHeatTimerLeft, 30, 10},
                      ReloadCase{StageButton::kCool, 0x00,
                                 u"Reload COOL TIMER with 12 minutes and 15 seconds?", 12,
                                 dryer_link::kCoolTimerLeft, 12, 15},
                      ReloadCase{StageButton::kUnload, 0x00,
                                 u"Reload UNLOAD TIMER with 8 minutes and 30 seconds?", 14,
                                 dryer_link::kUnloadTimerLeft, 8, 30}));

// Until the first frame, `status_flags_a` holds bits 5 and 7: no drying, so
// no short-term record, and the picture's counter A stands still.
TEST_F(TicksTest, UntilTheFirstFrameStatusFlagsAHoldBitsFiveAndSeven) {
  Start();
  EXPECT_EQ(state_.link.status.Byte(dryer_link::kStatusFlagsA.offset), 0xA0);
  // Twenty tenth ticks. A counter that did run through its three steps would end away from 0 after
  // 20 of them, so the 0 below cannot come from a full turn.
  H().Advance(2000);
  EXPECT_EQ(state_.ticks.phase_a, 0);
  EXPECT_TRUE(logs_->short_term.empty());
}

// A question that the ticks raise is asked by the main window, not inside
// the tick: left open for a minute it stops neither the records nor the
// connection watchdog, and no second box piles up behind it.
enum class OpenBox { kNearFullQuestion, kDataLoggerSetup, kReloadPrompt };

void PrintTo(OpenBox box, std::ostream* os) {
  // Indexed by the enum value, so the names must stay in the order of the enumerators.
  constexpr const char* kNames[] = {"near-full question", "data logger setup", "reload prompt"};
  *os << kNames[static_cast<int>(box)];
}

class OpenBoxTest : public ReloadPromptTest, public ::testing::WithParamInterface<OpenBox> {};

// Each case opens its box by the operator's route, notes the counts so far, and lets 61 seconds
// pass with the box open. The same growth is expected in all cases, because the ticks must not
// depend on which box is waiting.
TEST_P(OpenBoxTest, AMinuteWithTheBoxOpenStopsNoTick) {
  Start();
  state_.panel_settings.sample_time_minutes = 1;
  SetStatus(dryer_link::kLogFlags, 0x01);
  SetStatus(dryer_link::kStatusFlagsB, 0x01);  // drying: short-term and graph records
  ui::MessageBoxInfo box;
  switch (GetParam()) {
    case OpenBox::kNearFullQuestion:
    case OpenBox::kDataLoggerSetup:
      // Both cases begin with the near-full question; the setup dialog is reached by answering Yes
      // to it. The reload case leaves percent_full at 0, or this question would get in first.
      logs_->percent_full = 71;
      H().Advance(1000);
      // Inside the test body this call finds the fixture's member function, while OpenBox:: in the
      // case labels finds the enum, because a lookup in front of :: skips functions.
      ASSERT_TRUE(OpenBox(box));
      ASSERT_EQ(box.caption, u"DATA LOG FILE SIZE WARNING");
      if (GetParam() == OpenBox::kDataLoggerSetup) {
        Answer(u"Yes");
        ASSERT_EQ(TopDialogTemplate(), kDataLoggerSetupTemplate);
      }
      break;
    case OpenBox::kReloadPrompt:
      ShowBatchWindow();
      H().Down(cool_.x, cool_.y);  // held all along
      H().Advance(2000);
      ASSERT_TRUE(OpenBox(box));
      ASSERT_EQ(box.caption, u"RELOAD TIMER REQUEST");
      break;
  }
  const std::size_t long_term = logs_->long_term.size();
  const std::size_t short_term = logs_->short_term.size();
  const std::size_t graph = logs_->graph.size();
  state_.link.good_frame_counter.store(10);  // a frame just came in

  H().Advance(61000);
  // Still one box, even in the reload case, where COOL stays pressed the whole time and would
  // otherwise ask again every two seconds.
  EXPECT_EQ(H().Gui([] { return ui::ModalStack().size(); }), 1u);
  // The wait starts at second 1 or 2 and ends at 62 or 63. Long-term records fall due at 13, 25,
  // 37, 49 and 61, the next short-term record at 62, hence 5 and 1 more in every case.
  EXPECT_EQ(logs_->long_term.size(), long_term + 5);
  EXPECT_EQ(logs_->short_term.size(), short_term + 1);
  EXPECT_EQ(logs_->graph.size(), graph + 6);
  // The watchdog has counted the 10 down to 0 behind the box, then shown the warning and asked for
  // one resync.
  EXPECT_EQ(state_.link.good_frame_counter.load(), 0u);
  EXPECT_TRUE(Visible(WindowId::kWarning));
  EXPECT_EQ(state_.link.resync_request.load(), 1);

  // The setup is a plain dialog without answer buttons, so it is ended directly.
  if (GetParam() == OpenBox::kDataLoggerSetup) {
    H().Gui([] { ui::EndDialog(ui::ModalStack().back(), 0); });
  } else {
    Answer(u"No");
  }
  if (GetParam() == OpenBox::kReloadPrompt) H().Up(cool_.x, cool_.y);
  EXPECT_TRUE(H().Gui([] { return ui::ModalStack().empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Boxes, OpenBoxTest,
                         ::testing::Values(OpenBox::kNearFullQuestion, OpenBox::kDataLoggerSetup,
                                           OpenBox::kReloadPrompt));

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

// A dialog with repeating buttons, as the meter roll screen (166) has.
class ButtonRepeatTest : public TicksTest {
 protected:
  void OpenMeterRollLikeDialog() {
    ui::DialogTemplate t;
    t.id = 166;
    t.caption = u"METER ROLL";
    t.width = 150;
    t.height = 60;
    t.items = {{ui::kButtonClass, u"INCREASE", 1047, 10, 10, 50, 20, ui::kStyleVisible},
               {ui::kButtonClass, u"DECREASE", 1046, 80, 10, 50, 20, ui::kStyleVisible}};
    // The dialog is modal and its call lasts until it ends, so it is started without waiting for a
    // result. The template is captured by value because this function returns while the dialog is
    // still open.
    H().Start([this, t] {
      ui::DialogBox(t, shell::MainWindow(), [this](ui::Window dialog, const ui::Message& m) {
        if (m.id != ui::MessageId::kCommand) return false;
        commands_.push_back(m.param1);
        // Opened from within the command handler, so the command has not returned while the box is
        // up.
        if (limit_box_) ui::MessageBox(dialog, u"At the limit.", u"LIMIT");
        return true;
      });
    });
    increase_ = CentreOf(H().Gui([] { return ui::GetControl(ui::ModalStack().back(), 1047); }));
  }
  std::vector<int> commands_;
  bool limit_box_ = false;  // each command answers with a message box
  draw::Point increase_;
};

TEST_F(ButtonRepeatTest, AHeldButtonRepeatsEveryTenthAfterHalfASecond) {
  Start();
  OpenMeterRollLikeDialog();
  H().Down(increase_.x, increase_.y);
  H().Advance(500);  // five tenth ticks count the delay down
  EXPECT_TRUE(commands_.empty());
  // The sixth tenth tick sends the first command; four more in the next 400 ms make five.
  H().Advance(100);
  EXPECT_EQ(commands_, std::vector<int>{1047});
  H().Advance(400);
  EXPECT_EQ(commands_.size(), 5u);
  H().Up(increase_.x, increase_.y);  // the release itself clicks once
  // Counted after the release, since the release adds a click of its own. From here on the number
  // must stand still, and the delay must be back at its full value for the next press.
  const std::size_t after_release = commands_.size();
  H().Advance(1000);
  EXPECT_EQ(commands_.size(), after_release);
  EXPECT_EQ(state_.ticks.repeat_delay[1], shell::kRepeatDelayTicks);
}

// A repeated command that asks a question stops neither the tenth tick nor
// the warning logic, and the held button does not stack further boxes.
TEST_F(ButtonRepeatTest, ARepeatThatOpensABoxStopsNoTickAndRepeatsNoMore) {
  Start();
  limit_box_ = true;
  OpenMeterRollLikeDialog();
  H().Down(increase_.x, increase_.y);
  // Just long enough for the first repeat, which opens the limit box while the button is still
  // down.
  H().Advance(600);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  ASSERT_EQ(box.caption, u"LIMIT");
  const unsigned ticks_before = state_.ticks.tenth_ticks;
  SetStatus(dryer_link::kShutdownNodeId, 2);
  SetStatus(dryer_link::kShutdownWarningId, 1);
  H().Advance(60000);
  // 60000 ms / 100 ms = 600, so not one tenth tick was lost while the command waited for its
  // answer.
  EXPECT_EQ(state_.ticks.tenth_ticks, ticks_before + 600);
  EXPECT_TRUE(Visible(WindowId::kWarning));
  EXPECT_EQ(commands_, std::vector<int>{1047});
  // The dialog and one limit box on top of it. A repeat that went on would have added more.
  EXPECT_EQ(H().Gui([] { return ui::ModalStack().size(); }), 2u);
  Answer(u"OK");
  H().Up(increase_.x, increase_.y);
}

// The setup screens' switch-dependent buttons, found by their commands.
struct SwitchCase {
  // Bit 2 (0x04) brings up the first extended button, bit 1 (0x02) the second.
  int switches_183;
  // Bit 5 (0x20) hides the second extended button and the setup menu button. In the last case it
  // wins over bit 1, while the first extended button stays.
  int dryer_type_switches;
  bool extended_a, extended_b, setup_menu;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << "switches 183 = " << c.switches_183 << ", dryer type switches = " << c.dryer_type_switches;
}

class SwitchButtonsTest : public TicksTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchButtonsTest, FollowTheDryersSwitches) {
  const SwitchCase& c = GetParam();
  Start();
  H().Gui([] {
    // The test creates these buttons itself, as bare controls that carry the ids the tick looks
    // for.
    const auto add = [](WindowId window, int id) {
      ui::CreateParams p;
      p.class_name = std::string(ui::kButtonClass);
      p.rect = {0, 0, 50, 20};
      p.parent = shell::WindowOf(window);
      p.id = id;
      ui::CreateWindow(p);
    };
    add(WindowId::kExtendedSetupSelection, 36982);
    add(WindowId::kExtendedSetupSelection, 36991);
    add(WindowId::kSetupSelection, 34867);
  });
  state_.link.status.WriteByte(183, static_cast<std::uint8_t>(c.switches_183));
  SetStatus(dryer_link::kDryerTypeSwitches, c.dryer_type_switches);
  H().Advance(1000);
  H().Gui([&c] {
    // Reads the button's own style bit. The selection windows are not open here, so whether the
    // button can be seen on the screen would say nothing about the switches.
    const auto shown = [](WindowId window, int id) {
      return (ui::GetWindowStyle(ui::GetControl(shell::WindowOf(window), id)) &
              ui::kStyleVisible) != 0;
    };
    EXPECT_EQ(shown(WindowId::kExtendedSetupSelection, 36982), c.extended_a);
    EXPECT_EQ(shown(WindowId::kExtendedSetupSelection, 36991), c.extended_b);
    EXPECT_EQ(shown(WindowId::kSetupSelection, 34867), c.setup_menu);
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchButtonsTest,
                         ::testing::Values(SwitchCase{0x00, 0x00, false, false, true},
                                           SwitchCase{0x04, 0x00, true, false, true},
                                           SwitchCase{0x02, 0x00, false, true, true},
                                           SwitchCase{0x06, 0x20, true, false, false}));

}  // namespace
}  // namespace shell_test
