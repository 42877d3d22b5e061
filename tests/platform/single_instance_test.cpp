#include "platform/single_instance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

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

}  // namespace
}  // namespace platform
