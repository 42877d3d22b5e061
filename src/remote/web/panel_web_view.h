// The web view of the running dryer program: the live view on the panel's
// desktop, the server with the panel's history and logs, and the command
// that stores the access token.
#pragma once

#include <iosfwd>
#include <memory>

#include "platform/settings.h"
#include "platform/status.h"
#include "remote/remote_feed.h"
#include "remote/web/web_options.h"

namespace remote::web {

// Starts serving as `options` say (they must be enabled), on the panel root
// of `settings`, and prints the address to standard output. The answer is
// the feed's listener; it owns the server, which stops when the feed lets
// the listener go.
platform::Result<std::shared_ptr<RemoteListener>> StartPanelWebView(
    const WebOptions& options, const platform::Settings& settings);

// `dryer --set-web-token`: reads the token's line from `in`, stores its hash
// in the panel root and says so on `out` (never the token); the exit code.
int SetWebToken(const platform::Settings& settings, std::istream& in, std::ostream& out);

}  // namespace remote::web
