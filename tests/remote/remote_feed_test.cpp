// The feed on a scripted sequence of snapshots and a virtual time.
#include "remote/remote_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace {

using remote::AlarmKind;
using remote::PanelSnapshot;
using remote::RemoteAlarm;

// What a listener was told, in order: "tick", "snapshot" or the alarm's kind.
class Recorder : public remote::RemoteListener {
 public:
  void OnFastTick() override { events.push_back("tick"); }
  void OnSnapshot(const PanelSnapshot& snapshot) override {
    events.push_back("snapshot");
    snapshots.push_back(snapshot);
  }
  void OnAlarm(const RemoteAlarm& alarm) override {
    events.push_back(remote::AlarmKindName(alarm.kind));
    alarms.push_back(alarm);
  }
  std::vector<std::string> events;
  std::vector<PanelSnapshot> snapshots;
  std::vector<RemoteAlarm> alarms;
};

// One second of the dryer as the feed samples it.
struct Sample {
  bool link_ok = true;
  int node = 0;
  int warning = 0;
  const char* text = "";
};

// Fields not set here keep their defaults, so equal samples give snapshots that differ at most in
// taken_at_unix. Nodes 14 and 2 are the ones with a name; another node, such as 0, gets an empty
// one.
PanelSnapshot SnapshotOf(const Sample& sample, std::int64_t second) {
  PanelSnapshot s;
  s.taken_at_unix = 1'800'000'000 + second;
  s.link_ok = sample.link_ok;
  s.warning_node = sample.node;
  s.warning_number = sample.warning;
  s.warning_node_name = sample.node == 14 ? "MAIN I/O" : sample.node == 2 ? "FAN/HEATER #1" : "";
  s.warning_text = sample.text;
  return s;
}

// A feed that hands out `samples` one per snapshot taken, the last one
// again once they run out, on a clock the test moves.
struct ScriptedFeed {
  // The script must hold at least one sample: with none, samples.size() - 1 wraps round to the
  // largest size_t and the index below runs past the empty vector. Both lambdas capture this, so a
  // ScriptedFeed must stay where it was built and not be copied or moved.
  explicit ScriptedFeed(std::vector<Sample> script)
      : samples(std::move(script)),
        feed(
            [this] {
              // taken counts on after the script has run out, so it is the number of snapshots
              // taken and not an index. With two samples the third call uses min(2, 1) = 1, the
              // last sample again. The division drops the milliseconds, so 1050 ms is second 1.
              return SnapshotOf(samples[std::min(taken++, samples.size() - 1)], now_ms / 1000);
            },
            [this] { return now_ms; }) {
    feed.AddListener(recorder);
  }
  // Fast ticks of 175 ms until `ms` have passed.
  void Run(std::int64_t ms) {
    // The end is fixed before the first tick, and the clock stops at the first step at or past it.
    // Run(175) from 0 ticks once, at 0, and leaves 175; Run(1000) from 0 ticks six times, at 0 to
    // 875, and leaves 1050.
    for (const std::int64_t end = now_ms + ms; now_ms < end; now_ms += 175) feed.Tick();
  }
  std::vector<Sample> samples;
  std::size_t taken = 0;
  std::int64_t now_ms = 0;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  // Declared last, so the script, the counter, the clock and the recorder exist before the feed
  // that reads them through its lambdas.
  remote::RemoteFeed feed;
};

// The parts of an alarm that a case compares. Its time and node name are left out.
struct Expected {
  AlarmKind kind;
  int node = 0;
  int warning = 0;
  std::string text;
};

