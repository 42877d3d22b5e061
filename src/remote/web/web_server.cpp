/*
 * Serves the panel's live view over HTTP or HTTPS and passes taps back to it. Start registers the
 * handlers, binds the port and leaves the accept loop to a thread of its own; the handlers then
 * run side by side on pool threads. They read from the shared LiveView and the callbacks in
 * WebSources, and the state they change themselves, the encoded picture and the failure limiter,
 * is guarded by one mutex each. A tap passes the origin, token and range checks in that order
 * before it reaches LiveView. The thread must be joined before Impl goes away, which the
 * destructor sees to.
 */
#include "remote/web/web_server.h"

#include <httplib.h>

#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/draw/bitmap.h"
#include "remote/panel_snapshot.h"
#include "remote/web/request_guard.h"
#include "remote/web/web_page.h"
#include "remote/web/web_token.h"

namespace remote::web {
namespace {

using namespace std::chrono_literals;

// Time an event stream stays quiet before a comment line keeps proxies and
// the browser from taking it for dead.
constexpr auto kKeepAlive = 15s;
constexpr auto kScreenWait = 2s;
// An open event stream keeps its pool thread until it ends. With 12 + 4 = 16 threads, twelve open
// streams still leave four for the page, pictures and taps; raise both together.
constexpr int kServerThreads = WebServer::kMaxViewers + 4;

void Log(const std::string& line) {
  std::fprintf(stderr, "web view: %s\n", line.c_str());
}

void SetJson(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

// The page shows the "error" text beside the token field when a tap is answered with 401, 403 or
// 429, so `why` should make sense to a user.
void Refuse(httplib::Response& res, int status, const std::string& why) {
  SetJson(res, status, nlohmann::json{{"error", why}}.dump());
}

// One Server-Sent Event; every line of `data` gets its own "data:" field.
std::string Event(const std::string& name, const std::string& data) {
  std::string out = "event: " + name + "\n";
  std::size_t start = 0;
  // The test is <= so that empty data still gives one "data:" line. For "a\nb" the first round
  // ends at 1 and the second, from 2, at the size 3; start is then 4 and the loop stops. The blank
  // line added on return is what ends an event for the browser.
  while (start <= data.size()) {
    const std::size_t end = std::min(data.find('\n', start), data.size());
    out += "data: " + data.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out + "\n";
}

std::string ScreenEvent(std::uint64_t version) {
  return Event("screen", "{\"version\":" + std::to_string(version) + "}");
}

}  // namespace

struct WebServer::Impl {
  WebOptions options;
  std::shared_ptr<LiveView> live;
  WebSources sources;
  std::string token_file;

  // Guards `limiter`, and is not held while a token is hashed, so one slow check does not hold up
  // other clients.
  std::mutex limiter_mu;
  FailureLimiter limiter;

  // Guards `png` and `png_version`, which change together. The bytes are const and shared, so a
  // response can go on using them after a newer picture has replaced them here.
  std::mutex png_mu;
  std::uint64_t png_version = 0;
  std::shared_ptr<const std::string> png;

  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;

  Impl(WebOptions o, std::shared_ptr<LiveView> l, WebSources s, std::string t,
       std::function<std::int64_t()> now_ms)
      : options(std::move(o)),
        live(std::move(l)),
        sources(std::move(s)),
        token_file(std::move(t)),
        limiter(std::move(now_ms)) {}

  void Routes(httplib::Server& s);
  void Status(httplib::Response& res);
  void Screen(httplib::Response& res);
  void Events(httplib::Response& res);
  void History(httplib::Response& res);
  void Logs(const httplib::Request& req, httplib::Response& res);
  void Tap(const httplib::Request& req, httplib::Response& res);
  bool Authorized(const httplib::Request& req, httplib::Response& res);
};

void WebServer::Impl::Routes(httplib::Server& s) {
  s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(WebPage(sources.logs), "text/html; charset=utf-8");
    // The page sends taps: no other site may frame it to steal a click.
    res.set_header("X-Frame-Options", "DENY");
    // The page's script and style are inline and its later pictures are blob URLs, so each needs
    // its own permission here; fetches and the event stream fall under 'self'.
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                   "img-src 'self' blob:; frame-ancestors 'none'");
  });
  s.Get("/api/status", [this](const httplib::Request&, httplib::Response& res) { Status(res); });
  s.Get("/api/screen.png",
        [this](const httplib::Request&, httplib::Response& res) { Screen(res); });
  s.Get("/api/events", [this](const httplib::Request&, httplib::Response& res) { Events(res); });
  s.Get("/api/history", [this](const httplib::Request&, httplib::Response& res) { History(res); });
  // The pattern keeps dots, slashes and quotes out of the name, which Logs passes to the source
  // and writes into a header unescaped.
  s.Get(R"(/api/logs/([a-z_]+)\.csv)",
        [this](const httplib::Request& req, httplib::Response& res) { Logs(req, res); });
  s.Post("/api/tap",
         [this](const httplib::Request& req, httplib::Response& res) { Tap(req, res); });
  // A link or an image on another site can make a browser send a GET: it
  // never acts.
  s.Get("/api/tap", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Allow", "POST");
    Refuse(res, 405, "taps are POST requests");
  });
}

