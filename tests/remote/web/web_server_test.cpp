/*
 * Runs a real WebServer on the loopback address and talks to it with an HTTP client. Requests go
 * over the wire to the server, which takes the panel's state from a LiveView; a thread of the test
 * ticks that view, and accepted taps come back through it into touches_. The clock is an atomic
 * that the tests advance, so a lock-out ends without waiting. Server, tick thread and test run at
 * the same time, so what they share is atomic or guarded by mu_. The TLS test builds a server of
 * its own without the fixture.
 */
#include "remote/web/web_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "reference_image.h"
#include "remote/web/request_guard.h"
#include "remote/web/web_token.h"
#include "temp_panel_root.h"

namespace remote::web {
namespace {

using namespace std::chrono_literals;

constexpr char kToken[] = "right-token-for-tests";

// The server on 127.0.0.1, an ephemeral port, over a live view whose "GUI
// thread" is a thread of the test: it ticks the view and records touches.
class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the tick thread starts, as screen_ has no lock; the tests only read it after
    // that. The odd pixel lets the PNG test notice a wrong position or colour.
    screen_.Set(10, 20, {255, 0, 0});
    const auto touch = [this](platform::draw::Point p, bool down) {
      // Called on the tick thread while the test's thread may be reading touches_.
      std::lock_guard<std::mutex> lock(mu_);
      // A tap arrives as a down and an up; recording the down alone makes one entry of each tap.
      if (down) touches_.push_back(p);
      cv_.notify_all();
    };
    live_ = std::make_shared<LiveView>(LiveView::PanelAccess{[this] { return &screen_; }, touch});
    WebSources sources;
    sources.history = [] {
      return std::vector<HistoryEntry>{{"2026-12-16 03:05", "Burner 1", "0E05 Flame failure"}};
    };
    // Knows a single log; nullopt for other names is what the test of missing logs relies on.
    sources.log_csv = [](const std::string& name) -> std::optional<std::string> {
      if (name == "short_term") return "time,plenum\n1,180\n";
      return std::nullopt;
    };
    sources.logs = {{"short_term", "short_term_log.csv"}};
    // Port 0 lets the system pick a free port, which Port() gives once the server has started.
    server_ = std::make_unique<WebServer>(WebOptions{true, "127.0.0.1", 0, "", "", false}, live_,
                                          sources, token_file_, [this] { return now_.load(); });
    // A failure leaves SetUp before the tick thread exists, which is why TearDown asks joinable()
    // first.
    ASSERT_TRUE(server_->Start());
    gui_ = std::thread([this] {
      while (!stop_) {
        live_->OnFastTick();
        std::this_thread::sleep_for(2ms);
      }
    });
  }
  void TearDown() override {
    // The tick thread has to be joined before the fixture goes: it uses live_, and destroying a
    // joinable std::thread ends the program.
    stop_ = true;
    if (gui_.joinable()) gui_.join();
    server_.reset();
  }

  // Writes the file after the server has started, so the tests that call this also show that a new
  // token counts without a restart.
  void SetToken() { ASSERT_TRUE(WebToken::FromToken(kToken)->Save(token_file_)); }
  httplib::Client Client() { return httplib::Client("127.0.0.1", server_->Port()); }

  // POST /api/tap with `auth` as the bearer token (empty: no header).
  int Tap(const std::string& auth, const std::string& body = R"({"x":300,"y":200})",
          const std::string& type = "application/json", const std::string& origin = "") {
    httplib::Headers headers;
    if (!auth.empty()) headers.emplace("Authorization", "Bearer " + auth);
    if (!origin.empty()) headers.emplace("Origin", origin);
    const httplib::Result r = Client().Post("/api/tap", headers, body, type.c_str());
    // A request that got no answer gives -1, which matches no HTTP status.
    return r ? r->status : -1;
  }

  // Where the finger went down, once `count` taps arrived (or what came in 10 s).
  std::vector<platform::draw::Point> Touches(std::size_t count) {
    std::unique_lock<std::mutex> lock(mu_);
    // The time limit turns a tap that never comes into a failed comparison and not a hang. The
    // list is copied while the lock is still held.
    cv_.wait_for(lock, 10s, [&] { return touches_.size() >= count; });
    return touches_;
  }

  test_support::TempPanelRoot root_{"web_server"};
  // Built from root_, which therefore has to be declared before it.
  std::string token_file_ = root_.Path(kWebTokenFile);
  platform::draw::Surface screen_{640, 480, {0, 64, 0}};
  std::atomic<std::int64_t> now_{5'000'000};
  std::shared_ptr<LiveView> live_;
  std::unique_ptr<WebServer> server_;
  std::thread gui_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<platform::draw::Point> touches_;
};

TEST_F(WebServerTest, StatusIsTheSnapshotsJsonOnceThePanelReported) {
  httplib::Result before = Client().Get("/api/status");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->status, 503);

  PanelSnapshot s;
  s.link_ok = true;
  s.plenums = {{1, 178, 180, true}};
  s.moisture_out = 15.2;
  // The quotes inside the text need escaping, so the check that the body is valid JSON has
  // something to catch.
  s.warning_text = "Burner \"1\" flame failure";
  live_->OnSnapshot(s);
  httplib::Result after = Client().Get("/api/status");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_EQ(after->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(after->body, SnapshotJson(s));
  EXPECT_TRUE(nlohmann::json::accept(after->body));
}

