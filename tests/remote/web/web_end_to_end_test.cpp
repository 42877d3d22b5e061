// The web view on the real panel: `dryer` headless against `nodesim` with
// --web on a free loopback port, a browser (headless Chromium) opening the
// page, the simulator changing a figure, and a tap from the page with the
// access token reaching the panel.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "child_process.h"
#include "dryer_session.h"
#include "shell/main_window.h"

namespace {

using namespace std::chrono_literals;
using test_support::Eventually;

constexpr char kChromium[] = "/usr/bin/chromium";
constexpr char kToken[] = "night-shift-token-42";

// The output of a shell command line (standard output only).
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      out.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return out;
}

class WebEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kChromium)) GTEST_SKIP() << kChromium << " is not installed";
    ASSERT_TRUE(session_.Start());
    // The panel prints where it serves; port 0 took a free one.
    const std::regex printed(R"(web view on (http://127\.0\.0\.1:(\d+)/))");
    std::smatch m;
    ASSERT_TRUE(Eventually(
        [&] {
          log_ = test_support::ReadTextFile(session_.Root().Path("dryer.log"));
          return std::regex_search(log_, m, printed);
        },
        10s))
        << session_.Logs();
    url_ = m[1];
    port_ = std::stoi(m[2]);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      EXPECT_TRUE(session_.Quit());
    }
  }

  // The page as the browser has built it once loaded: the screen's picture
  // is part of the page, the figures come at once on its event stream.
  // `timeout` ends a browser that hangs.
  std::string BrowserDom() {
    return Output("timeout 120 " + std::string(kChromium) +
                  " --headless=new --no-sandbox --disable-gpu --user-data-dir=" +
                  session_.Root().Path("chromium") + " --dump-dom " + url_ + " 2>/dev/null");
  }

  nlohmann::json Status() {
    httplib::Client client("127.0.0.1", port_);
    httplib::Result r = client.Get("/api/status");
    if (!r || r->status != 200) return nullptr;
    return nlohmann::json::parse(r->body, nullptr, false);
  }

  static test_support::DryerSession::Options WebOn() {
    test_support::DryerSession::Options options;
    options.panel_arguments = {"--web", "127.0.0.1:0"};
    return options;
  }

  test_support::DryerSession session_{WebOn()};
  std::string log_;
  std::string url_;
  int port_ = 0;
};

TEST_F(WebEndToEndTest, BrowserSeesTheScreenAndAFigureChangeAndATapWithTheTokenReachesThePanel) {
  ASSERT_TRUE(Eventually([&] { return Status().is_object(); }, 10s));
  const int before = Status()["plenums"][0]["temperature"].get<int>();

  const std::string dom = BrowserDom();
  EXPECT_NE(dom.find("id=\"screen\""), std::string::npos) << dom;
  EXPECT_NE(dom.find("data-loaded=\"1\""), std::string::npos) << "the screen image loaded\n" << dom;
  EXPECT_TRUE(std::regex_search(dom, std::regex("<th>Plenum 1</th><td class=\"v\">\\d+ °F")))
      << "a figure shown\n"
      << dom;

  // Plenum 1's temperature, held by the simulator at a figure the night
  // never reaches.
  constexpr int kForced = 233;
  ASSERT_NE(kForced, before);
  ASSERT_EQ(session_.Simulator().Ask("force 81 " + std::to_string(kForced) + " 0").rfind("ok", 0),
            0u);
  ASSERT_TRUE(Eventually([&] { return Status()["plenums"][0]["temperature"] == kForced; }, 15s));
  const std::string changed = BrowserDom();
  EXPECT_NE(changed.find("<th>Plenum 1</th><td class=\"v\">" + std::to_string(kForced) + " °"),
            std::string::npos)
      << changed;

  // The token, set as an operator sets it, and a tap on TEMPS from the page's
  // side of the wire.
  const std::string set =
      Output("echo " + std::string(kToken) + " | " + test_support::DryerProgram() + " --root " +
             session_.Root().PanelRoot() + " --set-web-token");
  EXPECT_EQ(set.find(kToken), std::string::npos) << "the token is never echoed";
  const std::string where = session_.Panel().Ask("where " + std::to_string(shell::kCmdTemps));
  ASSERT_EQ(where.rfind("ok ", 0), 0u) << where;
  const std::string body = "{\"x\":" + where.substr(3, where.find(' ', 3) - 3) +
                           ",\"y\":" + where.substr(where.find(' ', 3) + 1) + "}";
  httplib::Client client("127.0.0.1", port_);
  httplib::Result refused = client.Post("/api/tap", body, "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  EXPECT_EQ(session_.Panel().Ask("visible TEMP_SELECT_WINDOW"), "ok 0");
  httplib::Result tapped = client.Post(
      "/api/tap", {{"Authorization", std::string("Bearer ") + kToken}}, body, "application/json");
  ASSERT_TRUE(tapped);
  EXPECT_EQ(tapped->status, 200) << tapped->body;
  EXPECT_TRUE(Eventually(
      [&] { return session_.Panel().Ask("visible TEMP_SELECT_WINDOW") == "ok 1"; }, 10s));
}

}  // namespace