struct AlarmCase {
  const char* name;
  std::vector<Sample> samples;
  std::vector<Expected> alarms;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// its raw bytes.
std::ostream& operator<<(std::ostream& out, const AlarmCase& c) {
  return out << c.name;
}

// The defaults stand for a dryer with its link up and no warning.
const Sample kRunning;
// A lost link also shows warning 0, so after kFlame it clears the shutdown as well as losing the
// link.
const Sample kLost{false, 0, 0, ""};
const Sample kFlame{true, 2, 5, "0205 FLAME FAILURE"};
const Sample kAirSwitch{true, 14, 3, "0E03 AIR SWITCH"};

const Expected kLostAlarm{AlarmKind::kLinkLost, 0, 0, ""};
const Expected kRestoredAlarm{AlarmKind::kLinkRestored, 0, 0, ""};

class FeedAlarmTest : public testing::TestWithParam<AlarmCase> {};

TEST_P(FeedAlarmTest, SnapshotSequenceRaisesItsAlarms) {
  const AlarmCase& c = GetParam();
  ScriptedFeed scripted(c.samples);
  // One second for each sample. Five samples run to 5000 ms, and the first ticks at or after each
  // full second are at 0, 1050, 2100, 3150 and 4025 ms, which makes five snapshots.
  scripted.Run(1000 * static_cast<std::int64_t>(c.samples.size()));
  // With another count the alarms would belong to a shorter script or to a repeated last sample,
  // so the comparison stops here.
  ASSERT_EQ(scripted.taken, c.samples.size());

  const std::vector<RemoteAlarm>& got = scripted.recorder->alarms;
  // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
  ASSERT_EQ(got.size(), c.alarms.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    // Comparing names makes a failure print words such as "shutdown" and not an enum's value.
    EXPECT_STREQ(remote::AlarmKindName(got[i].kind), remote::AlarmKindName(c.alarms[i].kind));
    EXPECT_EQ(got[i].node, c.alarms[i].node);
    EXPECT_EQ(got[i].warning, c.alarms[i].warning);
    EXPECT_EQ(got[i].text, c.alarms[i].text);
  }
}

// The cases fix what counts as a change. A different text alone raises the shutdown again, and a
// shutdown that replaces another raises no clearing for the first. The warning number and not the
// node tells whether there is a shutdown: node 0 with warning 7 is one. A clearing carries the
// node, number and text of the shutdown that went, since the new sample no longer has them.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FeedAlarmTest,
    testing::Values(
        AlarmCase{"a normal start raises nothing", {kRunning, kRunning}, {}},
        AlarmCase{"a start into a shutdown raises it",
                  {kFlame, kFlame},
                  {{AlarmKind::kShutdown, 2, 5, "0205 FLAME FAILURE"}}},
        AlarmCase{"a start without the dryer raises the lost link",
                  {kLost, kLost, kRunning},
                  {kLostAlarm, kRestoredAlarm}},
        AlarmCase{"a shutdown is raised once and its clearing names it",
                  {kRunning, kFlame, kFlame, kFlame, kRunning},
                  {{AlarmKind::kShutdown, 2, 5, "0205 FLAME FAILURE"},
                   {AlarmKind::kShutdownCleared, 2, 5, "0205 FLAME FAILURE"}}},
        AlarmCase{"another shutdown replacing the first is raised",
                  {kFlame, kAirSwitch},
                  {{AlarmKind::kShutdown, 2, 5, "0205 FLAME FAILURE"},
                   {AlarmKind::kShutdown, 14, 3, "0E03 AIR SWITCH"}}},
        AlarmCase{"the same shutdown in another language is raised again",
                  {kFlame, {true, 2, 5, "0205 AWARIA PLOMIENIA"}},
                  {{AlarmKind::kShutdown, 2, 5, "0205 FLAME FAILURE"},
                   {AlarmKind::kShutdown, 2, 5, "0205 AWARIA PLOMIENIA"}}},
        AlarmCase{"a warning of node 0 is still a shutdown",
                  {kRunning, {true, 0, 7, ""}},
                  {{AlarmKind::kShutdown, 0, 7, ""}}},
        AlarmCase{"a lost link is raised once and its return once",
                  {kRunning, kLost, kLost, kRunning, kRunning},
                  {kLostAlarm, kRestoredAlarm}},
        // The link's return comes before the shutdown it brings, the last
        // news before the link's loss.
        AlarmCase{"a returning link brings its shutdown after it",
                  {kRunning, kLost, kFlame},
                  {kLostAlarm, kRestoredAlarm, {AlarmKind::kShutdown, 2, 5, "0205 FLAME FAILURE"}}},
        AlarmCase{"a clearing seen as the link goes comes before the loss",
                  {kFlame, kLost},
                  {{AlarmKind::kShutdown, 2, 5, "0205 FLAME FAILURE"},
                   {AlarmKind::kShutdownCleared, 2, 5, "0205 FLAME FAILURE"},
                   kLostAlarm}}));

