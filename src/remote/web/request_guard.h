// What a request must bring before the panel acts on it: the limit on
// wrong tokens per client, and the headers a state-changing request needs so
// that another site's page cannot make a browser send it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace remote::web {

// Counts wrong tokens per client address. Five within a minute lock the
// client out for a minute; each further lock-out, before an hour has passed
// quietly or a right token came, lasts twice as long (at most a day).
class FailureLimiter {
 public:
  static constexpr int kFailuresAllowed = 5;
  static constexpr std::int64_t kWindowMs = 60'000;
  static constexpr std::int64_t kFirstLockMs = 60'000;
  static constexpr std::int64_t kLongestLockMs = 24 * 3600'000LL;
  static constexpr std::int64_t kForgetMs = 3600'000;

  // `now_ms`: the program clock (virtual in tests).
  explicit FailureLimiter(std::function<std::int64_t()> now_ms);

  // How much longer `client` is locked out; 0 when it may try.
  std::int64_t LockedForMs(const std::string& client);
  // A wrong or missing token. True when this failure started a lock-out.
  bool RecordFailure(const std::string& client);
  void RecordSuccess(const std::string& client);

 private:
  struct Client {
    std::vector<std::int64_t> failures;  // within the window
    std::int64_t locked_until = 0;
    int lockouts = 0;
    std::int64_t last_seen = 0;
  };
  void Forget(std::int64_t now);

  std::function<std::int64_t()> now_ms_;
  std::map<std::string, Client> clients_;
};

// The headers of a POST that matter here.
struct PostHeaders {
  std::string content_type;
  std::optional<std::string> origin;  // absent: not sent (curl, scripts)
};

// 0 when the request may go on, else the HTTP status to refuse it with: 415
// for a body that is not JSON (a form post needs no permission from the
// browser), 403 for an origin that is not one of `own_origins`.
int CheckPost(const PostHeaders& headers, const std::vector<std::string>& own_origins);

// The origins a page served by this server has, for a request that came in
// on `local_addr`:`local_port`: that address, and for loopback the names
// "localhost", "127.0.0.1" and "[::1]"; `configured_host` too unless it is
// a wildcard. Never the request's Host header, which a rebound name controls.
std::vector<std::string> OwnOrigins(bool tls, const std::string& configured_host,
                                    const std::string& local_addr, int local_port);

}  // namespace remote::web
