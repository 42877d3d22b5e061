// The automation channel's socket: who may connect, how the socket file is
// made and removed, and reading lines from one client at a time. The
// commands themselves are in automation_commands.cpp.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ui/automation.h"

namespace platform::ui {
namespace {

// Listen puts its private folder here: "/run/ui.sock" gives "/run", "/ui.sock" gives "/", and a
// bare "ui.sock" gives ".".
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno, so it has to run before any cleanup call that could overwrite the reason.
std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  // The terminating null must fit too: with Linux's 108-byte sun_path, 107 characters pass and 108
  // are refused.
  if (path.empty() || path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Whether a program listens on the socket at `path`; nothing when that
// cannot be told (errno says why).
std::optional<bool> SocketAnswers(const std::string& path) {
  sockaddr_un addr;
  // The result can be ignored because Listen has already filled an address from the same path.
  FillAddress(path, addr);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  const int err = errno;
  close(fd);
  if (answers) return true;
  errno = err;
  // A refused connection means the socket file is there but nobody listens on it, so Listen may
  // replace it. Other failures leave the question open, with errno restored after close for the
  // caller's message.
  if (err == ECONNREFUSED) return false;
  return std::nullopt;
}

bool SendAll(int fd, const std::string& text) {
  for (std::size_t sent = 0; sent < text.size();) {
    // MSG_NOSIGNAL turns a vanished client into an error return; otherwise SIGPIPE would by
    // default end the whole program. send may take only part of the text, hence the loop.
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Only the program's own user may drive it: a client of another user could
// operate the dryer and write files as this user.
bool SameUser(int client) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  if (cred.uid == geteuid()) return true;
  std::fprintf(stderr, "automation channel: refused a connection from user %u (process %d)\n",
               static_cast<unsigned>(cred.uid), static_cast<int>(cred.pid));
  return false;
}

}  // namespace

struct AutomationServer::Impl {
  Impl(Desktop& desktop, std::string socket_path, AutomationLimits limits)
      : path(std::move(socket_path)), session(desktop, limits) {}

  std::string path;
  std::string error;
  AutomationSession session;
  std::mutex execute_mu;  // the socket's client and direct callers take turns
  int listen_fd = -1;
  // WaitReadable polls the read end [0] and the destructor writes to [1]; -1 marks an end that was
  // not opened.
  int stop_pipe[2] = {-1, -1};
  std::atomic<bool> stopping{false};
  std::thread thread;
  // The socket file this server made: only that one is removed at the end.
  dev_t file_device = 0;
  ino_t file_inode = 0;

  bool Listen();
  void Serve();
  void ServeClient(int fd);
  bool WaitReadable(int fd);
};

// The socket is bound in a private folder (0700) beside the path, given mode
// 0600 there and then renamed into place, so at no moment do the umask's
// permissions let another user connect.
bool AutomationServer::Impl::Listen() {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) {
    error = "socket path empty or too long: " + path;
    return false;
  }
  struct stat st {};
  // lstat looks at the path itself, so a symbolic link counts as "not a socket" even when it
  // points to one.
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      error = path + " exists and is not a socket; it is left alone";
      return false;
    }
    const std::optional<bool> answers = SocketAnswers(path);
    if (!answers) {
      error = SystemError("cannot check the socket " + path);
      return false;
    }
    if (*answers) {
      error = "another program listens on " + path;
      return false;
    }
  } else if (errno != ENOENT) {
    error = SystemError("cannot check " + path);
    return false;
  }

  // Being beside the path keeps the later rename within one directory tree; rename cannot move a
  // file to another file system.
  std::string private_folder = FolderOf(path) + "/.automation-XXXXXX";
  if (mkdtemp(private_folder.data()) == nullptr) {
    error = SystemError("cannot make a folder beside " + path);
    return false;
  }
  const std::string temp = private_folder + "/socket";
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool ok = fd >= 0;
  if (!ok) error = SystemError("socket");
  // The temporary name adds 26 characters to the folder, so a path that passed the first check can
  // still fail here: with 108 bytes, the folder may have at most 81.
  if (ok && !FillAddress(temp, addr)) {
    ok = false;
    error = "socket path too long: " + path;
  }
  // The order matters: mode and listen come before rename, so whoever finds the socket at its
  // final path can connect at once. The rename also replaces a leftover socket file in one step.
  if (ok && (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
             chmod(temp.c_str(), 0600) != 0 || listen(fd, 4) != 0 ||
             rename(temp.c_str(), path.c_str()) != 0)) {
    ok = false;
    error = SystemError("cannot listen on " + path);
  }
  if (!ok) {
    unlink(temp.c_str());
    if (fd >= 0) close(fd);
  }
  // rmdir removes only an empty folder, so it comes after the socket was renamed away or unlinked.
  rmdir(private_folder.c_str());
  if (!ok) return false;
  if (lstat(path.c_str(), &st) == 0) {
    file_device = st.st_dev;
    file_inode = st.st_ino;
  }
  listen_fd = fd;
  return true;
}

