// Everything the communication thread and the GUI thread share, in one
// block created at start-up and kept for the life of the program. Every
// shared byte and word is an atomic: a screen writes a requested value before
// raising its flag (release), the link reads the flag (acquire) before the
// value.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "link/command_items.h"
#include "link/status_copy.h"

namespace dryer_link {

// Requested values, one byte per frame offset: the slot of an item is the
// run of bytes at the offsets it writes. Item 43 and item 53 share the byte
// at 159, as the meter roll screen expects.
class RequestedValues {
 public:
  std::uint8_t Get(int offset) const { return bytes_[offset].load(std::memory_order_acquire); }
  void Set(int offset, std::uint8_t value) {
    bytes_[offset].store(value, std::memory_order_release);
  }
  // Replaces `expected` by `value`; false when the byte no longer holds
  // `expected` (a screen changed it meanwhile).
  bool Replace(int offset, std::uint8_t expected, std::uint8_t value) {
    return bytes_[offset].compare_exchange_strong(expected, value, std::memory_order_relaxed);
  }

 private:
  std::array<std::atomic<std::uint8_t>, kFrameSize> bytes_{};
};

// Pending flags. A set flag holds a non-zero generation that changes with
// every raise, so the link can retire exactly the request it compared and a
// change made meanwhile stays pending. Writing a slot drops its flag to 0
// first and raises it after the last byte: a reader that sees the same
// non-zero generation before and after reading the slot has read one whole
// request.
class PendingFlags {
 public:
  // Generation of `flag` of `item`, 0 when clear (acquire).
  std::uint8_t Load(int item, int flag = 0) const {
    return flags_[FirstFlag(item) + flag].load(std::memory_order_acquire);
  }
  bool IsSet(int item, int flag = 0) const { return Load(item, flag) != 0; }
  bool AnySet(int item) const;

  // Raises the flag with a fresh generation.
  void Raise(int item, int flag = 0);
  // Clears the flag if it still holds `generation`; false when it was raised
  // again or cleared meanwhile.
  bool Retire(int item, int flag, std::uint8_t generation) {
    return flags_[FirstFlag(item) + flag].compare_exchange_strong(
        generation, 0, std::memory_order_acq_rel, std::memory_order_relaxed);
  }
  // Clears the flag whatever it holds (a screen withdrawing its request).
  void Clear(int item, int flag = 0) {
    flags_[FirstFlag(item) + flag].store(0, std::memory_order_release);
  }

  // Slot writing: BeginWrite before the first byte, EndWrite after the last.
  // Every flag of the item drops for the write, not only the one being
  // raised: items 59 and 60 carry several flags over one slot, and a reader
  // led there by another flag would otherwise pair old and new bytes.
  // EndWrite raises `flag` and gives every other flag that was set a fresh
  // generation, so a comparison made before the write retires nothing.
  struct SlotWrite {
    std::array<std::uint8_t, kMostFlagsPerItem> previous{};
  };
  SlotWrite BeginWrite(int item);
  void EndWrite(int item, int flag, const SlotWrite& write);

  // All flags at once, for the builder and frame processing (acquire).
  void LoadAll(std::uint8_t* out) const;

 private:
  std::array<std::atomic<std::uint8_t>, kPendingFlagCount> flags_{};
};

inline constexpr std::uint32_t kGoodFrameReload = 10;
inline constexpr std::uint32_t kShutdownRepeatSeconds = 100;

// State of frame processing that only the communication thread touches.
struct ProcessingState {
  std::uint8_t last_shutdown_node = 0;
  std::uint8_t last_shutdown_warning = 0;
  std::uint32_t load_timer_minimum = 0;  // seconds
  std::uint8_t saved_panel_options = 0;  // for the change of the view bit
};

class LinkState {
 public:
  LinkState() = default;
  LinkState(const LinkState&) = delete;
  LinkState& operator=(const LinkState&) = delete;

  StatusCopy status;
  RequestedValues requested;
  PendingFlags pending;

  // 10 after each accepted frame; the 1 s tick counts it down; 0 = lost.
  std::atomic<std::uint32_t> good_frame_counter{kGoodFrameReload};
  // Set by the warning window while the connection is lost.
  std::atomic<std::uint8_t> resync_request{0};

  // Raised by frame processing, taken by the GUI thread's message loop.
  std::atomic<std::uint8_t> open_meter_roll_request{0};
  std::atomic<std::uint8_t> defaults_prompt_request{0};
  // Set when `dio_switches` byte 179 changes; cleared by the meter roll screen.
  std::atomic<std::uint8_t> switches_changed{0};

  // Derived by frame processing for the screens.
  std::atomic<std::uint8_t> batch_moisture_flag{0};
  std::atomic<std::uint8_t> units_flag{0};           // 1: degrees Celsius
  std::atomic<std::uint32_t> previous_load_time{0};  // seconds, 0..86400
  std::atomic<std::uint32_t> shutdown_repeat_counter{0};

  ProcessingState processing;

  // The 1 s tick's part: both counters go down by one, not below 0.
  void CountDownSecond();
  // Takes a request raised by frame processing: true once per raise.
  bool TakeOpenMeterRollRequest() { return open_meter_roll_request.exchange(0) != 0; }
  bool TakeDefaultsPromptRequest() { return defaults_prompt_request.exchange(0) != 0; }
};

}  // namespace dryer_link
