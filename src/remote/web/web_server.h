// The web view's HTTP server (cpp-httplib, on threads of its own): the page,
// the JSON API, the screen as PNG, Server-Sent Events for what changed, the
// logs as CSV, and taps from the page for holders of the access token.
//
//   GET  /                     the page (self-contained, phone-sized first)
//   GET  /api/status           the panel's figures (SnapshotJson)
//   GET  /api/screen.png       the panel's screen
//   GET  /api/events           text/event-stream: "screen" {"version":N},
//                              "snapshot" (as /api/status), "alarm" (AlarmJson)
//   GET  /api/history          the shutdown history, newest first
//   GET  /api/logs/NAME.csv    a data log or the history as CSV
//   POST /api/tap {"x":X,"y":Y}  a touch at a screen pixel; needs
//                              "Authorization: Bearer TOKEN",
//                              Content-Type application/json and, when the
//                              browser sends an Origin, this server's own
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "remote/web/live_view.h"
#include "remote/web/web_options.h"
#include "remote/web/web_page.h"

namespace remote::web {

struct HistoryEntry {
  std::string time;  // "2026-12-16 03:05", the panel's local time
  std::string node;
  std::string text;
};

// Where the server reads what is not in the live view; called on its threads.
struct WebSources {
  std::function<std::vector<HistoryEntry>()> history;  // newest first
  // The CSV of the log called `name`, nothing when there is no such log.
  std::function<std::optional<std::string>(const std::string& name)> log_csv;
  std::vector<LogLink> logs;  // offered on the page
};

class WebServer {
 public:
  // Viewers of the event stream beyond this are refused (503): each holds
  // one of the server's threads.
  static constexpr int kMaxViewers = 12;

  // `token_file`: the stored token's hash (WebToken), read at every tap so a
  // new token takes effect at once; `now_ms`: the program clock.
  WebServer(WebOptions options, std::shared_ptr<LiveView> live, WebSources sources,
            std::string token_file, std::function<std::int64_t()> now_ms);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds and starts serving; fails when the address cannot be bound or
  // the certificate or key cannot be read.
  platform::Status Start();
  void Stop();

  int Port() const;
  // "http://127.0.0.1:8080/", for the start-up line.
  std::string Url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace remote::web
