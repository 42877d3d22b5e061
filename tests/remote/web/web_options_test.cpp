/*
 * Tests how the web options are read from the command line and the environment, and which hosts
 * count as loopback. ParseWebOptions gets the arguments and a lookup function for the environment,
 * so each case brings its own variables and the process's real ones play no part. It gives back a
 * status, the options and the arguments it did not use. IsLoopback is tested by itself.
 */
#include "remote/web/web_options.h"

#include <gtest/gtest.h>

#include <map>

namespace remote::web {
namespace {

TEST(WebOptionsTest, AddressesTlsAndWhatIsLeftOver) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool ok;
    std::string host;
    int port;
    bool tls;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{}, {}, true, "", 0, false, {}},
      {{"--web", "8080"}, {}, true, "127.0.0.1", 8080, false, {}},
      {{"--web=127.0.0.2:81", "--other"}, {}, true, "127.0.0.2", 81, false, {"--other"}},
      {{"--web", "[::1]:8080"}, {}, true, "::1", 8080, false, {}},
      {{"--web", "localhost:0"}, {}, true, "localhost", 0, false, {}},
      {{}, {{"PANEL_WEB", "9000"}}, true, "127.0.0.1", 9000, false, {}},
      {{"--web", "9001"}, {{"PANEL_WEB", "9000"}}, true, "127.0.0.1", 9001, false, {}},
      {{"--web", "0.0.0.0:443", "--web-cert", "c.pem", "--web-key", "k.pem"},
       {},
       true,
       "0.0.0.0",
       443,
       true,
       {}},
      {{"--web", "192.168.1.5:8443"},
       {{"PANEL_WEB_CERT", "c.pem"}, {"PANEL_WEB_KEY", "k.pem"}},
       true,
       "192.168.1.5",
       8443,
       true,
       {}},
      // Beyond loopback without TLS, half a TLS pair, malformed addresses.
      {{"--web", "0.0.0.0:8080"}, {}, false, "", 0, false, {}},
      {{"--web", "panel.farm:8080"}, {}, false, "", 0, false, {}},
      {{"--web", "127.0.0.1:8080", "--web-cert", "c.pem"}, {}, false, "", 0, false, {}},
      {{"--web", "127.0.0.1:65536"}, {}, false, "", 0, false, {}},
      {{"--web", "127.0.0.1:"}, {}, false, "", 0, false, {}},
      {{"--web", ":8080"}, {}, false, "", 0, false, {}},
      {{"--web", "eighty"}, {}, false, "", 0, false, {}},
      {{"--web"}, {}, false, "", 0, false, {}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    // Answers as getenv does, with a null pointer for a name that is not set. The pointer
    // otherwise leads into the case's own map, which outlives the call.
    const ParsedWebOptions parsed = ParseWebOptions(c.args, [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    // Stops at the first wrong verdict, since the checks below depend on it.
    ASSERT_EQ(parsed.status.ok(), c.ok) << shown << parsed.status;
    if (!c.ok) {
      EXPECT_EQ(parsed.status.code(), platform::kErrorInvalidParameter);
      EXPECT_FALSE(parsed.status.message().empty());
      // A refused case has no options worth comparing.
      continue;
    }
    EXPECT_EQ(parsed.options.enabled, !c.host.empty()) << shown;
    EXPECT_EQ(parsed.options.host, c.host) << shown;
    EXPECT_EQ(parsed.options.port, c.port) << shown;
    EXPECT_EQ(parsed.options.Tls(), c.tls) << shown;
    EXPECT_EQ(parsed.rest, c.rest) << shown;
  }
}

// The word takes no value after it and does not switch the web view on.
TEST(WebOptionsTest, SetTokenIsAWordOfItsOwn) {
  const ParsedWebOptions parsed =
      ParseWebOptions({"--set-web-token"}, [](const char*) -> const char* { return nullptr; });
  EXPECT_TRUE(parsed.status.ok());
  EXPECT_TRUE(parsed.options.set_token);
  EXPECT_FALSE(parsed.options.enabled);
}

TEST(WebOptionsTest, LoopbackIsOnlyThisMachine) {
  for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) {
    EXPECT_TRUE(IsLoopback(host)) << host;
  }
  for (const char* host :
       {"0.0.0.0", "::", "192.168.1.1", "128.0.0.1", "localhost.evil", "", "::ffff:10.0.0.1"}) {
    EXPECT_FALSE(IsLoopback(host)) << host;
  }
}

}  // namespace
}  // namespace remote::web
