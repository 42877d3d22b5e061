// Test doubles for the link: screens that record what the link asks of them,
// a port whose other end the test scripts, and frame helpers.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "common/crc16.h"
#include "link/screen_hooks.h"
#include "link/status_frame.h"
#include "platform/byte_port.h"

namespace dryer_link {

class RecordingHooks : public ScreenHooks {
 public:
  void Redraw(Screen s) override { redraws.push_back(s); }
  void RecordShutdown(std::uint8_t node) override { shutdowns.push_back(node); }
  void ApplyViewRule() override { ++view_rule_runs; }
  void ApplyBatchButtons() override { ++batch_button_runs; }
  bool MeterRollScreenVisible() const override { return meter_roll_visible; }
  bool MeterRollKnobMode() const override { return knob_mode; }
  bool ViewRefreshPermitted() const override { return view_refresh; }
  bool DefaultsPromptDismissed() const override { return prompt_dismissed; }

  bool Redrew(Screen s) const {
    for (Screen r : redraws) {
      if (r == s) return true;
    }
    return false;
  }
  void Reset() {
    redraws.clear();
    shutdowns.clear();
    view_rule_runs = batch_button_runs = 0;
  }

  std::vector<Screen> redraws;
  std::vector<std::uint8_t> shutdowns;
  int view_rule_runs = 0;
  int batch_button_runs = 0;
  bool meter_roll_visible = false;
  bool knob_mode = false;
  bool view_refresh = false;
  bool prompt_dismissed = false;
};

using Frame = std::array<std::uint8_t, kFrameSize>;

inline Frame WithCrc(Frame f) {
  common::Crc16Append(f.data(), kFrameDataSize);
  return f;
}

// The other end of the line: each Read hands over the next scripted reply
// (whatever its length); every Write is kept.
class ScriptedPort : public platform::BytePort {
 public:
  std::size_t Read(std::uint8_t* buf, std::size_t max) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (replies_.empty()) return 0;
    std::vector<std::uint8_t> reply = std::move(replies_.front());
    replies_.pop_front();
    const std::size_t n = reply.size() < max ? reply.size() : max;
    std::copy(reply.begin(), reply.begin() + static_cast<long>(n), buf);
    return n;
  }
  bool Write(const std::uint8_t* buf, std::size_t len) override {
    std::lock_guard<std::mutex> lock(mu_);
    writes_.emplace_back(buf, buf + len);
    purged_before_write_.push_back(purged_);
    purged_ = false;
    cv_.notify_all();
    return true;
  }
  void Purge() override {
    std::lock_guard<std::mutex> lock(mu_);
    purged_ = true;
  }
  platform::Status LostError() const override {
    const int error = lost_error.load();
    if (error == 0) return {};
    return platform::Status(platform::ErrorCodeFromErrno(error), std::strerror(error));
  }

  // Set by a test to make the line go away.
  std::atomic<int> lost_error{0};

  void Reply(std::vector<std::uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(mu_);
    replies_.push_back(std::move(bytes));
  }
  std::vector<std::vector<std::uint8_t>> Writes() const {
    std::lock_guard<std::mutex> lock(mu_);
    return writes_;
  }
  std::vector<bool> PurgedBeforeWrite() const {
    std::lock_guard<std::mutex> lock(mu_);
    return purged_before_write_;
  }
  // Waits until `count` messages have been written (the thread under test
  // runs one cycle per signal); false if the thread never gets there.
  bool WaitForWrites(std::size_t count) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, std::chrono::seconds(20), [&] { return writes_.size() >= count; });
  }

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::vector<std::uint8_t>> replies_;
  std::vector<std::vector<std::uint8_t>> writes_;
  std::vector<bool> purged_before_write_;
  bool purged_ = false;
};

}  // namespace dryer_link