void WebServer::Impl::Status(httplib::Response& res) {
  const std::optional<PanelSnapshot> snapshot = live->Snapshot();
  if (!snapshot) return Refuse(res, 503, "the panel has not reported yet");
  SetJson(res, 200, SnapshotJson(*snapshot));
}

void WebServer::Impl::Screen(httplib::Response& res) {
  const std::optional<LiveView::Screen> screen = live->FreshScreen(kScreenWait);
  if (!screen) return Refuse(res, 503, "no screen yet");
  std::shared_ptr<const std::string> bytes;
  {
    // One encoding per screen, however many viewers fetch it.
    std::lock_guard<std::mutex> lock(png_mu);
    // Encoding happens under the lock, so requests for the same version wait and share the result.
    // A failed encoding leaves the old pair untouched, and the next request tries again.
    if (!png || png_version != screen->version) {
      std::string error;
      const std::vector<std::uint8_t> encoded = platform::draw::EncodePng(*screen->pixels, &error);
      if (encoded.empty()) {
        Log("cannot send the screen: " + error);
        return Refuse(res, 500, "cannot encode the screen");
      }
      png = std::make_shared<const std::string>(encoded.begin(), encoded.end());
      png_version = screen->version;
    }
    bytes = png;
  }
  res.set_header("Cache-Control", "no-store");
  res.set_content(*bytes, "image/png");
}

void WebServer::Impl::Events(httplib::Response& res) {
  if (live->Viewers() >= kMaxViewers) return Refuse(res, 503, "too many viewers");
  // Paired with RemoveViewer in the provider's last callback, which httplib runs when the response
  // is finished with, also after a broken connection. A return between the two would leave the
  // count too high.
  live->AddViewer();
  res.set_header("Cache-Control", "no-store");
  // httplib calls the provider again and again, and this remembers between calls which versions
  // the viewer has been sent. It is empty until the first call.
  auto seen = std::make_shared<std::optional<LiveView::Versions>>();
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, seen](std::size_t, httplib::DataSink& sink) {
        std::string out;
        LiveView::Versions now;
        if (!seen->has_value()) {
          // A new viewer gets the state at once, then only changes.
          now = live->Current();
          // The versions are read before the snapshot: a change in between is sent again next
          // round, not lost. "retry" asks the browser to reconnect after 2000 ms. Past alarms are
          // not replayed; the page takes a standing warning from the snapshot.
          out = "retry: 2000\n\n" + ScreenEvent(now.screen);
          if (const std::optional<PanelSnapshot> s = live->Snapshot()) {
            out += Event("snapshot", SnapshotJson(*s));
          }
        } else {
          // A reference into `seen`, so `seen` may be overwritten only after the last comparison
          // below.
          const LiveView::Versions& before = **seen;
          now = live->WaitForNews(before, kKeepAlive);
          if (live->Closed()) {
            sink.done();
            return true;
          }
          if (now.screen != before.screen) out += ScreenEvent(now.screen);
          if (now.snapshot != before.snapshot) {
            if (const std::optional<PanelSnapshot> s = live->Snapshot()) {
              out += Event("snapshot", SnapshotJson(*s));
            }
          }
          for (const RemoteAlarm& a : live->AlarmsAfter(before.alarm)) {
            out += Event("alarm", AlarmJson(a));
          }
          if (out.empty()) out = ": still here\n\n";
        }
        *seen = now;
        return sink.write(out.data(), out.size());
      },
      [this](bool) { live->RemoveViewer(); });
}

