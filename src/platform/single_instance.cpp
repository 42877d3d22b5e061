/*
 * Uses one abstract Unix socket as both the lock and the message channel between instances.
 * Binding the name makes a process the first instance and starts a listener thread; if the name is
 * taken, a connection to a holder with the same user id makes this a later one. AskFirstToFront
 * sends a request, which Listen answers after running the handler. The name and descriptors are
 * set before the thread starts, and the handler is shared under a mutex.
 */
#include "platform/single_instance.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

// Both words are sent and compared without their terminating NUL, hence `sizeof - 1` at each use.
constexpr char kRequest[] = "front\n";
constexpr char kReply[] = "ok\n";
// How long a later start waits for the first instance to answer.
constexpr int kAnswerTimeoutMs = 2000;

// 64-bit FNV-1a; the multiplication is meant to wrap. The result is part of the socket name, so
// programs that must find each other need the same function.
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

socklen_t AbstractAddress(const std::string& name, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::size_t n = std::min(name.size(), sizeof addr.sun_path - 1);
  std::memcpy(addr.sun_path + 1, name.data(), n);  // sun_path[0] = 0: abstract
  // The kernel takes an abstract name by length, not up to a NUL, so passing the full struct size
  // would name a different socket. A 20-byte name gives 2 + 1 + 20 = 23.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// Connects to the holder of `name`; -1 when nobody listens there or the
// holder runs as another user (only an instance of our own user counts: a
// process of another user that took the predictable name first must not
// keep the program from starting).
int ConnectToOurHolder(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr;
  const socklen_t len = AbstractAddress(name, addr);
  ucred cred{};
  socklen_t cred_len = sizeof cred;
  // The kernel supplies the peer's user id, so the holder cannot misstate it. On success the
  // caller owns the descriptor and closes it.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &cred_len) != 0 || cred.uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// An interrupted poll starts again with the full timeout. A hang-up also counts as readable, so
// callers still check that recv returned more than 0.
bool WaitReadable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int rc = ::poll(&p, 1, timeout_ms);
    if (rc < 0 && errno == EINTR) continue;
    return rc > 0;
  }
}

}  // namespace

SingleInstance::SingleInstance(std::string_view program_name,
                               const std::filesystem::path& panel_root) {
  std::error_code ec;
  // Resolves links in the part of the path that exists, so two routes to one folder give one name,
  // and the root may still be missing.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(panel_root, ec);
  if (ec) canonical = std::filesystem::absolute(panel_root, ec).lexically_normal();
  // "/srv/panel/" and "/srv/panel" are the same root.
  if (!canonical.has_filename() && canonical.has_parent_path()) canonical = canonical.parent_path();
  std::string program;
  for (char c : program_name) {
    program += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(Fnv1a(canonical.string())));
  // At most 15 + 60 + 1 + 16 = 92 bytes, which fits in sun_path, so AbstractAddress does not cut
  // the hash off.
  name_ = "panel-instance/" + program.substr(0, 60) + "/" + hash;

  // Only another instance of ours holding the name makes this start a later
  // one. Anything else that keeps the claim from us is logged, and the
  // program runs: refusing to start would hand any local process a way to
  // stop it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr;
  const socklen_t len = AbstractAddress(name_, addr);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
    // Saved first, because close() may change errno.
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (err == EADDRINUSE) {
      // This connection only tests who holds the name. It is closed without a request, so the
      // first instance runs no handler for it.
      const int holder = ConnectToOurHolder(name_);
      if (holder >= 0) {
        ::close(holder);
        first_ = false;
        return;
      }
      std::fprintf(stderr,
                   "%s: the instance name %s is held by a process of another user or one that "
                   "does not answer; starting anyway\n",
                   program.c_str(), name_.c_str());
    } else {
      std::fprintf(stderr, "%s: cannot claim the instance name %s (%s); starting anyway\n",
                   program.c_str(), name_.c_str(), std::strerror(err));
    }
    return;
  }
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
  // Both descriptors must be set before the thread starts, since Listen reads them without a lock.
  listen_fd_ = fd;
  listener_ = std::thread([this] { Listen(); });
}

// The order matters: wake the listener, join it, and only then close the descriptors it polls. A
// handler that is running finishes first.
SingleInstance::~SingleInstance() {
  if (listener_.joinable()) {
    const std::uint64_t one = 1;
    (void)!::write(wake_fd_, &one, sizeof one);
    listener_.join();
  }
  if (listen_fd_ >= 0) ::close(listen_fd_);
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

// Applies from the next request; a call already copied by Listen may still run the old handler.
void SingleInstance::SetBringToFrontHandler(std::function<void()> handler) {
  std::lock_guard lock(mu_);
  handler_ = std::move(handler);
}

void SingleInstance::Listen() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before accepting, so shutdown wins over a waiting request.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    char buffer[16] = {};
    ssize_t n = 0;
    // Clients are served one at a time, and a silent one is dropped after the timeout with n still
    // 0.
    if (WaitReadable(client, kAnswerTimeoutMs)) n = ::recv(client, buffer, sizeof buffer - 1, 0);
    const bool asked = n > 0 && std::strncmp(buffer, kRequest, sizeof kRequest - 1) == 0;
    if (asked) {
      std::function<void()> handler;
      {
        std::lock_guard lock(mu_);
        // Copied under the lock but run outside it, so the handler may itself call
        // SetBringToFrontHandler without deadlock.
        handler = handler_;
      }
      // The reply follows the handler, so a handler slower than kAnswerTimeoutMs makes the asker
      // report a timeout. With no handler set, the request is still answered.
      if (handler) handler();
      (void)!::send(client, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
    }
    ::close(client);
  }
}

Status SingleInstance::AskFirstToFront() const {
  if (IsFirst()) return Status(kErrorFileNotFound, name_ + ": no earlier instance");
  const int fd = ConnectToOurHolder(name_);
  if (fd < 0) return Status(kErrorFileNotFound, name_ + ": no earlier instance of this user");
  bool answered = false;
  // MSG_NOSIGNAL turns a vanished peer into a send error instead of a SIGPIPE that would end the
  // process.
  if (::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) ==
          static_cast<ssize_t>(sizeof kRequest - 1) &&
      WaitReadable(fd, kAnswerTimeoutMs)) {
    char buffer[8] = {};
    answered = ::recv(fd, buffer, sizeof buffer - 1, 0) > 0 &&
               std::strncmp(buffer, kReply, sizeof kReply - 1) == 0;
  }
  ::close(fd);
  if (!answered) return Status(kErrorTimeout, name_ + ": the first instance did not answer");
  return {};
}

}  // namespace platform
