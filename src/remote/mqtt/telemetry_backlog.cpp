/*
 * Keeps the queue within its capacity: both pushes ask MakeRoom first, which gives up one item,
 * waiting or incoming, when the queue is full.
 */
#include "remote/mqtt/telemetry_backlog.h"

#include <algorithm>

namespace remote_mqtt {

namespace {
bool IsState(const TelemetryItem& item) {
  return std::holds_alternative<remote::PanelSnapshot>(item);
}
}  // namespace

// The count goes up before the choice, since one item is lost either way. With only alarms
// waiting, a state or a put-back alarm is itself the loss, while a new alarm pushes out the
// oldest.
bool TelemetryBacklog::MakeRoom(bool incoming_is_state, bool incoming_is_oldest) {
  if (items_.size() < capacity_) return true;
  ++dropped_;
  if (const auto state = std::find_if(items_.begin(), items_.end(), IsState);
      state != items_.end()) {
    items_.erase(state);
    return true;
  }
  // Nothing but alarms: the oldest one goes, the newest news stays.
  if (incoming_is_state || incoming_is_oldest) return false;
  items_.pop_front();
  return true;
}

void TelemetryBacklog::Push(TelemetryItem item) {
  if (MakeRoom(IsState(item), false)) items_.push_back(std::move(item));
}

void TelemetryBacklog::PushFront(TelemetryItem item) {
  if (MakeRoom(IsState(item), true)) items_.push_front(std::move(item));
}

TelemetryItem TelemetryBacklog::Pop() {
  TelemetryItem item = std::move(items_.front());
  items_.pop_front();
  return item;
}

}  // namespace remote_mqtt
