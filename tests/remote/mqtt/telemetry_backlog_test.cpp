/*
 * Checks which item a full telemetry queue gives up. Items are written as short names that Item
 * turns into snapshots or alarms and Name turns back, so a whole queue compares as one string.
 * States give way before alarms, and each loss is counted, whether the item was already waiting or
 * just being added.
 */
#include "remote/mqtt/telemetry_backlog.h"

#include <gtest/gtest.h>

#include <string>

namespace remote_mqtt {
namespace {

// "s5" is a state taken at 5, "a5" an alarm at 5.
TelemetryItem Item(const std::string& name) {
  // The rest of the name is read as a signed number, so "a-1" is an alarm at -1, earlier than
  // "a0".
  const int at = std::stoi(name.substr(1));
  if (name[0] == 's') {
    remote::PanelSnapshot state;
    state.taken_at_unix = at;
    return state;
  }
  remote::RemoteAlarm alarm;
  alarm.at_unix = at;
  return alarm;
}

std::string Name(const TelemetryItem& item) {
  if (const auto* state = std::get_if<remote::PanelSnapshot>(&item)) {
    return "s" + std::to_string(state->taken_at_unix);
  }
  return "a" + std::to_string(std::get<remote::RemoteAlarm>(item).at_unix);
}

// Pops until nothing is left, so it shows the order of sending but also empties the backlog.
std::string Drain(TelemetryBacklog& backlog) {
  std::string out;
  while (!backlog.Empty()) out += (out.empty() ? "" : " ") + Name(backlog.Pop());
  return out;
}

TEST(TelemetryBacklogTest, WhenFullTheOldestStateGoesAndAlarmsStay) {
  struct Case {
    const char* what;
    std::vector<std::string> pushed;
    std::string kept;
    std::uint64_t dropped;
  };
  // With three places, "a1 s2 s3" is full when a4 comes: a1 is the oldest item, but s2 is the
  // oldest state and goes. When only alarms wait, a new state is itself the one dropped and
  // counted.
  for (const Case& c : std::vector<Case>{
           {"room for all", {"s1", "a2", "s3"}, "s1 a2 s3", 0},
           {"states push out the oldest state", {"s1", "s2", "s3", "s4", "s5"}, "s3 s4 s5", 2},
           {"an alarm pushes out a state", {"a1", "s2", "a3", "a4"}, "a1 a3 a4", 1},
           {"the oldest state, not the oldest item", {"a1", "s2", "s3", "a4"}, "a1 s3 a4", 1},
           {"a state never pushes out an alarm", {"a1", "a2", "a3", "s4"}, "a1 a2 a3", 1},
           {"only alarms: the oldest alarm goes", {"a1", "a2", "a3", "a4"}, "a2 a3 a4", 1},
       }) {
    SCOPED_TRACE(c.what);
    TelemetryBacklog backlog(3);
    for (const std::string& name : c.pushed) backlog.Push(Item(name));
    EXPECT_EQ(backlog.Dropped(), c.dropped);
    EXPECT_EQ(Drain(backlog), c.kept);
  }
}

TEST(TelemetryBacklogTest, AnItemPutBackGoesFirstUnderTheSameRule) {
  TelemetryBacklog backlog(3);
  backlog.Push(Item("s2"));
  backlog.Push(Item("a3"));
  backlog.PushFront(Item("a1"));
  EXPECT_EQ(backlog.Size(), 3u);
  // The queue was a1 s2 a3 and becomes a0 a1 a3. The next two put back change nothing but the
  // count, which goes from 1 to 3.
  backlog.PushFront(Item("a0"));  // full: the state goes
  EXPECT_EQ(backlog.Dropped(), 1u);
  backlog.PushFront(Item("s9"));   // only alarms left: the state put back goes
  backlog.PushFront(Item("a-1"));  // and so does an alarm put back: the oldest of all
  EXPECT_EQ(backlog.Dropped(), 3u);
  EXPECT_EQ(Drain(backlog), "a0 a1 a3");
}

}  // namespace
}  // namespace remote_mqtt