TEST(RemoteFeedTest, EveryFastTickReachesTheListenersAndASnapshotComesEverySecond) {
  ScriptedFeed scripted({kRunning, kFlame});
  // A single tick at 0 ms: the first tick already takes a snapshot, and the listener hears the
  // tick before it. kRunning adds no alarm.
  scripted.Run(175);
  EXPECT_EQ(scripted.recorder->events, (std::vector<std::string>{"tick", "snapshot"}));

  // Ticks of 175 ms for ten seconds: one snapshot a second on the second's
  // grid, not one every six ticks (1050 ms).
  scripted.Run(10'000 - 175);
  // The script has two samples, but taken goes on counting while the last one repeats.
  EXPECT_EQ(scripted.taken, 10u);
  int ticks = 0;
  for (const std::string& e : scripted.recorder->events) ticks += e == "tick";
  // The tick at 0 and 57 more, as 57 * 175 = 9975, the last step below 10,000.
  EXPECT_EQ(ticks, 58);  // 0 ms to 9975 ms

  // The second snapshot's alarm comes after the snapshot that shows it.
  const std::vector<std::string>& events = scripted.recorder->events;
  // Skips the first tick and the first snapshot, so the search finds the second snapshot.
  const auto second = std::find(events.begin() + 2, events.end(), "snapshot");
  ASSERT_NE(second, events.end());
  EXPECT_EQ(*(second + 1), "shutdown");
  EXPECT_EQ(scripted.recorder->snapshots[1].warning_text, "0205 FLAME FAILURE");
}

TEST(RemoteFeedTest, AStalledPanelTakesOneSnapshotAndKeepsTheSecondFromThen) {
  ScriptedFeed scripted({kRunning});
  scripted.Run(175);
  scripted.now_ms = 60'000;  // the GUI thread was held up for a minute
  // The first tick after the stall takes one snapshot and does not make up for the seconds missed;
  // the second tick, at the same time, finds none due.
  scripted.feed.Tick();
  scripted.feed.Tick();
  EXPECT_EQ(scripted.taken, 2u);
  // The next snapshot is due one second after the late one, so 60,999 ms is a millisecond early
  // and 61,000 ms is on time.
  scripted.now_ms = 60'999;
  scripted.feed.Tick();
  EXPECT_EQ(scripted.taken, 2u);
  scripted.now_ms = 61'000;
  scripted.feed.Tick();
  EXPECT_EQ(scripted.taken, 3u);
}

TEST(RemoteFeedTest, AlarmJsonCarriesEveryFieldAndSurvivesBadText) {
  // The text holds a valid two-byte sequence, a plain t and a lone lead byte. The t is not a hex
  // digit, so it ends the escape before it.
  const RemoteAlarm alarm{AlarmKind::kShutdownCleared, 1'800'000'123, 14, "MAIN I/O", 3,
                          "0E03 \xC3\xA9t\xE9"};  // the last byte is not UTF-8
  // parse throws on malformed input, so this also checks that the bad byte left valid JSON. The
  // comparison below ignores the order of the keys and expects U+FFFD, the bytes EF BF BD, in
  // place of the bad byte.
  const nlohmann::json json = nlohmann::json::parse(remote::AlarmJson(alarm));
  EXPECT_EQ(json, (nlohmann::json{{"kind", "shutdown_cleared"},
                                  {"at", 1'800'000'123},
                                  {"node", 14},
                                  {"node_name", "MAIN I/O"},
                                  {"warning", 3},
                                  {"text", "0E03 \xC3\xA9t\xEF\xBF\xBD"}}));
  // The kinds not covered by the JSON above, which already shows the name of kShutdownCleared.
  for (const auto& [kind, name] :
       {std::pair{AlarmKind::kShutdown, "shutdown"}, std::pair{AlarmKind::kLinkLost, "link_lost"},
        std::pair{AlarmKind::kLinkRestored, "link_restored"}}) {
    EXPECT_STREQ(remote::AlarmKindName(kind), name);
  }
}

}  // namespace
