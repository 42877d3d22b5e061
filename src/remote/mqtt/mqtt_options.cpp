/*
 * Turns the command line and the environment into checked MqttOptions. TakeMqttOptions first
 * collects raw texts, one slot per row of the option table, with arguments written over
 * environment values. It then copies the plain fields, has the URL parsed and the password file
 * read, and checks that the settings fit together. The first problem ends the work with a Status
 * that names it, and the caller's argument list is replaced only on success. ValidPanelId is the
 * one rule for panel names, and HostPanelId bends a host name to fit it.
 */
#include "remote/mqtt/mqtt_options.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

namespace remote_mqtt {

namespace {

using platform::kErrorInvalidParameter;
using platform::Status;

// Each option with its environment twin; the password has no option of its
// own so that it never shows in a process list.
struct OptionRow {
  const char* option;
  const char* env;
  // Null for a row whose text cannot be copied as it is; TakeMqttOptions handles those by their
  // index.
  std::string MqttOptions::*field;
};

// The order is part of the code: TakeMqttOptions reads rows 0, 1 and 3 by number. Add new rows at
// the end and raise the array's size.
constexpr std::array<OptionRow, 7> kOptionRows = {{
    {"--mqtt", "PANEL_MQTT", nullptr},  // parsed into host, port and tls
    {"--panel-id", "PANEL_ID", &MqttOptions::panel_id},
    {"--mqtt-user", "PANEL_MQTT_USER", &MqttOptions::username},
    {"--mqtt-password-file", "PANEL_MQTT_PASSWORD_FILE", nullptr},  // read into password
    {"--mqtt-ca", "PANEL_MQTT_CA", &MqttOptions::ca_file},
    {"--mqtt-cert", "PANEL_MQTT_CERT", &MqttOptions::cert_file},
    {"--mqtt-key", "PANEL_MQTT_KEY", &MqttOptions::key_file},
}};

Status Invalid(std::string message) {
  return Status(kErrorInvalidParameter, std::move(message));
}

// mqtt://host[:port] or mqtts://host[:port]; an IPv6 host in brackets.
Status ParseUrl(const std::string& url, MqttOptions& out) {
  std::string rest;
  if (url.starts_with("mqtt://")) {
    rest = url.substr(7);
    out.tls = false;
    out.port = 1883;
  } else if (url.starts_with("mqtts://")) {
    rest = url.substr(8);
    out.tls = true;
    out.port = 8883;
  } else {
    return Invalid("--mqtt " + url + ": the broker is mqtt://HOST[:PORT] or mqtts://HOST[:PORT]");
  }
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  std::string port_text;
  bool has_port = false;
  if (rest.starts_with("[")) {
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) return Invalid("--mqtt " + url + ": unclosed '['");
    out.host = rest.substr(1, close - 1);
    const std::string after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return Invalid("--mqtt " + url + ": text after the host");
      has_port = true;
      port_text = after.substr(1);
    }
  } else {
    // The first colon ends the host, so an IPv6 address without brackets is refused: "fe80::1"
    // would give host "fe80" and port text ":1", which is no number.
    const std::size_t colon = rest.find(':');
    out.host = rest.substr(0, colon);
    if (colon != std::string::npos) {
      has_port = true;
      port_text = rest.substr(colon + 1);
    }
  }
  // These characters show that more than a host was given, such as "user@host" or "host/path".
  // User names come from their own option.
  if (out.host.empty() || out.host.find_first_of("/@?# ") != std::string::npos) {
    return Invalid("--mqtt " + url + ": no broker host name");
  }
  if (has_port) {
    int port = 0;
    const auto [end, error] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // The whole text must be the number: "1883x" stops early at the 'x', and the empty text of
    // "host:" is an error. `has_port` is what tells "host:" from "host".
    if (error != std::errc() || end != port_text.data() + port_text.size() || port < 1 ||
        port > 65535) {
      return Invalid("--mqtt " + url + ": the port is a number from 1 to 65535");
    }
    out.port = port;
  }
  return {};
}

// An empty file, or one that begins with a line end, gives an empty password and no error. Spaces
// are kept as part of the password.
platform::Result<std::string> ReadPasswordFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Invalid("--mqtt-password-file " + path + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file's one line; its line end is not part of the password.
  if (const std::size_t end = text.find_first_of("\r\n"); end != std::string::npos) {
    text.resize(end);
  }
  return text;
}

}  // namespace

