// A byte stream in both directions, as the dryer link sees its serial line.
// The link codes against this so its tests can script the other end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/status.h"

namespace platform {

class BytePort {
 public:
  virtual ~BytePort() = default;

  // Returns at once with up to `max` bytes that have already arrived (0 when
  // none have, or on a read error: the caller treats both as "no frame").
  virtual std::size_t Read(std::uint8_t* buf, std::size_t max) = 0;

  // Writes all `len` bytes; false when they could not all be written.
  virtual bool Write(const std::uint8_t* buf, std::size_t len) = 0;

  // Discards whatever is unread in the receive buffer and unsent in the
  // transmit buffer.
  virtual void Purge() = 0;

  // The failure with which the line went away for good (a USB adapter
  // unplugged, the far end of a pseudo-terminal closed), success while it
  // works. Such a port stays dead: its owner closes it and opens the device
  // again.
  virtual Status LostError() const { return {}; }
};

}  // namespace platform
