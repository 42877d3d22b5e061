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

PendingFlags::SlotWrite PendingFlags::BeginWrite(int item) {
  SlotWrite write;
  for (int f = 0; f < Item(item).flags; ++f) {
    write.previous[f] = flags_[FirstFlag(item) + f].exchange(0, std::memory_order_relaxed);
  }
  // The bytes written next are release stores: a reader that sees one of
  // them also sees the flags drop.
  return write;
}

void PendingFlags::EndWrite(int item, int flag, const SlotWrite& write) {
  for (int f = 0; f < Item(item).flags; ++f) {
    std::atomic<std::uint8_t>& a = flags_[FirstFlag(item) + f];
    // The link thread may have raised a flag meanwhile (items 52 and 71);
    // any fresh non-zero generation will do. A flag that was clear and
    // still is stays clear unless it is the one being raised.
    std::uint8_t current = a.load(std::memory_order_relaxed);
    for (;;) {
      const std::uint8_t base = current != 0 ? current : write.previous[f];
      if (f != flag && base == 0) break;
      if (a.compare_exchange_weak(current, NextGeneration(base), std::memory_order_release,
                                  std::memory_order_relaxed)) {
        break;
      }
    }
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
