#include "remote/remote_feed.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace remote {

namespace {

constexpr std::int64_t kSnapshotIntervalMs = 1000;

bool ShowsShutdown(const PanelSnapshot& s) {
  return s.warning_node != 0 || s.warning_number != 0;
}

bool SameShutdown(const PanelSnapshot& a, const PanelSnapshot& b) {
  return a.warning_node == b.warning_node && a.warning_number == b.warning_number &&
         a.warning_text == b.warning_text && a.warning_node_name == b.warning_node_name;
}

RemoteAlarm LinkAlarm(AlarmKind kind, std::int64_t at) {
  RemoteAlarm alarm;
  alarm.kind = kind;
  alarm.at_unix = at;
  return alarm;
}

RemoteAlarm ShutdownAlarm(AlarmKind kind, const PanelSnapshot& shown, std::int64_t at) {
  return {kind,
          at,
          shown.warning_node,
          shown.warning_node_name,
          shown.warning_number,
          shown.warning_text};
}

// The alarms between two snapshots. A restored link comes first, as the
// news it brings came over it; a lost link comes last, after the last news
// that arrived before it went. The first snapshot has no previous one: only
// what is already wrong is raised.
std::vector<RemoteAlarm> AlarmsBetween(const PanelSnapshot* previous, const PanelSnapshot& now) {
  std::vector<RemoteAlarm> alarms;
  const std::int64_t at = now.taken_at_unix;
  if (previous != nullptr && !previous->link_ok && now.link_ok) {
    alarms.push_back(LinkAlarm(AlarmKind::kLinkRestored, at));
  }
  const bool was_shown = previous != nullptr && ShowsShutdown(*previous);
  if (ShowsShutdown(now)) {
    if (!was_shown || !SameShutdown(*previous, now)) {
      alarms.push_back(ShutdownAlarm(AlarmKind::kShutdown, now, at));
    }
  } else if (was_shown) {
    alarms.push_back(ShutdownAlarm(AlarmKind::kShutdownCleared, *previous, at));
  }
  if ((previous == nullptr || previous->link_ok) && !now.link_ok) {
    alarms.push_back(LinkAlarm(AlarmKind::kLinkLost, at));
  }
  return alarms;
}

}  // namespace

const char* AlarmKindName(AlarmKind kind) {
  switch (kind) {
    case AlarmKind::kShutdown:
      return "shutdown";
    case AlarmKind::kShutdownCleared:
      return "shutdown_cleared";
    case AlarmKind::kLinkLost:
      return "link_lost";
    case AlarmKind::kLinkRestored:
      return "link_restored";
  }
  return "unknown";
}

std::string AlarmJson(const RemoteAlarm& alarm) {
  const nlohmann::json json = {
      {"kind", AlarmKindName(alarm.kind)}, {"at", alarm.at_unix},      {"node", alarm.node},
      {"node_name", alarm.node_name},      {"warning", alarm.warning}, {"text", alarm.text},
  };
  // A text that is not UTF-8 must not cost the alarm: its bad bytes become
  // U+FFFD.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

RemoteFeed::RemoteFeed(std::function<PanelSnapshot()> take, std::function<std::int64_t()> now_ms)
    : take_(std::move(take)), now_ms_(std::move(now_ms)) {}

void RemoteFeed::AddListener(std::shared_ptr<RemoteListener> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void RemoteFeed::Tick() {
  for (const auto& listener : listeners_) listener->OnFastTick();

  const std::int64_t now = now_ms_();
  if (have_previous_ && now < next_snapshot_ms_) return;
  // Kept on the second's grid, so fast ticks of 175 ms do not stretch it;
  // after a stall the grid starts again from now.
  next_snapshot_ms_ = have_previous_ ? next_snapshot_ms_ + kSnapshotIntervalMs : now;
  if (next_snapshot_ms_ <= now) next_snapshot_ms_ = now + kSnapshotIntervalMs;

  PanelSnapshot snapshot = take_();
  const std::vector<RemoteAlarm> alarms =
      AlarmsBetween(have_previous_ ? &previous_ : nullptr, snapshot);
  previous_ = std::move(snapshot);
  have_previous_ = true;

  for (const auto& listener : listeners_) listener->OnSnapshot(previous_);
  for (const RemoteAlarm& alarm : alarms) {
    for (const auto& listener : listeners_) listener->OnAlarm(alarm);
  }
}

}  // namespace remote
