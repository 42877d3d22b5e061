#include "link/link_state.h"

namespace dryer_link {
namespace {

// Generations run 1..255 and skip 0, which means "clear".
std::uint8_t NextGeneration(std::uint8_t g) {
  return static_cast<std::uint8_t>(g % 255 + 1);
}

// Counts down by one unless at 0; the other thread may reload the counter
// at the same moment, and its reload must not be lost.
void CountDown(std::atomic<std::uint32_t>& counter) {
  std::uint32_t value = counter.load(std::memory_order_relaxed);
  while (value > 0 && !counter.compare_exchange_weak(value, value - 1, std::memory_order_relaxed)) {
  }
}

}  // namespace

bool PendingFlags::AnySet(int item) const {
  for (int f = 0; f < Item(item).flags; ++f) {
    if (IsSet(item, f)) return true;
  }
  return false;
}

void PendingFlags::Raise(int item, int flag) {
  std::atomic<std::uint8_t>& f = flags_[FirstFlag(item) + flag];
  std::uint8_t current = f.load(std::memory_order_relaxed);
  while (!f.compare_exchange_weak(current, NextGeneration(current), std::memory_order_release,
                                  std::memory_order_relaxed)) {
  }
}

std::uint8_t PendingFlags::BeginWrite(int item, int flag) {
  const std::uint8_t previous =
      flags_[FirstFlag(item) + flag].exchange(0, std::memory_order_relaxed);
  // The bytes written next are release stores: a reader that sees one of
  // them also sees the flag drop.
  return previous;
}

void PendingFlags::EndWrite(int item, int flag, std::uint8_t previous) {
  std::atomic<std::uint8_t>& f = flags_[FirstFlag(item) + flag];
  // The link thread may have raised it meanwhile (items 52 and 71); any
  // fresh non-zero generation will do.
  std::uint8_t current = f.load(std::memory_order_relaxed);
  std::uint8_t next = NextGeneration(current != 0 ? current : previous);
  while (!f.compare_exchange_weak(current, next, std::memory_order_release,
                                  std::memory_order_relaxed)) {
    next = NextGeneration(current != 0 ? current : previous);
  }
}

void PendingFlags::LoadAll(std::uint8_t* out) const {
  for (int i = 0; i < kPendingFlagCount; ++i) out[i] = flags_[i].load(std::memory_order_acquire);
}

void LinkState::CountDownSecond() {
  CountDown(good_frame_counter);
  CountDown(shutdown_repeat_counter);
}

}  // namespace dryer_link
