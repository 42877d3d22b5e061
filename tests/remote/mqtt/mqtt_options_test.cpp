/*
 * Checks how the broker settings are gathered from command line arguments and environment
 * variables, and which of them are refused. The fixture hands both sources to TakeMqttOptions,
 * which removes the arguments it uses from the list and leaves the others in rest_. A test
 * therefore looks at two results, the options returned and the arguments left over. A bad setting
 * gives a failed result whose message names the option concerned. The rules for panel ids are also
 * tested directly at the end.
 */
#include "remote/mqtt/mqtt_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "temp_panel_root.h"

namespace remote_mqtt {
namespace {

// The constructor writes the password file anew for each test. Its second line is there to show
// that only the first becomes the password, without the line end.
struct MqttOptionsTest : ::testing::Test {
  MqttOptionsTest() { std::ofstream(PasswordFile()) << "s3cret\nignored second line\n"; }
  std::string PasswordFile() const { return root_.Path("password"); }

  // The lookup returns pointers into env, a by-value parameter, so they hold only until Take
  // returns; the options must keep copies. Null stands for a variable that is not set, as with
  // getenv. "yard-pc" is the panel id used when neither source names one.
  platform::Result<MqttOptions> Take(std::vector<std::string> args,
                                     std::map<std::string, std::string> env = {}) {
    rest_ = std::move(args);
    return TakeMqttOptions(
        rest_,
        [&env](const char* name) -> const char* {
          const auto found = env.find(name);
          return found == env.end() ? nullptr : found->second.c_str();
        },
        "yard-pc");
  }

  test_support::TempPanelRoot root_{"mqtt_options"};
  std::vector<std::string> rest_;
};

// Having no broker is not an error: the result is ok with enabled false, and the default panel id
// is filled in all the same.
TEST_F(MqttOptionsTest, OffWithoutABrokerAndOtherArgumentsStay) {
  const auto options = Take({"--other", "x"});
  ASSERT_TRUE(options.ok()) << options.status();
  EXPECT_FALSE(options->enabled);
  EXPECT_EQ(options->panel_id, "yard-pc");
  EXPECT_EQ(rest_, (std::vector<std::string>{"--other", "x"}));
}

TEST_F(MqttOptionsTest, BrokerUrlsGiveHostPortAndTls) {
  struct Case {
    std::string url;
    std::string host;
    int port;
    bool tls;
  };
  // Without a port the scheme decides: 1883 for mqtt, 8883 for mqtts. An IPv6 host stands in
  // brackets so that its colons are not taken for the port's; "[fd00::1]:9000/" gives host
  // "fd00::1" and port 9000, and the closing slash is ignored.
  for (const Case& c : std::vector<Case>{
           {"mqtt://broker.farm", "broker.farm", 1883, false},
           {"mqtt://10.0.0.5:1884", "10.0.0.5", 1884, false},
           {"mqtts://broker.farm", "broker.farm", 8883, true},
           {"mqtts://[fd00::1]:9000/", "fd00::1", 9000, true},
       }) {
    SCOPED_TRACE(c.url);
    const auto options = Take({"--mqtt", c.url});
    ASSERT_TRUE(options.ok()) << options.status();
    EXPECT_TRUE(options->enabled);
    EXPECT_EQ(options->host, c.host);
    EXPECT_EQ(options->port, c.port);
    EXPECT_EQ(options->tls, c.tls);
    EXPECT_TRUE(rest_.empty());
  }
}

TEST_F(MqttOptionsTest, OptionsWinOverTheEnvironmentAndThePasswordComesFromItsFile) {
  // Covers both spellings, "--panel-id=dryer_2" and a value as the next argument. The broker comes
  // from the environment because no --mqtt is given, while the id and the user are set in both
  // places and the argument wins.
  const auto options = Take({"--first", "--panel-id=dryer_2", "--mqtt-user", "ops", "--last"},
                            {{"PANEL_MQTT", "mqtt://env-broker:2000"},
                             {"PANEL_ID", "from-env"},
                             {"PANEL_MQTT_USER", "env-user"},
                             {"PANEL_MQTT_PASSWORD_FILE", PasswordFile()}});
  ASSERT_TRUE(options.ok()) << options.status();
  EXPECT_EQ(options->host, "env-broker");
  EXPECT_EQ(options->port, 2000);
  EXPECT_EQ(options->panel_id, "dryer_2");
  EXPECT_EQ(options->username, "ops");
  EXPECT_EQ(options->password, "s3cret");
  EXPECT_EQ(rest_, (std::vector<std::string>{"--first", "--last"}));
}

TEST_F(MqttOptionsTest, BadSettingsAreRefusedNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  // Among the cases: 70000 is above the highest port, 65535; "/" and "#" have a meaning of their
  // own in MQTT topics; a CA file needs an mqtts URL. A certificate without its key is reported
  // under the missing option, --mqtt-key, not under the one given.
  for (const Case& c : std::vector<Case>{
           {{"--mqtt", "http://broker"}, "--mqtt"},
           {{"--mqtt", "broker:1883"}, "--mqtt"},
           {{"--mqtt", "mqtt://"}, "--mqtt"},
           {{"--mqtt", "mqtt://broker:"}, "--mqtt"},
           {{"--mqtt", "mqtt://broker:70000"}, "--mqtt"},
           {{"--mqtt", "mqtt://broker:12ab"}, "--mqtt"},
           {{"--mqtt", "mqtt://user@broker"}, "--mqtt"},
           {{"--mqtt"}, "--mqtt"},
           {{"--mqtt", "mqtt://b", "--panel-id", "a/b"}, "--panel-id"},
           {{"--mqtt", "mqtt://b", "--panel-id", "#"}, "--panel-id"},
           {{"--mqtt", "mqtt://b", "--panel-id", "dryer 1"}, "--panel-id"},
           {{"--mqtt", "mqtt://b", "--panel-id="}, "--panel-id"},
           {{"--mqtt", "mqtt://b", "--mqtt-password-file", "/no/such/file"},
            "--mqtt-password-file"},
           {{"--mqtt", "mqtt://b", "--mqtt-ca", "/ca.pem"}, "--mqtt-ca"},
           {{"--mqtt", "mqtts://b", "--mqtt-cert", "/c.pem"}, "--mqtt-key"},
       }) {
    SCOPED_TRACE(c.args.back());
    const auto options = Take(c.args);
    ASSERT_FALSE(options.ok());
    EXPECT_EQ(options.code(), platform::kErrorInvalidParameter);
    EXPECT_NE(options.status().message().find(c.named), std::string::npos)
        << options.status().message();
  }
}

TEST(PanelIdTest, TheHostNameBecomesAnIdTheTopicsTake) {
  // The result depends on the machine that runs the test, so only its validity can be checked, not
  // its value.
  EXPECT_TRUE(ValidPanelId(HostPanelId())) << HostPanelId();
  EXPECT_TRUE(ValidPanelId("Dryer-7_b"));
  EXPECT_FALSE(ValidPanelId("dryer+"));
  // One character more than the 64 that an id may have at most.
  EXPECT_FALSE(ValidPanelId(std::string(65, 'a')));
}

}  // namespace
}  // namespace remote_mqtt
