#include "platform/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every byte value, so that control characters (NUL, XON 0x11, XOFF 0x13,
// CR, LF, the interrupt and erase characters) all have to pass untouched.
Bytes AllByteValues() {
  Bytes b(256);
  for (int i = 0; i < 256; ++i) b[i] = static_cast<std::uint8_t>(i);
  return b;
}

// A pseudo-terminal pair: the test plays the node on the master side, the
// port under test opens the slave.
class PtyPair : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_path_ = ptsname(master_);
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
  }

  void MasterWrite(const Bytes& b) {
    ASSERT_EQ(write(master_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }

  // What the master side receives within `wait_ms` (stops early at `want`).
  Bytes MasterRead(std::size_t want, int wait_ms = 2000) {
    Bytes got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (got.size() < want) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
      std::uint8_t buf[512];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.insert(got.end(), buf, buf + n);
    }
    return got;
  }

  // The pty moves bytes to the other side asynchronously, so collect what
  // the port reads until `want` bytes are there or the time is up.
  static Bytes PortRead(SerialPort& port, std::size_t want, int wait_ms = 2000) {
    Bytes got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (got.size() < want && std::chrono::steady_clock::now() < end) {
      std::uint8_t buf[512];
      const std::size_t n = port.Read(buf, std::min(sizeof buf, want - got.size()));
      got.insert(got.end(), buf, buf + n);
      if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
  }

  static void WaitAvailable(SerialPort& port, std::size_t n) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (port.Available() < n && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  int master_ = -1;
  std::string slave_path_;
};

TEST_F(PtyPair, BinaryBytesPassBothWaysUntouchedAndAreNotEchoed) {
  auto port = SerialPort::Open(slave_path_);
  ASSERT_TRUE(port) << port.status();
  const Bytes all = AllByteValues();

  // Panel to node: a cooked tty would turn LF into CR LF.
  ASSERT_TRUE((*port)->Write(all.data(), all.size()));
  EXPECT_EQ(MasterRead(all.size()), all);
  EXPECT_TRUE(MasterRead(1, 50).empty()) << "LF was expanded";

  // Node to panel: a cooked tty would turn CR into LF, swallow XON/XOFF and
  // interrupt characters, and echo everything back to the node.
  MasterWrite(all);
  EXPECT_EQ(PortRead(**port, all.size()), all);
  EXPECT_TRUE(MasterRead(1, 100).empty()) << "the port echoed received bytes";
}

TEST_F(PtyPair, LineSettingsAre38400EvenParityRaw) {
  auto port = SerialPort::Open(slave_path_);
  ASSERT_TRUE(port);
  termios t{};
  ASSERT_EQ(tcgetattr(master_, &t), 0);  // a pty pair shares one set of settings
  EXPECT_EQ(cfgetospeed(&t), B38400);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // No parity check here: a pty drops the parity bits it cannot use.
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_iflag & INPCK);
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | IGNCR | INLCR | ISTRIP | IGNPAR));
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(t.c_oflag & OPOST);
}

TEST_F(PtyPair, ReadReturnsAtOnceWithWhatHasArrived) {
  auto port = SerialPort::Open(slave_path_);
  ASSERT_TRUE(port);
  std::uint8_t buf[331];
  // Nothing sent: a blocking read would hang here.
  EXPECT_EQ((*port)->Read(buf, sizeof buf), 0u);

  MasterWrite({1, 2, 3, 4, 5});
  WaitAvailable(**port, 5);
  // Asked for a whole frame, given the five bytes there are.
  EXPECT_EQ((*port)->Read(buf, sizeof buf), 5u);
  EXPECT_EQ(buf[4], 5);
  EXPECT_EQ((*port)->Read(buf, sizeof buf), 0u);
}

TEST_F(PtyPair, PurgeDiscardsUnreadBytes) {
  auto port = SerialPort::Open(slave_path_);
  ASSERT_TRUE(port);
  MasterWrite({9, 9, 9, 9, 9, 9});
  WaitAvailable(**port, 6);
  ASSERT_EQ((*port)->Available(), 6u);
  (*port)->Purge();
  EXPECT_EQ((*port)->Available(), 0u);
  std::uint8_t buf[16];
  EXPECT_EQ((*port)->Read(buf, sizeof buf), 0u);
  // Bytes that arrive after the purge are kept.
  MasterWrite({7});
  EXPECT_EQ(PortRead(**port, 1), Bytes{7});
}

TEST_F(PtyPair, SecondOpenerIsRefusedUntilTheFirstCloses) {
  auto first = SerialPort::Open(slave_path_);
  ASSERT_TRUE(first);
  const auto second = SerialPort::Open(slave_path_);
  EXPECT_EQ(second.code(), kErrorAccessDenied);
  EXPECT_FALSE(second.status().message().empty());

  // Another process is refused as well.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(SerialPort::Open(slave_path_) ? 1 : 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another process opened the port in use";

  first->reset();
  const auto again = SerialPort::Open(slave_path_);
  EXPECT_TRUE(again) << again.status();
}

TEST(SerialPort, MissingDeviceOrNonTtyIsRefusedWithAReason) {
  const auto missing = SerialPort::Open("/nonexistent/ttyX");
  EXPECT_EQ(missing.code(), kErrorFileNotFound);
  EXPECT_NE(missing.status().message().find("/nonexistent/ttyX"), std::string::npos);

  char path[] = "/tmp/serial_port_test_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const auto plain = SerialPort::Open(path);
  EXPECT_EQ(plain.code(), kErrorInvalidParameter);
  EXPECT_NE(plain.status().message().find("not a serial device"), std::string::npos)
      << plain.status();
  unlink(path);
}

}  // namespace
}  // namespace platform
