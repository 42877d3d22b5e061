/*
 * Builds the web view's options from the environment and the command line, and refuses to serve
 * beyond loopback without TLS. The environment is read first and arguments overwrite it; the
 * address is parsed and the combination checked only after the last argument, so their order does
 * not matter. Errors come back in parsed.status with the options perhaps half filled, so the
 * status must be looked at first.
 */
#include "remote/web/web_options.h"

#include <arpa/inet.h>

#include <charconv>
#include <optional>

namespace remote::web {
namespace {

platform::Status Invalid(const std::string& what) {
  return platform::Status(platform::kErrorInvalidParameter, what);
}

std::optional<int> ParsePort(std::string_view text) {
  int port = -1;
  // The parse must end at the end of the text, so "80a" fails, as does an empty text; 0 is
  // accepted.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

// "8080", "0.0.0.0:8080", "[::1]:8080", "panel.local:8080".
platform::Status ParseAddress(const std::string& text, WebOptions& out) {
  std::string host = "127.0.0.1";
  std::string port_text = text;
  // The last colon splits host from port: "[::1]:8080" gives "[::1]" and "8080", and the brackets
  // then come off because inet_pton does not take them. A bare "8080" keeps the loopback host,
  // while ":8080" leaves the host empty and is refused.
  if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);
    }
  }
  const std::optional<int> port = ParsePort(port_text);
  if (host.empty() || !port) {
    return Invalid("--web wants ADDR:PORT or PORT, not \"" + text + "\"");
  }
  out.enabled = true;
  out.host = host;
  out.port = *port;
  return {};
}

}  // namespace

// Names other than "localhost" are not resolved, so they count as reachable from the network.
bool IsLoopback(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

ParsedWebOptions ParseWebOptions(const std::vector<std::string>& args,
                                 const std::function<const char*(const char*)>& get_env) {
  ParsedWebOptions parsed;
  WebOptions& o = parsed.options;
  std::string address;
  if (const char* v = get_env(kEnvWeb); v != nullptr) address = v;
  if (const char* v = get_env(kEnvWebCert); v != nullptr) o.cert_file = v;
  if (const char* v = get_env(kEnvWebKey); v != nullptr) o.key_file = v;

  struct Valued {
    const char* name;
    std::string* target;
  };
  const Valued valued[] = {
      {"--web", &address}, {"--web-cert", &o.cert_file}, {"--web-key", &o.key_file}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--set-web-token") {
      o.set_token = true;
      continue;
    }
    bool taken = false;
    for (const Valued& v : valued) {
      const std::string name = v.name;
      if (arg == name) {
        if (i + 1 >= args.size()) {
          parsed.status = Invalid(name + " needs a value");
          return parsed;
        }
        *v.target = args[++i];
        // The separate form takes the next argument whatever it looks like. The "=" in the other
        // form's prefix keeps "--web-cert=x" from matching "--web".
        taken = true;
      } else if (arg.starts_with(name + "=")) {
        *v.target = arg.substr(name.size() + 1);
        taken = true;
      }
      if (taken) break;
    }
    if (!taken) parsed.rest.push_back(arg);
  }

  // An empty address leaves the web view off, so "--web=" also cancels an address set in the
  // environment.
  if (!address.empty()) {
    if (platform::Status s = ParseAddress(address, o); !s) {
      parsed.status = s;
      return parsed;
    }
  }
  if (o.cert_file.empty() != o.key_file.empty()) {
    parsed.status = Invalid("--web-cert and --web-key go together");
  } else if (o.enabled && !o.Tls() && !IsLoopback(o.host)) {
    parsed.status = Invalid("the web view on " + o.host +
                            " would be reachable from the network: give --web-cert and "
                            "--web-key for TLS, or use a loopback address");
  }
  return parsed;
}

const char* WebOptionsHelp() {
  return "  --web ADDR:PORT      serve the live view and the JSON API over HTTP (PANEL_WEB;\n"
         "                       a bare PORT means 127.0.0.1; off by default)\n"
         "  --web-cert FILE      TLS certificate, needed beyond loopback (PANEL_WEB_CERT)\n"
         "  --web-key FILE       TLS private key (PANEL_WEB_KEY)\n"
         "  --set-web-token      read the web view's access token from standard input,\n"
         "                       store it hashed in the panel root, and end\n";
}

}  // namespace remote::web