TEST_F(WebServerTest, ScreenPngDecodesToThePanelsScreen) {
  httplib::Result r = Client().Get("/api/screen.png");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
  const std::string path = root_.Path("screen.png");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // ReadPng opens it.
  std::ofstream(path, std::ios::binary) << r->body;
  std::string error;
  const std::optional<platform::draw::Surface> decoded = test_support::ReadPng(path, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(*decoded, screen_);
}

TEST_F(WebServerTest, PageHistoryAndLogsAreServed) {
  httplib::Client c = Client();
  httplib::Result page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("/api/events"), std::string::npos);
  EXPECT_NE(page->body.find("/api/logs/short_term.csv"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");

  httplib::Result history = c.Get("/api/history");
  ASSERT_TRUE(history);
  // Both sides are parsed, so spacing and the order of keys do not matter.
  EXPECT_EQ(nlohmann::json::parse(history->body),
            nlohmann::json::parse(
                R"([{"time":"2026-12-16 03:05","node":"Burner 1","text":"0E05 Flame failure"}])"));

  httplib::Result log = c.Get("/api/logs/short_term.csv");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->status, 200);
  EXPECT_EQ(log->body, "time,plenum\n1,180\n");
  EXPECT_NE(log->get_header_value("Content-Disposition").find("short_term.csv"), std::string::npos);
  // The first name is one the log source does not know, and the second tries to climb out of the
  // logs path. Both have to end as a plain 404.
  for (const char* missing : {"/api/logs/nothing.csv", "/api/logs/../WebToken.csv"}) {
    httplib::Result r = c.Get(missing);
    ASSERT_TRUE(r) << missing;
    EXPECT_EQ(r->status, 404) << missing;
  }
}

TEST_F(WebServerTest, TapsAreRefusedUntilATokenIsSetOnThePanel) {
  // With no token on the panel the answer is 403 whether or not one is sent; 401 is for a token
  // that is missing or wrong when one has been set.
  EXPECT_EQ(Tap(""), 403);
  EXPECT_EQ(Tap(kToken), 403);
  live_->OnFastTick();
  // Taken after the tick above, because the touch function locks mu_ too and a tick made on this
  // thread with the lock held would deadlock.
  std::lock_guard<std::mutex> lock(mu_);
  EXPECT_TRUE(touches_.empty());
}

TEST_F(WebServerTest, OnlyARightTokenInAJsonPostFromHereReachesThePanel) {
  SetToken();
  struct Case {
    std::string auth;
    std::string body;
    std::string type;
    std::string origin;
    int status;
  };
  // The origin includes the port, which is known only once the server runs.
  const std::string own = "http://127.0.0.1:" + std::to_string(server_->Port());
  // Each row breaks one rule, or sends a form where JSON is due. Just two rows have a missing or
  // wrong token, fewer than the five that lock a client out, so the later rows get their own
  // status and not 429. On the 640 by 480 screen x = 640 is one past the last column, while 639,
  // 479, accepted below, is the last pixel.
  const Case refused[] = {
      {"", R"({"x":1,"y":2})", "application/json", "", 401},
      {"wrong-token-for-tests", R"({"x":1,"y":2})", "application/json", "", 401},
      {kToken, R"({"x":1,"y":2})", "text/plain", "", 415},
      {kToken, "x=1&y=2", "application/x-www-form-urlencoded", "", 415},
      {kToken, R"({"x":1,"y":2})", "application/json", "http://evil.example", 403},
      {kToken, R"({"x":640,"y":2})", "application/json", "", 400},
      {kToken, R"({"x":-1,"y":2})", "application/json", "", 400},
      {kToken, R"({"x":"1","y":2})", "application/json", "", 400},
      {kToken, R"({"x":1})", "application/json", "", 400},
      {kToken, "not json", "application/json", "", 400},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(Tap(c.auth, c.body, c.type, c.origin), c.status) << c.auth << " " << c.body;
  }
  // A GET never acts, even with the token.
  httplib::Result get =
      Client().Get("/api/tap?x=1&y=2", {{"Authorization", std::string("Bearer ") + kToken}});
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);

  EXPECT_EQ(Tap(kToken, R"({"x":639,"y":479})", "application/json", own), 200);
  EXPECT_EQ(Tap(kToken, R"({"x":0,"y":0})"), 200);
  // Taps are handed over in order, so a refused one that had slipped through would stand before
  // these two and break the comparison.
  EXPECT_EQ(Touches(2), (std::vector<platform::draw::Point>{{639, 479}, {0, 0}}))
      << "only the two accepted taps, in order";
}

