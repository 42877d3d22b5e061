#include "link/status_copy.h"

#include <cstring>
#include <thread>

namespace dryer_link {

// Sequence-lock reader: the bytes are atomics read relaxed, so a read that
// overlaps a publish is a retry, never a data race.
void StatusCopy::ReadWords(std::uint64_t* out) const {
  for (int spins = 0;; ++spins) {
    const std::uint32_t before = sequence_.load(std::memory_order_acquire);
    if ((before & 1u) == 0) {
      // Acquire on each word keeps the sequence re-check below after the
      // reads, and a word from a newer publish makes its odd sequence visible.
      for (int i = 0; i < kWords; ++i) out[i] = words_[i].load(std::memory_order_acquire);
      if (sequence_.load(std::memory_order_relaxed) == before) return;
    }
    if (spins > 64) std::this_thread::yield();
  }
}

void StatusCopy::StoreWords(const std::uint64_t* words) {
  const std::uint32_t seq = sequence_.load(std::memory_order_relaxed);
  sequence_.store(seq + 1, std::memory_order_relaxed);
  // Release on each word: a reader that sees any new word also sees the odd
  // sequence stored before it, and retries.
  for (int i = 0; i < kWords; ++i) words_[i].store(words[i], std::memory_order_release);
  sequence_.store(seq + 2, std::memory_order_release);
}

StatusSnapshot StatusCopy::Snapshot() const {
  std::uint64_t words[kWords];
  ReadWords(words);
  StatusSnapshot snapshot;
  std::memcpy(snapshot.bytes.data(), words, kFrameSize);
  return snapshot;
}

std::uint8_t StatusCopy::Byte(int offset) const {
  // A single byte cannot be torn; no sequence check needed.
  const std::uint64_t word = words_[offset / 8].load(std::memory_order_acquire);
  std::uint8_t bytes[8];
  std::memcpy(bytes, &word, 8);
  return bytes[offset % 8];
}

std::int64_t StatusCopy::Value(Field field, int index) const {
  std::uint64_t words[kWords];
  ReadWords(words);
  std::uint8_t bytes[kWords * 8];
  std::memcpy(bytes, words, sizeof bytes);
  return DecodeField(bytes, field, index);
}

void StatusCopy::WriteByte(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= static_cast<int>(kFrameSize)) return;
  std::lock_guard<std::mutex> lock(writer_mu_);
  std::uint64_t words[kWords];
  for (int i = 0; i < kWords; ++i) words[i] = words_[i].load(std::memory_order_relaxed);
  std::uint8_t bytes[kWords * 8];
  std::memcpy(bytes, words, sizeof bytes);
  bytes[offset] = value;
  std::memcpy(words, bytes, sizeof bytes);
  StoreWords(words);
}

StatusCopy::Update::Update(StatusCopy& copy) : copy_(copy), lock_(copy.writer_mu_) {
  std::uint64_t words[kWords];
  for (int i = 0; i < kWords; ++i) words[i] = copy_.words_[i].load(std::memory_order_relaxed);
  std::memcpy(old_.data(), words, old_.size());
}

StatusCopy::Update::~Update() = default;

void StatusCopy::Update::Publish(const std::uint8_t* next) {
  std::uint64_t words[kWords] = {};
  std::memcpy(words, next, kFrameSize);
  copy_.StoreWords(words);
  std::memcpy(old_.data(), next, kFrameSize);
}

}  // namespace dryer_link
