#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

Status PortError(std::uint32_t code, const std::string& path, const char* what, int err) {
  return Status(code, path + ": " + what + (err ? std::string(": ") + std::strerror(err) : ""));
}

// Line settings for the node's binary frames. cfmakeraw turns off echo,
// canonical input, CR/LF translation and output processing; a tty left in
// its default mode would echo the frames back and rewrite their bytes.
// XON/XOFF must be off too: 0x11 and 0x13 are ordinary data bytes in a
// frame. Hardware flow control (CRTSCTS) is left as the driver has it.
void ConfigureLine(termios& t) {
  cfmakeraw(&t);
  t.c_iflag &= ~(IGNPAR | PARMRK | ISTRIP | IXON | IXOFF | IXANY);
  t.c_iflag |= INPCK;  // a byte with a parity error arrives as 0x00
  t.c_cflag &= ~(CSIZE | PARODD | CSTOPB);
  // CLOCAL: the line has no carrier to wait for.
  t.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
  // Reads return what has arrived, never wait.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
}

// Unix98 pseudo-terminal slaves (/dev/pts/N) have majors 136 to 143.
bool IsPseudoTerminal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned major_number = major(st.st_rdev);
  return major_number >= 136 && major_number <= 143;
}

}  // namespace

Result<std::unique_ptr<SerialPort>> SerialPort::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return PortError(ErrorCodeFromErrno(err), path, "cannot open", err);
  }
  auto fail = [&](const char* what, int err, std::uint32_t code = 0) -> Status {
    ::close(fd);
    return PortError(code ? code : ErrorCodeFromErrno(err), path, what, err);
  };
  if (!::isatty(fd)) return fail("not a serial device", 0, kErrorInvalidParameter);
  // TIOCEXCL alone does not stop a privileged opener, and it is not set yet
  // while this process configures the line; the lock covers both, across
  // processes.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return fail("already in use", errno == EWOULDBLOCK ? 0 : errno, kErrorAccessDenied);
  }
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return fail("cannot read line settings", errno);
  ConfigureLine(t);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    // A pseudo-terminal has no parity: it drops the bit, and some kernels
    // refuse a request whose only change is parity. There is no line for
    // parity to protect, so that is not an error.
    const int err = errno;
    t.c_cflag &= ~(PARENB | PARODD);
    if (err != EINVAL || !IsPseudoTerminal(fd) || ::tcsetattr(fd, TCSANOW, &t) != 0) {
      return fail("cannot set line settings", err);
    }
  }
  if (::ioctl(fd, TIOCEXCL) != 0) return fail("cannot take exclusive use", errno);
  ::tcflush(fd, TCIOFLUSH);
  return std::unique_ptr<SerialPort>(new SerialPort(fd));
}

SerialPort::~SerialPort() {
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // also releases the lock
}

std::size_t SerialPort::Read(std::uint8_t* buf, std::size_t max) {
  std::size_t got = 0;
  while (got < max) {
    const ssize_t n = ::read(fd_, buf + got, max - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      lost_error_ = errno;  // EIO once the far end is gone
    } else if (got == 0) {
      NoteHangUp();  // a hung-up tty reads as empty, never as an error
    }
    break;
  }
  return got;
}

Status SerialPort::LostError() const {
  if (lost_error_ == 0) return {};
  return Status(ErrorCodeFromErrno(lost_error_), std::strerror(lost_error_));
}

void SerialPort::NoteHangUp() {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
      lost_error_ == 0) {
    lost_error_ = EIO;
  }
}

bool SerialPort::Write(const std::uint8_t* buf, std::size_t len) {
  std::size_t done = 0;
  while (done < len) {
    const ssize_t n = ::write(fd_, buf + done, len - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      lost_error_ = errno;
      return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    const int r = ::poll(&p, 1, kWriteStallMs);
    if (r == 0) return false;
    if (r < 0 && errno != EINTR) return false;
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      NoteHangUp();
      return false;
    }
  }
  return true;
}

void SerialPort::Purge() {
  ::tcflush(fd_, TCIOFLUSH);
}

std::size_t SerialPort::Available() const {
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}

}  // namespace platform