TEST_F(WebServerTest, TenWrongTokensAreRateLimitedUntilTheLockOutEnds) {
  SetToken();
  std::vector<int> statuses;
  for (int i = 0; i < 10; ++i) statuses.push_back(Tap("guess-number-" + std::to_string(i)));
  // The fifth wrong token is still answered with 401 but starts the lock-out, so the sixth is the
  // first to get 429.
  EXPECT_EQ(statuses, (std::vector<int>{401, 401, 401, 401, 401, 429, 429, 429, 429, 429}));
  EXPECT_EQ(Tap(kToken), 429) << "locked out even with the right token";
  httplib::Result r = Client().Post("/api/tap", {{"Authorization", "Bearer x"}}, R"({"x":1,"y":1})",
                                    "application/json");
  ASSERT_TRUE(r);
  // The clock has not moved since the lock-out began, so the full 60,000 ms are left. The attempts
  // refused in between have not lengthened it.
  EXPECT_EQ(r->get_header_value("Retry-After"), "60");

  // Exactly at the end of the lock-out the right token works again.
  now_ += FailureLimiter::kFirstLockMs;
  EXPECT_EQ(Tap(kToken), 200);
  EXPECT_EQ(Touches(1).size(), 1u);
}

TEST_F(WebServerTest, EventStreamSendsTheStateThenEachChange) {
  PanelSnapshot s;
  s.run_state = "Drying";
  live_->OnSnapshot(s);
  const RemoteAlarm alarm{AlarmKind::kShutdown, 1234, 14, "Burner 1", 5, "Flame failure"};
  std::string received;
  bool alarmed = false;
  // The receiver runs while Get is still going on, and returning false ends a stream that would
  // otherwise stay open. Ending it that way makes Get report an error, so r is not checked. Data
  // may arrive in pieces of any size, hence the search through all that was received so far.
  httplib::Result r = Client().Get("/api/events", [&](const char* data, std::size_t size) {
    received.append(data, size);
    // The alarm is raised once, and after the first snapshot has arrived, so it has to travel as a
    // change on the open stream.
    if (!alarmed && received.find("event: snapshot") != std::string::npos) {
      // The open stream counts as a viewer.
      EXPECT_EQ(live_->Viewers(), 1);
      alarmed = true;
      live_->OnAlarm(alarm);
    }
    return received.find("event: alarm") == std::string::npos;
  });
  // The empty line is what ends an event in the stream format, so it is part of the comparison.
  EXPECT_NE(received.find("event: snapshot\ndata: " + SnapshotJson(s) + "\n\n"), std::string::npos)
      << received;
  EXPECT_NE(received.find("event: alarm\ndata: " + AlarmJson(alarm) + "\n\n"), std::string::npos)
      << received;
  EXPECT_NE(received.find("event: screen\ndata: {\"version\":"), std::string::npos) << received;
}

TEST(WebServerTlsTest, ServesHttpsWithTheConfiguredCertificateAndRefusesAMissingOne) {
  test_support::TempPanelRoot root("web_tls");
  const std::string cert = root.Path("cert.pem");
  const std::string key = root.Path("key.pem");
  // Needs the openssl program on the machine that runs the test. It makes a self-signed
  // certificate and a key without a passphrase.
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
                         "-keyout " +
                         key + " -out " + cert + " 2>/dev/null")
                            .c_str()),
            0);
  const auto start = [&](const std::string& cert_file) {
    auto live = std::make_shared<LiveView>(LiveView::PanelAccess{});
    auto server = std::make_unique<WebServer>(
        WebOptions{true, "127.0.0.1", 0, cert_file, key, false}, live, WebSources{},
        root.Path(kWebTokenFile), [] { return std::int64_t{0}; });
    const platform::Status started = server->Start();
    // The server is returned along with its status, since it has to live on for the requests
    // below.
    return std::make_pair(std::move(server), started);
  };

  // The key file exists here, so the missing certificate is the one thing that can fail, and the
  // message has to name it.
  auto [missing, refused] = start(root.Path("no-such-cert.pem"));
  EXPECT_EQ(refused.code(), platform::kErrorInvalidData);
  EXPECT_NE(refused.message().find("no-such-cert.pem"), std::string::npos) << refused;

  auto [server, started] = start(cert);
  ASSERT_TRUE(started) << started;
  EXPECT_EQ(server->Url(), "https://127.0.0.1:" + std::to_string(server->Port()) + "/");
  httplib::SSLClient tls("127.0.0.1", server->Port());
  // No authority signed the certificate, so the client would refuse the connection if it verified
  // it.
  tls.enable_server_certificate_verification(false);
  httplib::Result over_tls = tls.Get("/api/history");
  ASSERT_TRUE(over_tls);
  EXPECT_EQ(over_tls->status, 200);
  // The WebSources are empty, and a server without a history source answers with an empty list.
  EXPECT_EQ(over_tls->body, "[]");
  httplib::Client plain("127.0.0.1", server->Port());
  httplib::Result in_clear = plain.Get("/api/history");
  // Either outcome passes, no answer at all or one with another status, as long as the history is
  // not served over plain HTTP.
  EXPECT_FALSE(in_clear && in_clear->status == 200) << "no answer in the clear";
}

}  // namespace
}  // namespace remote::web
