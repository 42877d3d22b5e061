// The messages waiting for the broker: at most `capacity` of them, so a
// broker that is away for hours costs a fixed amount of memory. When full,
// the oldest state goes first (a newer state replaces what it said); an
// alarm goes only when nothing but alarms is waiting. Every message that
// goes is counted. Not locked: its owner locks around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <variant>

#include "remote/remote_feed.h"

namespace remote_mqtt {

using TelemetryItem = std::variant<remote::PanelSnapshot, remote::RemoteAlarm>;

class TelemetryBacklog {
 public:
  explicit TelemetryBacklog(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  // Adds `item` after the others.
  void Push(TelemetryItem item);
  // Puts back in front an item that could not be sent.
  void PushFront(TelemetryItem item);
  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }
  // The oldest item; only when not empty.
  TelemetryItem Pop();

  // Counts an item its taker could not deliver at all.
  void CountDropped() { ++dropped_; }
  std::uint64_t Dropped() const { return dropped_; }

 private:
  // Makes room for one more: what is coming decides what may go, so a state
  // never pushes out an alarm. False: the incoming item is dropped.
  bool MakeRoom(bool incoming_is_state, bool incoming_is_oldest);

  std::size_t capacity_;
  std::deque<TelemetryItem> items_;
  std::uint64_t dropped_ = 0;
};

}  // namespace remote_mqtt
