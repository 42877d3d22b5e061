#include "platform/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>

#include "gtest/gtest.h"
#include "platform/event.h"

namespace platform {
namespace {

std::string UniqueRoot(const char* tag) {
  return std::string("/tmp/single_instance_test/") + tag + "/" + std::to_string(::getpid());
}

TEST(SingleInstanceTest, SecondStartSeesTheFirstPerProgramAndRoot) {
  const std::string root = UniqueRoot("a");
  {
    SingleInstance first("Dryer", root);
    ASSERT_TRUE(first.IsFirst());
    SingleInstance second("dryer", root + "/");  // same program, same root
    EXPECT_FALSE(second.IsFirst());
    EXPECT_TRUE(SingleInstance("Nodeflash", root).IsFirst());
    EXPECT_TRUE(SingleInstance("Dryer", UniqueRoot("b")).IsFirst());

    // Another process sees it too.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SingleInstance other("Dryer", root);
      ::_exit(other.IsFirst() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The first one is gone: the next start is first again.
  EXPECT_TRUE(SingleInstance("Dryer", root).IsFirst());
}

TEST(SingleInstanceTest, SecondStartBringsTheFirstToTheFront) {
  const std::string root = UniqueRoot("front");
  SingleInstance first("CopyTellanFiles", root);
  ASSERT_TRUE(first.IsFirst());
  AutoResetEvent asked;
  std::atomic<int> count{0};
  first.SetBringToFrontHandler([&] {
    ++count;
    asked.Set();
  });

  SingleInstance second("CopyTellanFiles", root);
  ASSERT_FALSE(second.IsFirst());
  EXPECT_TRUE(second.AskFirstToFront());
  EXPECT_TRUE(asked.Wait(kInfinite));
  EXPECT_EQ(count.load(), 1);
  EXPECT_EQ(first.AskFirstToFront().code(), kErrorFileNotFound);  // nobody ahead of the first
}

// A socket on the instance name, as another local process could make one.
int HoldName(const std::string& name, bool listening) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      (listening && ::listen(fd, 1) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Someone took the predictable name first. Unless it is an instance of this
// program run by the same user, the program starts all the same.
TEST(SingleInstanceTest, ANameHeldByAnythingButOurOwnInstanceDoesNotStopTheStart) {
  const std::string root = UniqueRoot("squat");
  const std::string name = SingleInstance("Dryer", root).Name();

  const int mute = HoldName(name, false);  // bound, never answers
  ASSERT_GE(mute, 0);
  SingleInstance despite_mute("Dryer", root);
  EXPECT_TRUE(despite_mute.IsFirst());
  EXPECT_FALSE(despite_mute.AskFirstToFront());
  ::close(mute);

  if (::geteuid() != 0) GTEST_SKIP() << "another user's process needs root to set up";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    if (::setuid(65534) != 0) ::_exit(2);
    const int fd = HoldName(name, true);
    const char byte = fd >= 0 ? 1 : 0;
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 1);
  {
    SingleInstance despite_other("Dryer", root);
    EXPECT_TRUE(despite_other.IsFirst());
  }
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace platform
