// The status copy: the last accepted value of every frame byte, written by
// frame processing on the communication thread and read by every screen on
// the GUI thread. A frame is published whole: a reader always gets all bytes
// of one processed frame, so a two-byte temperature passing from -1 to 0
// never reads as -256.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "link/status_frame.h"

namespace dryer_link {

// A consistent copy of the status copy, for painting a whole screen from one
// frame.
struct StatusSnapshot {
  std::array<std::uint8_t, kFrameSize> bytes{};

  std::uint8_t Byte(int offset) const { return bytes[offset]; }
  // Element `index` of a one-byte field.
  std::uint8_t Byte(Field field, int index = 0) const { return bytes[field.At(index)]; }
  // Element `index` of `field` in its encoding (timers in total seconds).
  std::int64_t Value(Field field, int index = 0) const {
    return DecodeField(bytes.data(), field, index);
  }
  int Minutes(Field timer, int index = 0) const { return bytes[timer.At(index)]; }
  int Seconds(Field timer, int index = 0) const { return bytes[timer.At(index) + 1]; }
};

class StatusCopy {
  static constexpr int kWords = (kFrameSize + 7) / 8;

 public:
  StatusCopy() = default;
  StatusCopy(const StatusCopy&) = delete;
  StatusCopy& operator=(const StatusCopy&) = delete;

  // Lock-free for readers; retries while a frame is being published.
  StatusSnapshot Snapshot() const;
  std::uint8_t Byte(int offset) const;
  // One field element, read consistently with its other bytes.
  std::int64_t Value(Field field, int index = 0) const;

  // Changes one byte from outside frame processing (the start-up value of
  // `status_flags_a`, a screen's own correction). Waits for a frame being
  // processed to be published first.
  void WriteByte(int offset, std::uint8_t value);

  // Frame processing holds one Update for the whole pass: it reads the copy
  // as it stands, prepares the new bytes and publishes them at once.
  class Update {
   public:
    explicit Update(StatusCopy& copy);
    ~Update();
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

    // The copy as it was when the update began.
    const std::uint8_t* Old() const { return old_.data(); }
    // Makes `next` the status copy.
    void Publish(const std::uint8_t* next);

   private:
    StatusCopy& copy_;
    std::unique_lock<std::mutex> lock_;
    std::array<std::uint8_t, kWords * 8> old_{};
  };

 private:
  void ReadWords(std::uint64_t* out) const;
  void StoreWords(const std::uint64_t* words);

  // Even while the bytes are stable, odd while they are being replaced.
  std::atomic<std::uint32_t> sequence_{0};
  std::array<std::atomic<std::uint64_t>, kWords> words_{};
  // Serialises writers only; readers never take it.
  std::mutex writer_mu_;
};

}  // namespace dryer_link