// Kept in step with kOptionRows by hand: a new row needs its lines here too.
const char* MqttOptionsHelp() {
  return "Fleet telemetry (off unless --mqtt is given):\n"
         "  --mqtt URL           the broker, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]\n"
         "                       (PANEL_MQTT)\n"
         "  --panel-id ID        the panel's name in the topics tellan/ID/...: letters,\n"
         "                       digits, '_' and '-' (PANEL_ID; default: the host name)\n"
         "  --mqtt-user NAME     the broker's user name (PANEL_MQTT_USER)\n"
         "  --mqtt-password-file FILE  the password, the file's first line\n"
         "                       (PANEL_MQTT_PASSWORD_FILE)\n"
         "  --mqtt-ca FILE       the certificate authority for mqtts:// (PANEL_MQTT_CA;\n"
         "                       default: the system's)\n"
         "  --mqtt-cert FILE     a client certificate (PANEL_MQTT_CERT)\n"
         "  --mqtt-key FILE      its private key (PANEL_MQTT_KEY)\n";
}

// The ranges are spelled out because isalnum depends on the locale. A length of 64 passes and 65
// does not.
bool ValidPanelId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (const char c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string HostPanelId() {
  std::array<char, 256> name{};
  // One byte less than the array is offered, so the last one stays zero and ends the text even if
  // a long name was cut without a terminator.
  if (gethostname(name.data(), name.size() - 1) != 0) return "panel";
  std::string id(name.data());
  id = id.substr(0, id.find('.'));
  // "dryer 7.farm" is "dryer 7" by now and becomes "dryer-7". With the cut to 64 and "panel" for
  // an empty label, the result passes ValidPanelId.
  for (char& c : id) {
    if (!ValidPanelId(std::string(1, c))) c = '-';
  }
  if (id.size() > 64) id.resize(64);
  return id.empty() ? "panel" : id;
}

platform::Result<MqttOptions> TakeMqttOptions(
    std::vector<std::string>& rest, const std::function<const char*(const char*)>& get_env,
    const std::string& host_name) {
  // The environment first, then the options over it.
  std::array<std::optional<std::string>, kOptionRows.size()> values;
  for (std::size_t row = 0; row < kOptionRows.size(); ++row) {
    // An empty variable counts as unset. An empty argument does not: "--panel-id=" replaces the
    // environment's value and is then refused as an invalid id.
    if (const char* value = get_env(kOptionRows[row].env); value != nullptr && *value != '\0') {
      values[row] = value;
    }
  }
  std::vector<std::string> others;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& arg = rest[i];
    bool matched = false;
    for (std::size_t row = 0; row < kOptionRows.size() && !matched; ++row) {
      const std::string name = kOptionRows[row].option;
      // Only the full name or the name with "=" matches, so "--mqtt-user" is not taken for
      // "--mqtt". When an option is repeated, the last value wins.
      if (arg == name) {
        matched = true;
        if (i + 1 >= rest.size()) return Invalid(name + " needs a value");
        // The step past the value keeps it from being read as an argument itself; it is taken
        // whatever it looks like, even if it starts with "--".
        values[row] = rest[++i];
      } else if (arg.starts_with(name + "=")) {
        matched = true;
        values[row] = arg.substr(name.size() + 1);
      }
    }
    if (!matched) others.push_back(arg);
  }

  MqttOptions out;
  for (std::size_t row = 0; row < kOptionRows.size(); ++row) {
    if (kOptionRows[row].field != nullptr && values[row])
      out.*kOptionRows[row].field = *values[row];
  }
  const std::optional<std::string>& url = values[0];
  if (url) {
    if (const Status parsed = ParseUrl(*url, out); !parsed) return parsed;
    out.enabled = true;
  }
  // Asks whether an id was given, not whether it is empty, so an empty one is refused below and
  // not quietly replaced by the host name.
  if (!values[1]) out.panel_id = host_name;
  if (!ValidPanelId(out.panel_id)) {
    return Invalid("--panel-id " + out.panel_id +
                   ": a panel id is 1 to 64 letters, digits, '_' or '-'");
  }
  if (const std::optional<std::string>& password_file = values[3]; password_file) {
    platform::Result<std::string> password = ReadPasswordFile(*password_file);
    if (!password) return password.status();
    out.password = std::move(*password);
  }
  // True when exactly one of the two is missing.
  if (out.cert_file.empty() != out.key_file.empty()) {
    return Invalid("--mqtt-cert and --mqtt-key go together");
  }
  // `tls` is also false when no broker is given, so these files without --mqtt are refused too.
  if (!out.tls && (!out.ca_file.empty() || !out.cert_file.empty())) {
    return Invalid("--mqtt-ca, --mqtt-cert and --mqtt-key need an mqtts:// broker");
  }
  // Done last, so every error return above leaves the caller's arguments untouched.
  rest = std::move(others);
  return out;
}

}  // namespace remote_mqtt
