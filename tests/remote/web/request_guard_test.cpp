/*
 * Tests the checks a request passes before it may act: FailureLimiter locks a client out after
 * repeated failures, CheckPost judges a POST by its content type and origin, and OwnOrigins lists
 * the origins that count as the server's own. The limiter reads its time from a function, so the
 * tests move a plain variable and need no sleeping. Its state builds up from call to call, which
 * makes the order of the steps part of the test.
 */
#include "remote/web/request_guard.h"

#include <gtest/gtest.h>

namespace remote::web {
namespace {

constexpr std::int64_t kMinute = 60'000;

// Each step: advance the clock, then fail (or succeed) as `who`, and expect
// how long that client is locked out afterwards.
TEST(FailureLimiterTest, LocksOutAfterFiveFailuresAndLongerEachTime) {
  enum Act { kFail, kSucceed, kNothing };
  struct Step {
    std::int64_t advance_ms;
    const char* who;
    Act act;
    std::int64_t locked_ms;
  };
  // The rows share one limiter and one clock, so a row inserted or moved changes what the later
  // ones expect. The first lock-out comes with the fifth failure of "a", 4000 ms after its first.
  // Further down, four failures that are exactly a minute old have dropped out, so five new ones
  // are needed before the second lock-out.
  const Step steps[] = {
      {0, "a", kFail, 0},
      {1000, "a", kFail, 0},
      {1000, "a", kFail, 0},
      {1000, "a", kFail, 0},
      {0, "b", kFail, 0},  // another client has its own count
      {1000, "a", kFail, kMinute},
      {30'000, "a", kNothing, 30'000},
      {0, "b", kNothing, 0},
      {30'000, "a", kNothing, 0},  // the first lock-out is over
      // Failures older than a minute no longer count.
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {kMinute, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, 2 * kMinute},  // the second lock-out lasts twice as long
      {2 * kMinute, "a", kNothing, 0},
      {0, "a", kSucceed, 0},  // a right token starts afresh
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, 0},
      {0, "a", kFail, kMinute},
  };
  std::int64_t now = 1'000'000;
  FailureLimiter limiter([&] { return now; });
  int row = 0;
  for (const Step& s : steps) {
    // The clock moves before the act, and the lock is read after it, so locked_ms is what remains
    // once the row is done.
    now += s.advance_ms;
    if (s.act == kFail) limiter.RecordFailure(s.who);
    if (s.act == kSucceed) limiter.RecordSuccess(s.who);
    EXPECT_EQ(limiter.LockedForMs(s.who), s.locked_ms) << "row " << row;
    ++row;
  }
}

TEST(FailureLimiterTest, LockOutsGrowToADayAndAreForgottenAfterAQuietHour) {
  std::int64_t now = 0;
  FailureLimiter limiter([&] { return now; });
  std::int64_t last = 0;
  // Doubling from one minute gives 1024 minutes in the 11th round. The 12th would be 2048, more
  // than the 1440 of a day, so 14 rounds are enough to reach the limit and stay there.
  for (int round = 0; round < 14; ++round) {
    for (int i = 0; i < FailureLimiter::kFailuresAllowed; ++i) limiter.RecordFailure("c");
    last = limiter.LockedForMs("c");
    // Goes exactly to the end of the lock-out, where failures count again.
    now += last;
  }
  EXPECT_EQ(last, FailureLimiter::kLongestLockMs);
  // The clock already stands at the end of the last lock-out, so the quiet time starts there, and
  // the next lock-out is back to one minute.
  now += FailureLimiter::kForgetMs;
  for (int i = 0; i < FailureLimiter::kFailuresAllowed; ++i) limiter.RecordFailure("c");
  EXPECT_EQ(limiter.LockedForMs("c"), kMinute);
}

TEST(CheckPostTest, OnlyJsonFromThisServersOwnPagesOrFromNoBrowser) {
  const std::vector<std::string> own = {"http://127.0.0.1:8080", "http://localhost:8080"};
  struct Case {
    const char* content_type;
    std::optional<std::string> origin;
    int expected;
  };
  // Zero lets the request through; other values are the HTTP status to refuse it with. A missing
  // origin passes, while an empty one or the word null is refused. Another port or scheme on the
  // same host is another origin.
  const Case cases[] = {
      {"application/json", std::nullopt, 0},
      {"application/json; charset=utf-8", "http://127.0.0.1:8080", 0},
      {"Application/JSON", "http://localhost:8080", 0},
      {"application/x-www-form-urlencoded", std::nullopt, 415},
      {"text/plain", "http://127.0.0.1:8080", 415},
      {"multipart/form-data; boundary=x", std::nullopt, 415},
      {"", std::nullopt, 415},
      {"application/jsonp", std::nullopt, 415},
      {"application/json", "http://evil.example", 403},
      {"application/json", "http://127.0.0.1:8081", 403},
      {"application/json", "https://127.0.0.1:8080", 403},
      {"application/json", "null", 403},
      {"application/json", "", 403},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckPost({c.content_type, c.origin}, own), c.expected)
        << c.content_type << " / " << c.origin.value_or("(no origin)");
  }
}

TEST(OwnOriginsTest, NamesTheAddressTheRequestCameInOnNeverAnotherSite) {
  EXPECT_EQ(OwnOrigins(false, "127.0.0.1", "127.0.0.1", 8080),
            (std::vector<std::string>{"http://127.0.0.1:8080", "http://localhost:8080",
                                      "http://[::1]:8080"}));
  // The address comes before the host name, and the comparison depends on that order.
  EXPECT_EQ(OwnOrigins(true, "panel.farm", "192.168.1.20", 443),
            (std::vector<std::string>{"https://192.168.1.20:443", "https://panel.farm:443"}));
  // The wildcard :: is no address a page could come from, so just the address the request came in
  // on is listed, in brackets as IPv6 needs.
  EXPECT_EQ(OwnOrigins(true, "::", "fe80::1", 8443),
            (std::vector<std::string>{"https://[fe80::1]:8443"}));
}

}  // namespace
}  // namespace remote::web
