/*
 * Drives the simulated node from one poll loop. Each pass takes the node's due output under the
 * lock, writes as much as the line accepts, then sleeps until input, a new connection, a wake-up
 * byte or the next due time. Other threads reach the node through the mutex and use a pipe to cut
 * the sleep short. Control streams and the socket must be set up before Run() starts, because the
 * client list and the listening descriptor are used without the lock.
 */
#include "nodesim/node_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace nodesim {
namespace {

// Repeats after short writes until the whole text is out. On a non-blocking descriptor a full
// buffer ends the attempt, so the rest of the reply is dropped and the loop is not held up.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // a control client that stops reading loses its replies
    }
  }
}

}  // namespace

NodeRunner::NodeRunner(DisplayNode& node, int line_fd) : node_(node), line_fd_(line_fd) {
  // Without a pipe both ends stay -1. poll() ignores negative descriptors, so Stop() and Control()
  // still take effect, but only when the current sleep ends, at most a second later.
  if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe_[0] = wake_pipe_[1] = -1;
}

NodeRunner::~NodeRunner() {
  for (ControlClient& c : clients_) {
    // An accepted socket is both in_fd and out_fd, so one close is enough. Streams added by the
    // caller stay open.
    if (c.owned) ::close(c.in_fd);
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
  }
  if (wake_pipe_[0] >= 0) ::close(wake_pipe_[0]);
  if (wake_pipe_[1] >= 0) ::close(wake_pipe_[1]);
}

void NodeRunner::AddControlStream(int in_fd, int out_fd) {
  clients_.push_back({in_fd, out_fd, {}, false});
}

bool NodeRunner::ListenControlSocket(const std::string& path, std::string& error) {
  sockaddr_un addr{};
  // The path needs room for its terminating zero, which the copy below includes: with a 108-byte
  // sun_path the longest usable path is 107 bytes.
  if (path.size() >= sizeof addr.sun_path) {
    error = path + ": path too long for a socket";
    return false;
  }
  struct stat st {};
  // lstat() does not follow symbolic links, so a link at this path counts as a non-socket and is
  // refused.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      error = path + ": exists and is not a socket; not replaced";
      return false;
    }
    ::unlink(path.c_str());
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
    error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // Set only once bind and listen have both succeeded, so the destructor unlinks just a socket
  // file this runner created.
  listen_fd_ = fd;
  socket_path_ = path;
  return true;
}

void NodeRunner::Stop() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  // The flag is set before the byte goes out, so the pass that this wakes finds it. A full pipe
  // may refuse the byte, but then it already holds enough to end the sleep.
  if (wake_pipe_[1] >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_pipe_[1], &b, 1);
  }
}

std::string NodeRunner::Control(const std::string& line) {
  std::string reply;
  {
    std::lock_guard<std::mutex> lock(mu_);
    reply = node_.Control(line, platform::ProgramClock().NowMs());
  }
  // The command may have changed what is due or asked to quit, so the loop is woken to ask the
  // node again instead of sleeping out its old timeout.
  if (wake_pipe_[1] >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_pipe_[1], &b, 1);
  }
  return reply;
}

std::uint64_t NodeRunner::AnswersWritten() {
  std::lock_guard<std::mutex> lock(mu_);
  return written_;
}

bool NodeRunner::WaitAnswersWritten(std::uint64_t count, int timeout_ms) {
  std::unique_lock<std::mutex> lock(mu_);
  // The predicate is tested before any waiting, so a count already reached returns at once. One
  // pass can raise the total by several answers, hence >= and not equality.
  return answered_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                               [&] { return written_ >= count; });
}

void NodeRunner::ServeClient(ControlClient& client, bool& closed) {
  char buf[512];
  const ssize_t n = ::read(client.in_fd, buf, sizeof buf);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    closed = true;
    return;
  }
  if (n < 0) return;
  client.pending.append(buf, static_cast<std::size_t>(n));
  std::size_t eol;
  // One read may hold several lines or part of one: after "a\nb\nc" two lines run and "c" waits in
  // pending for its end.
  while ((eol = client.pending.find('\n')) != std::string::npos) {
    const std::string line = client.pending.substr(0, eol);
    client.pending.erase(0, eol + 1);
    std::string reply;
    {
      // Locked for each command and released before the reply is written, so a slow client does
      // not keep other threads off the node.
      std::lock_guard<std::mutex> lock(mu_);
      reply = node_.Control(line, platform::ProgramClock().NowMs());
    }
    if (!reply.empty()) WriteAll(client.out_fd, reply + "\n");
  }
  if (client.pending.size() > 4096) client.pending.clear();  // no line is that long
}

void NodeRunner::Run() {
  platform::Clock& clock = platform::ProgramClock();
  std::vector<pollfd> fds;
  for (;;) {
    const platform::Millis now = clock.NowMs();
    platform::Millis next;
    std::uint64_t sent;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stop_ || node_.QuitRequested()) return;
      const auto out = node_.TakeOutput(now);
      unsent_.insert(unsent_.end(), out.begin(), out.end());
      next = node_.NextDueMs();
      // Read under the same lock as the output, so the count matches the bytes just queued. Once
      // unsent_ is empty, that many answers are whole on the line.
      sent = node_.AnswersSent();
    }
    if (!unsent_.empty()) {
      const ssize_t n = ::write(line_fd_, unsent_.data(), unsent_.size());
      if (n > 0) unsent_.erase(unsent_.begin(), unsent_.begin() + n);
    }
    if (unsent_.empty()) {
      std::lock_guard<std::mutex> lock(mu_);
      if (written_ != sent) {
        written_ = sent;
        answered_cv_.notify_all();
      }
    }

    fds.clear();
    // POLLOUT is asked for only while bytes are left over. A writable line would otherwise end
    // every poll at once and the loop would spin.
    fds.push_back({line_fd_, static_cast<short>(POLLIN | (unsent_.empty() ? 0 : POLLOUT)), 0});
    fds.push_back({wake_pipe_[0], POLLIN, 0});
    fds.push_back({listen_fd_, POLLIN, 0});
    for (const ControlClient& c : clients_) fds.push_back({c.in_fd, POLLIN, 0});
    // Sleeps until the node's next due time but at most a second: 250 ms ahead gives 250, a minute
    // ahead gives 1000.
    const int timeout = static_cast<int>(std::clamp<platform::Millis>(next - now, 0, 1000));
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;

    if (fds[0].revents & POLLIN) {
      std::uint8_t buf[1024];
      const ssize_t n = ::read(line_fd_, buf, sizeof buf);
      if (n > 0) {
        std::lock_guard<std::mutex> lock(mu_);
        node_.Receive(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)),
                      clock.NowMs());
      }
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      // Emptied completely, since any byte left would make the next poll return at once. Several
      // wake-ups merge into one pass.
      while (::read(wake_pipe_[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[2].revents & POLLIN) {
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) clients_.push_back({fd, fd, {}, true});
    }
    // Client i belongs to fds[3 + i]. A client accepted just above has no entry yet; the size test
    // skips it until the next pass.
    for (std::size_t i = 0; i < clients_.size() && 3 + i < fds.size(); ++i) {
      if (!(fds[3 + i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      bool closed = false;
      ServeClient(clients_[i], closed);
      if (closed) {
        // A closed standard input just ends that control stream.
        if (clients_[i].owned) ::close(clients_[i].in_fd);
        // Only marked here and erased after the loop, because removing it now would shift later
        // clients away from their poll entries.
        clients_[i].in_fd = -1;
      }
    }
    std::erase_if(clients_, [](const ControlClient& c) { return c.in_fd < 0; });
  }
}

}  // namespace nodesim
