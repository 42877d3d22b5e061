// What the web view's threads need of the running panel, kept as copies so
// the GUI thread never waits for a network: the latest snapshot, the recent
// alarms, and the screen, sampled only while someone watches. Taps from the
// page wait here for the GUI thread's fast ticks: the finger goes down at
// one tick and up at the next, as an operator's would.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"
#include "remote/remote_feed.h"

namespace remote::web {

class LiveView : public RemoteListener {
 public:
  // What the view reaches of the panel, on the GUI thread only.
  struct PanelAccess {
    // The composed screen; null when there is none (yet).
    std::function<const platform::draw::Surface*()> screen;
    // The finger down (true) or up at a screen pixel.
    std::function<void(platform::draw::Point, bool down)> touch;
  };
  // The screen is sampled every second fast tick while watched (under three
  // frames a second), and published only when it changed.
  static constexpr int kTicksPerSample = 2;
  static constexpr std::size_t kAlarmsKept = 50;
  static constexpr std::size_t kTapsQueued = 16;

  explicit LiveView(PanelAccess panel);

  // --- GUI thread (the feed) ---
  void OnFastTick() override;
  void OnSnapshot(const PanelSnapshot& snapshot) override;
  void OnAlarm(const RemoteAlarm& alarm) override;

  // --- Any thread ---
  // How far each kind of news has come; a watcher keeps the last it saw.
  struct Versions {
    std::uint64_t screen = 0;
    std::uint64_t snapshot = 0;
    std::uint64_t alarm = 0;
    friend bool operator==(const Versions&, const Versions&) = default;
  };
  Versions Current() const;
  // Waits until something is newer than `seen`, `timeout` passed or the
  // view closed; returns the versions then.
  Versions WaitForNews(const Versions& seen, std::chrono::milliseconds timeout) const;

  std::optional<PanelSnapshot> Snapshot() const;
  // The alarms after version `after` (oldest first, at most kAlarmsKept).
  std::vector<RemoteAlarm> AlarmsAfter(std::uint64_t after) const;

  struct Screen {
    std::uint64_t version = 0;
    std::shared_ptr<const platform::draw::Surface> pixels;
  };
  // The latest sampled screen. Unless a watcher keeps the samples coming it
  // asks the GUI thread for a fresh one and waits up to `wait` for it;
  // nothing when no screen came.
  std::optional<Screen> FreshScreen(std::chrono::milliseconds wait);

  // A viewer keeps the screen sampled while it is connected.
  void AddViewer();
  void RemoveViewer();
  int Viewers() const;

  // Queues a touch for the GUI thread; false when too many are waiting.
  bool PostTap(platform::draw::Point at);

  // Wakes every waiter for good (the server is stopping).
  void Close();
  bool Closed() const;

 private:
  void SampleScreen();

  PanelAccess panel_;
  int tick_ = 0;                                              // GUI thread
  std::optional<platform::draw::Point> finger_down_;          // GUI thread
  std::shared_ptr<const platform::draw::Surface> last_sent_;  // GUI thread

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  Versions versions_;
  std::optional<PanelSnapshot> snapshot_;
  std::deque<std::pair<std::uint64_t, RemoteAlarm>> alarms_;
  std::shared_ptr<const platform::draw::Surface> screen_;
  std::uint64_t samples_ = 0;  // screens taken, changed or not
  bool sample_wanted_ = false;
  int viewers_ = 0;
  std::deque<platform::draw::Point> taps_;
  bool closed_ = false;
};

}  // namespace remote::web
