/*
 * Carries the panel's figures, alarms and screen from the GUI thread to the web view's threads,
 * and taps the other way, through fields guarded by mu_. Each published change raises its counter
 * in versions_ and wakes the waiters, so a watcher sleeps in WaitForNews with the versions it last
 * saw, then fetches what moved. Panel calls and surface copies run outside the lock, so web
 * threads are not held up by them.
 */
#include "remote/web/live_view.h"

namespace remote::web {

LiveView::LiveView(PanelAccess panel) : panel_(std::move(panel)) {}

void LiveView::OnFastTick() {
  std::optional<platform::draw::Point> press;
  bool sample = false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // A tap takes two ticks: while the last finger is still down no new tap is taken, so this tick
    // lifts it and the next tap starts a tick later.
    if (!finger_down_ && !taps_.empty()) {
      press = taps_.front();
      taps_.pop_front();
    }
    tick_ = (tick_ + 1) % kTicksPerSample;
    sample = sample_wanted_ || (viewers_ > 0 && tick_ == 0);
  }
  if (finger_down_) {
    panel_.touch(*finger_down_, false);
    finger_down_.reset();
  } else if (press) {
    panel_.touch(*press, true);
    finger_down_ = press;
  }
  if (sample) SampleScreen();
}

void LiveView::SampleScreen() {
  const platform::draw::Surface* screen = panel_.screen();
  std::shared_ptr<const platform::draw::Surface> copy;
  // The copy is the one cost on the GUI thread; the PNG is made by the
  // thread that sends it.
  if (screen != nullptr && (last_sent_ == nullptr || *last_sent_ != *screen)) {
    copy = std::make_shared<const platform::draw::Surface>(*screen);
    last_sent_ = copy;
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Counted even when the picture is unchanged: FreshScreen waits for this count, and would
    // otherwise sit out its whole timeout on a still screen.
    ++samples_;
    sample_wanted_ = false;
    if (copy) {
      screen_ = copy;
      ++versions_.screen;
    }
  }
  cv_.notify_all();
}

void LiveView::OnSnapshot(const PanelSnapshot& snapshot) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (snapshot_ && *snapshot_ == snapshot) return;
    snapshot_ = snapshot;
    ++versions_.snapshot;
  }
  cv_.notify_all();
}

void LiveView::OnAlarm(const RemoteAlarm& alarm) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // The version stays with its alarm after older ones are dropped: after 51 alarms the deque
    // holds versions 2 to 51, so AlarmsAfter(49) still gives the last two.
    alarms_.emplace_back(++versions_.alarm, alarm);
    if (alarms_.size() > kAlarmsKept) alarms_.pop_front();
  }
  cv_.notify_all();
}

LiveView::Versions LiveView::Current() const {
  std::lock_guard<std::mutex> lock(mu_);
  return versions_;
}

LiveView::Versions LiveView::WaitForNews(const Versions& seen,
                                         std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  // Tests for any difference, so news published before the wait began returns at once.
  cv_.wait_for(lock, timeout, [&] { return closed_ || versions_ != seen; });
  return versions_;
}

std::optional<PanelSnapshot> LiveView::Snapshot() const {
  std::lock_guard<std::mutex> lock(mu_);
  return snapshot_;
}

std::vector<RemoteAlarm> LiveView::AlarmsAfter(std::uint64_t after) const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<RemoteAlarm> out;
  for (const auto& [version, alarm] : alarms_) {
    if (version > after) out.push_back(alarm);
  }
  return out;
}

std::optional<LiveView::Screen> LiveView::FreshScreen(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mu_);
  if (viewers_ == 0 || !screen_) {
    sample_wanted_ = true;
    const std::uint64_t target = samples_ + 1;
    cv_.wait_for(lock, wait, [&] { return closed_ || samples_ >= target; });
  }
  if (!screen_) return std::nullopt;
  return Screen{versions_.screen, screen_};
}

void LiveView::AddViewer() {
  std::lock_guard<std::mutex> lock(mu_);
  ++viewers_;
}

void LiveView::RemoveViewer() {
  std::lock_guard<std::mutex> lock(mu_);
  --viewers_;
}

int LiveView::Viewers() const {
  std::lock_guard<std::mutex> lock(mu_);
  return viewers_;
}

bool LiveView::PostTap(platform::draw::Point at) {
  std::lock_guard<std::mutex> lock(mu_);
  if (taps_.size() >= kTapsQueued) return false;
  taps_.push_back(at);
  return true;
}

void LiveView::Close() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    closed_ = true;
  }
  cv_.notify_all();
}

bool LiveView::Closed() const {
  std::lock_guard<std::mutex> lock(mu_);
  return closed_;
}

}  // namespace remote::web
