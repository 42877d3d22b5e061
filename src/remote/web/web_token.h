// The web view's access token: only its salted, slow hash is kept, in a file
// of the panel root that only the panel's user may read; a presented token
// is hashed the same way and compared in constant time. With no token
// stored, the view is for watching only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace remote::web {

// Beside the panel root's folders ("<root>/WebToken").
inline constexpr char kWebTokenFile[] = "WebToken";
// Shorter tokens are refused: a guessable one would make the lock a formality.
inline constexpr std::size_t kMinTokenLength = 12;

class WebToken {
 public:
  // A new random salt for `token`.
  static platform::Result<WebToken> FromToken(std::string_view token);
  // kErrorFileNotFound when none is stored; kErrorFileCorrupt when the file
  // is not a hash this program wrote.
  static platform::Result<WebToken> Load(const std::string& path);
  // Written whole or not at all, mode 0600.
  platform::Status Save(const std::string& path) const;

  // Slow by design (the hash's iterations), so call it off the GUI thread.
  bool Matches(std::string_view token) const;

 private:
  WebToken() = default;
  std::uint32_t iterations_ = 0;
  std::vector<std::uint8_t> salt_;
  std::vector<std::uint8_t> hash_;
};

// The token as `dryer --set-web-token` reads it: the first line of `input`,
// without its line break; refused when empty or too short.
platform::Result<std::string> TokenFromInput(std::string_view input);

}  // namespace remote::web