void WebServer::Impl::History(httplib::Response& res) {
  nlohmann::json rows = nlohmann::json::array();
  if (sources.history) {
    for (const HistoryEntry& e : sources.history()) {
      rows.push_back({{"time", e.time}, {"node", e.node}, {"text", e.text}});
    }
  }
  SetJson(res, 200, rows.dump());
}

void WebServer::Impl::Logs(const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.matches[1];
  std::optional<std::string> csv;
  if (sources.log_csv) csv = sources.log_csv(name);
  if (!csv) return Refuse(res, 404, "no log called " + name);
  res.set_header("Content-Disposition", "attachment; filename=\"" + name + ".csv\"");
  res.set_header("Cache-Control", "no-store");
  res.set_content(*csv, "text/csv; charset=utf-8");
}

bool WebServer::Impl::Authorized(const httplib::Request& req, httplib::Response& res) {
  const std::string& client = req.remote_addr;
  {
    std::lock_guard<std::mutex> lock(limiter_mu);
    if (const std::int64_t locked = limiter.LockedForMs(client); locked > 0) {
      // Rounded up to whole seconds, so a client is not told to return too early: 1001 ms gives 2,
      // and 1 ms gives 1, not 0.
      res.set_header("Retry-After", std::to_string((locked + 999) / 1000));
      Refuse(res, 429, "too many wrong tokens; try again later");
      return false;
    }
  }
  platform::Result<WebToken> token = WebToken::Load(token_file);
  // A missing file only means that no token was set and is not logged; other load errors are. Taps
  // are refused either way.
  if (!token) {
    if (token.code() != platform::kErrorFileNotFound) {
      Log("taps refused: " + token.status().ToString());
    }
    Refuse(res, 403, "control is locked: no access token is set on the panel");
    return false;
  }
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  const bool presented = header.starts_with(kBearer);
  // The hash takes its time whether or not a token came, so the answer's
  // delay does not tell a missing header from a wrong token.
  const bool right = token->Matches(presented ? header.substr(kBearer.size()) : "") && presented;
  std::lock_guard<std::mutex> lock(limiter_mu);
  if (right) {
    limiter.RecordSuccess(client);
    return true;
  }
  // A request without a token counts as a failure too. The count is kept per remote address, so
  // clients behind one proxy share it.
  const bool locked = limiter.RecordFailure(client);
  Log(std::string(presented ? "wrong" : "no") + " access token from " + client +
      (locked ? "; locked out for a while" : ""));
  res.set_header("WWW-Authenticate", "Bearer");
  Refuse(res, 401, "a valid access token is needed to control the panel");
  return false;
}

