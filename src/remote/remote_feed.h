// Hands the panel's figures and alarms to the watchers outside the panel
// (web view, fleet telemetry). The shell calls `Tick` on the GUI thread at
// every fast tick; the feed takes a snapshot once a second, raises alarms on
// the changes that must wake someone, and hands both to its listeners.
// Listeners run on the GUI thread: they copy what they need and return at
// once, never waiting for a network.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "remote/panel_snapshot.h"

namespace remote {

enum class AlarmKind {
  kShutdown,         // the dryer shut down: node, warning and text are set
  kShutdownCleared,  // the shutdown shown before is over
  kLinkLost,         // no status frames from the dryer
  kLinkRestored,
};

struct RemoteAlarm {
  AlarmKind kind = AlarmKind::kShutdown;
  std::int64_t at_unix = 0;
  int node = 0;
  std::string node_name;
  int warning = 0;
  std::string text;  // UTF-8

  friend bool operator==(const RemoteAlarm&, const RemoteAlarm&) = default;
};

// "shutdown", "shutdown_cleared", "link_lost", "link_restored".
const char* AlarmKindName(AlarmKind kind);
// The alarm as one JSON object (kind, at, node, node_name, warning, text).
std::string AlarmJson(const RemoteAlarm& alarm);

class RemoteListener {
 public:
  virtual ~RemoteListener() = default;
  // Every fast tick (175 ms), for listeners that sample the screen.
  virtual void OnFastTick() {}
  // Once a second, before the alarms that snapshot raised.
  virtual void OnSnapshot(const PanelSnapshot& snapshot) = 0;
  // At once, in the order the changes happened.
  virtual void OnAlarm(const RemoteAlarm& alarm) = 0;
};

class RemoteFeed {
 public:
  // `take` gives the current snapshot (TakeSnapshot in the program, a
  // scripted one in tests); `now_ms` is the program clock.
  RemoteFeed(std::function<PanelSnapshot()> take, std::function<std::int64_t()> now_ms);

  void AddListener(std::shared_ptr<RemoteListener> listener);
  bool HasListeners() const { return !listeners_.empty(); }

  // GUI thread, every fast tick.
  void Tick();

 private:
  std::function<PanelSnapshot()> take_;
  std::function<std::int64_t()> now_ms_;
  std::vector<std::shared_ptr<RemoteListener>> listeners_;
  std::int64_t next_snapshot_ms_ = 0;
  bool have_previous_ = false;
  PanelSnapshot previous_;
};

}  // namespace remote
