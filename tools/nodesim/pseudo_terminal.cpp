#include "nodesim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nodesim {

std::unique_ptr<PseudoTerminal> PseudoTerminal::Open(std::string& error) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    error = std::string("posix_openpt: ") + std::strerror(errno);
    return nullptr;
  }
  auto fail = [&](const char* what) -> std::unique_ptr<PseudoTerminal> {
    error = std::string(what) + ": " + std::strerror(errno);
    ::close(master);
    return nullptr;
  };
  if (::grantpt(master) != 0) return fail("grantpt");
  if (::unlockpt(master) != 0) return fail("unlockpt");
  char name[128];
  if (::ptsname_r(master, name, sizeof name) != 0) return fail("ptsname");
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (slave < 0) return fail("open pseudo-terminal device");
  // Raw bytes both ways: a tty in its default mode would echo the panel's
  // messages back and rewrite CR, LF, XON and XOFF inside frames. The line
  // settings live with the device, so the panel's own set-up on opening
  // later only repeats these.
  termios t{};
  if (::tcgetattr(slave, &t) == 0) {
    cfmakeraw(&t);
    t.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    ::tcsetattr(slave, TCSANOW, &t);
  }
  const int flags = ::fcntl(master, F_GETFL);
  ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
  return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(master, slave, name));
}

PseudoTerminal::~PseudoTerminal() {
  if (!link_path_.empty()) ::unlink(link_path_.c_str());
  ::close(slave_fd_);
  ::close(master_fd_);
}

bool PseudoTerminal::MakeLink(const std::string& path, std::string& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      error = path + ": exists and is not a symbolic link; not replaced";
      return false;
    }
    ::unlink(path.c_str());
  }
  if (::symlink(device_path_.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  link_path_ = path;
  return true;
}

}  // namespace nodesim

namespace nodesim {

int PseudoTerminal::QueuedForPanel() const {
  int count = 0;
  return ::ioctl(slave_fd_, FIONREAD, &count) == 0 ? count : -1;
}

}  // namespace nodesim
