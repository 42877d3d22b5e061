// The serial line to the dryer's Display I/O node: a tty (a real UART or a
// pseudo-terminal) opened for this process alone and set up for binary
// frames.
#pragma once

#include <memory>
#include <string>

#include "platform/byte_port.h"
#include "platform/status.h"

namespace platform {

class SerialPort : public BytePort {
 public:
  // Opens the tty at `path` for exclusive use and sets 38400 baud, 8 data
  // bits, even parity, 1 stop bit, parity checking on, raw bytes (no echo, no
  // CR/LF translation, no XON/XOFF, no NUL discarding), reads that never
  // wait. Hardware flow control stays as the driver had it. A port that is
  // already open (here or in another process) is refused with
  // kErrorAccessDenied; a file that is no tty with kErrorInvalidParameter.
  static Result<std::unique_ptr<SerialPort>> Open(const std::string& path);

  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  std::size_t Read(std::uint8_t* buf, std::size_t max) override;
  // A write that cannot progress for kWriteStallMs (nobody drains the line)
  // fails instead of stalling the caller's thread for good.
  bool Write(const std::uint8_t* buf, std::size_t len) override;
  void Purge() override;
  Status LostError() const override;

  // Bytes received and not yet read.
  std::size_t Available() const;

  static constexpr int kWriteStallMs = 2000;

 private:
  explicit SerialPort(int fd) : fd_(fd) {}
  // Notes EIO as the lost error when the device has hung up.
  void NoteHangUp();
  int fd_;
  int lost_error_ = 0;
};

}  // namespace platform
