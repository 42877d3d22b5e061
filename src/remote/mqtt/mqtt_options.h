// The fleet telemetry's settings: the broker, the panel's name in the topics
// and the credentials, from the dryer's own options and the environment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace remote_mqtt {

struct MqttOptions {
  bool enabled = false;  // only with --mqtt / PANEL_MQTT
  std::string host;
  int port = 1883;
  bool tls = false;  // mqtts://
  // The topics' middle part: letters, digits, '_' and '-' only, so no id can
  // reach another panel's topics or a wildcard.
  std::string panel_id;
  std::string username;
  std::string password;  // read from the password file; never printed
  std::string ca_file;
  std::string cert_file;
  std::string key_file;
};

// The options' lines for the program's --help.
const char* MqttOptionsHelp();

// Takes the telemetry options out of `rest` (the arguments the common
// options left, "--name VALUE" or "--name=VALUE"), leaving the others in
// their order. The environment (through `get_env`, nullptr for unset)
// gives the defaults; `host_name` the panel id when none is given. A bad
// URL or panel id, a missing value or an unreadable password file is
// refused with kErrorInvalidParameter and a message naming it.
platform::Result<MqttOptions> TakeMqttOptions(
    std::vector<std::string>& rest, const std::function<const char*(const char*)>& get_env,
    const std::string& host_name);

// The machine's host name as a panel id: its first label, with every
// character a topic must not carry turned into '-'.
std::string HostPanelId();

bool ValidPanelId(const std::string& id);

}  // namespace remote_mqtt
