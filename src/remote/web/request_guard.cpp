/*
 * Limits wrong tokens per client and checks the headers of a POST. FailureLimiter expects its
 * caller to ask LockedForMs before trying a token and to report the outcome afterwards, since
 * RecordFailure does not itself turn a locked client away. It has no mutex and even LockedForMs
 * erases entries, so calls from several threads must be serialised. OwnOrigins builds the list
 * that CheckPost compares against.
 */
#include "remote/web/request_guard.h"

#include <algorithm>
#include <cctype>

#include "remote/web/web_options.h"

namespace remote::web {

FailureLimiter::FailureLimiter(std::function<std::int64_t()> now_ms) : now_ms_(std::move(now_ms)) {}

// With a lock-out ending at 60,000 ms and no later failure, the entry goes at 3,660,000 ms, and
// its count of lock-outs with it.
void FailureLimiter::Forget(std::int64_t now) {
  std::erase_if(clients_, [&](const auto& entry) {
    const Client& c = entry.second;
    // Quiet from the end of the lock-out: sitting one out is not good conduct.
    return now - std::max(c.last_seen, c.locked_until) >= kForgetMs;
  });
}

std::int64_t FailureLimiter::LockedForMs(const std::string& client) {
  const std::int64_t now = now_ms_();
  Forget(now);
  const auto it = clients_.find(client);
  if (it == clients_.end()) return 0;
  return std::max<std::int64_t>(0, it->second.locked_until - now);
}

bool FailureLimiter::RecordFailure(const std::string& client) {
  const std::int64_t now = now_ms_();
  Forget(now);
  Client& c = clients_[client];
  c.last_seen = now;
  std::erase_if(c.failures, [&](std::int64_t at) { return now - at >= kWindowMs; });
  c.failures.push_back(now);
  if (static_cast<int>(c.failures.size()) < kFailuresAllowed) return false;
  // Lock-outs last 60 s, 120 s, 240 s and so on; the twelfth would be 122,880 s and is cut to a
  // day's 86,400 s. The bound of 20 keeps the shift from overflowing as the count grows.
  const int doublings = std::min(c.lockouts, 20);
  c.locked_until = now + std::min(kLongestLockMs, kFirstLockMs << doublings);
  ++c.lockouts;
  c.failures.clear();
  return true;
}

void FailureLimiter::RecordSuccess(const std::string& client) {
  clients_.erase(client);
}

int CheckPost(const PostHeaders& headers, const std::vector<std::string>& own_origins) {
  // Parameters are cut off first: "Application/JSON; charset=utf-8" is compared as
  // "application/json".
  std::string type = headers.content_type.substr(0, headers.content_type.find(';'));
  std::erase_if(type, [](unsigned char ch) { return std::isspace(ch); });
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (type != "application/json") return 415;
  if (headers.origin &&
      std::find(own_origins.begin(), own_origins.end(), *headers.origin) == own_origins.end()) {
    return 403;
  }
  return 0;
}

std::vector<std::string> OwnOrigins(bool tls, const std::string& configured_host,
                                    const std::string& local_addr, int local_port) {
  const std::string scheme = tls ? "https://" : "http://";
  const std::string port = ":" + std::to_string(local_port);
  auto bracketed = [](const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
  };
  std::vector<std::string> hosts = {bracketed(local_addr)};
  if (IsLoopback(local_addr)) {
    hosts.insert(hosts.end(), {"localhost", "127.0.0.1", "[::1]"});
  }
  // A wildcard address is where the server listens, never what a page shows.
  if (!configured_host.empty() && configured_host != "0.0.0.0" && configured_host != "::") {
    hosts.push_back(bracketed(configured_host));
  }
  std::vector<std::string> out;
  for (const std::string& h : hosts) {
    const std::string origin = scheme + h + port;
    if (std::find(out.begin(), out.end(), origin) == out.end()) out.push_back(origin);
  }
  return out;
}

}  // namespace remote::web