AutomationServer::AutomationServer(Desktop& desktop, std::string socket_path,
                                   AutomationLimits limits)
    : impl_(std::make_unique<Impl>(desktop, std::move(socket_path), limits)) {
  // The thread starts last because it polls both the pipe and the listening socket. After an
  // earlier failure there is no thread, and Error() holds the reason.
  if (pipe2(impl_->stop_pipe, O_CLOEXEC) != 0) {
    impl_->error = SystemError("pipe");
    return;
  }
  if (!impl_->Listen()) return;
  impl_->thread = std::thread([this] { impl_->Serve(); });
}

// The flag stops further lines, Interrupt ends a running wait, and the byte wakes poll. The
// descriptors are closed only after the join, since the thread uses them until then.
AutomationServer::~AutomationServer() {
  impl_->stopping = true;
  impl_->session.Interrupt();
  if (impl_->stop_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(impl_->stop_pipe[1], &byte, 1);
  }
  if (impl_->thread.joinable()) impl_->thread.join();
  if (impl_->listen_fd >= 0) {
    close(impl_->listen_fd);
    struct stat st {};
    // Another program may have put its own socket at this path meanwhile; a different device or
    // inode leaves that file in place.
    if (lstat(impl_->path.c_str(), &st) == 0 && st.st_dev == impl_->file_device &&
        st.st_ino == impl_->file_inode) {
      unlink(impl_->path.c_str());
    }
  }
  for (int fd : impl_->stop_pipe) {
    if (fd >= 0) close(fd);
  }
}

bool AutomationServer::Listening() const {
  return impl_->listen_fd >= 0;
}
const std::string& AutomationServer::Error() const {
  return impl_->error;
}

std::string AutomationServer::Execute(std::string_view line) {
  std::lock_guard<std::mutex> lock(impl_->execute_mu);
  return impl_->session.Execute(line);
}

bool AutomationServer::Impl::WaitReadable(int fd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
  for (;;) {
    const int n = poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    // The stop pipe is checked first, so waiting input cannot delay the end. Its byte is never
    // read, so every later call returns false as well.
    if (n < 0 || (fds[1].revents & POLLIN)) return false;
    // Any event counts, including hang-up and error; the following read or accept then reports it.
    if (fds[0].revents) return true;
  }
}

// Clients are served in turn; a second one waits in the listen queue until the first disconnects.
void AutomationServer::Impl::Serve() {
  while (WaitReadable(listen_fd)) {
    const int client = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    if (SameUser(client)) {
      ServeClient(client);
    } else {
      SendAll(client, "err not allowed: another user\n");
    }
    close(client);
  }
}

// Serve owns and closes fd. The reader lives as long as the connection, so an unfinished line is
// dropped with its client.
void AutomationServer::Impl::ServeClient(int fd) {
  CommandLineReader reader;
  std::vector<CommandLineReader::Entry> lines;
  char chunk[512];
  while (WaitReadable(fd)) {
    const ssize_t n = read(fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    lines.clear();
    reader.Feed({chunk, static_cast<std::size_t>(n)}, lines);
    for (const CommandLineReader::Entry& entry : lines) {
      // One read can bring many short lines; this check keeps the rest from running once shutdown
      // has begun.
      if (stopping) return;
      std::string answer = "err line too long";
      if (!entry.too_long) {
        // The lock covers one command and not the sending, so a slow client does not hold up
        // direct callers of Execute.
        std::lock_guard<std::mutex> lock(execute_mu);
        answer = session.Execute(entry.line);
      }
      if (!SendAll(fd, answer + "\n")) return;
    }
  }
}

}  // namespace platform::ui
