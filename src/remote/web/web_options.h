// Whether and where the panel serves its live view over HTTP: off unless
// `--web ADDR:PORT` or PANEL_WEB names an address. A bare port means the
// loopback address, so a panel is never reachable from the network by
// accident; an address beyond loopback is only served over TLS, with the
// certificate and key the options name.
//
//   variable         option              meaning
//   PANEL_WEB        --web ADDR:PORT     serve the live view (PORT: on 127.0.0.1)
//   PANEL_WEB_CERT   --web-cert FILE     TLS certificate (PEM)
//   PANEL_WEB_KEY    --web-key FILE      TLS private key (PEM)
//                    --set-web-token     read the access token from standard
//                                        input, store it hashed, and end
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace remote::web {

inline constexpr const char* kEnvWeb = "PANEL_WEB";
inline constexpr const char* kEnvWebCert = "PANEL_WEB_CERT";
inline constexpr const char* kEnvWebKey = "PANEL_WEB_KEY";

struct WebOptions {
  bool enabled = false;
  std::string host;  // a numeric address or a name
  int port = 0;      // 0: any free port (tests)
  std::string cert_file;
  std::string key_file;
  bool set_token = false;  // --set-web-token: store a token and end

  bool Tls() const { return !cert_file.empty(); }
};

struct ParsedWebOptions {
  WebOptions options;
  std::vector<std::string> rest;  // what is not ours, in its order
  platform::Status status;        // kErrorInvalidParameter: says what is wrong
};

// Reads the variables through `get_env` (nullptr for unset), then the
// options among `args`; a refused combination (a certificate without its
// key, an address beyond loopback without TLS) is an error.
ParsedWebOptions ParseWebOptions(const std::vector<std::string>& args,
                                 const std::function<const char*(const char*)>& get_env);

// True for the addresses only this machine reaches: 127.0.0.0/8, ::1 and
// "localhost".
bool IsLoopback(const std::string& host);

// The options' lines of --help.
const char* WebOptionsHelp();

}  // namespace remote::web