void WebServer::Impl::Tap(const httplib::Request& req, httplib::Response& res) {
  PostHeaders headers{req.get_header_value("Content-Type"), std::nullopt};
  if (req.has_header("Origin")) headers.origin = req.get_header_value("Origin");
  const std::vector<std::string> own =
      OwnOrigins(options.Tls(), options.host, req.local_addr, req.local_port);
  // Checked before the token, so that another site's page cannot use up the failure count of the
  // visitor's address. The log line below reads the origin, so CheckPost may return 403 only when
  // one was sent.
  if (const int refused = CheckPost(headers, own); refused != 0) {
    if (refused == 403) Log("refused a tap from another site's page (" + *headers.origin + ")");
    return Refuse(res, refused,
                  refused == 403 ? "requests from other sites are refused"
                                 : "the body must be application/json");
  }
  if (!Authorized(req, res)) return;
  // Parsing without exceptions gives a discarded value for bad JSON; that is no object, so both
  // coordinates come back empty and the answer is 400.
  const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
  const auto coordinate = [&](const char* key, int limit) -> std::optional<int> {
    if (!body.is_object() || !body.contains(key) || !body[key].is_number_integer()) {
      return std::nullopt;
    }
    const auto v = body[key].get<std::int64_t>();
    // The range is tested in 64 bits before the cast; otherwise 4294967296 could wrap to 0 and
    // pass as a valid pixel.
    if (v < 0 || v >= limit) return std::nullopt;
    return static_cast<int>(v);
  };
  // These limits match the page's scaling: on an image shown 320 wide, a tap 100 from the left is
  // sent as 100 * 640 / 320 = 200.
  const std::optional<int> x = coordinate("x", 640);
  const std::optional<int> y = coordinate("y", 480);
  if (!x || !y) return Refuse(res, 400, "want {\"x\":0..639,\"y\":0..479}");
  if (!live->PostTap({*x, *y})) return Refuse(res, 503, "the panel is busy; tap again");
  SetJson(res, 200, R"({"ok":true})");
}

WebServer::WebServer(WebOptions options, std::shared_ptr<LiveView> live, WebSources sources,
                     std::string token_file, std::function<std::int64_t()> now_ms)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(live), std::move(sources),
                                   std::move(token_file), std::move(now_ms))) {}

WebServer::~WebServer() {
  Stop();
}

platform::Status WebServer::Start() {
  Impl& m = *impl_;
  if (m.options.Tls()) {
    m.server = std::make_unique<httplib::SSLServer>(m.options.cert_file.c_str(),
                                                    m.options.key_file.c_str());
  } else {
    m.server = std::make_unique<httplib::Server>();
  }
  if (!m.server->is_valid()) {
    return platform::Status(platform::kErrorInvalidData, "cannot use the TLS certificate " +
                                                             m.options.cert_file +
                                                             " with the key " + m.options.key_file);
  }
  m.server->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  m.server->set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  m.Routes(*m.server);
  // Binding is done here and not on the thread, so that a failure can be returned to the caller.
  // For port 0 the system picks the port, and Port and Url report the one it chose.
  if (m.options.port == 0) {
    m.port = m.server->bind_to_any_port(m.options.host);
  } else {
    m.port = m.server->bind_to_port(m.options.host, m.options.port) ? m.options.port : -1;
  }
  if (m.port <= 0) {
    return platform::Status(platform::kErrorAccessDenied, "cannot listen on " + m.options.host +
                                                              ":" + std::to_string(m.options.port));
  }
  m.thread = std::thread([&m] { m.server->listen_after_bind(); });
  return {};
}

void WebServer::Stop() {
  Impl& m = *impl_;
  // Nothing to do when Start failed, was never called, or Stop has already run; this also lets the
  // destructor follow an explicit Stop.
  if (!m.thread.joinable()) return;
  // Closed first, because event streams look at Closed() after each wait and end themselves; the
  // join has to wait for handlers still running.
  m.live->Close();
  m.server->stop();
  m.thread.join();
}

int WebServer::Port() const {
  return impl_->port;
}

std::string WebServer::Url() const {
  const std::string& host = impl_->options.host;
  // A colon means an IPv6 address, which needs brackets so that its last group is not read as the
  // port.
  const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return std::string(impl_->options.Tls() ? "https://" : "http://") + shown + ":" +
         std::to_string(impl_->port) + "/";
}

}  // namespace remote::web
