/*
 * Turns the access token into a salted PBKDF2 hash, keeps it as one line of text and checks
 * presented tokens against it. FromToken makes a new record for Save to write; Load reads it back,
 * and Matches repeats the derivation with the record's own salt and iteration count.
 */
#include "remote/web/web_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <sstream>

#include "platform/atomic_file.h"

namespace remote::web {
namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
// Used for new records only. Load takes the count from the file, so changing this leaves stored
// tokens usable, whereas changing either size below makes Load reject them.
constexpr std::uint32_t kIterations = 100000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::vector<std::uint8_t> Derive(std::string_view token, const std::vector<std::uint8_t>& salt,
                                 std::uint32_t iterations) {
  std::vector<std::uint8_t> out(kHashBytes);
  if (PKCS5_PBKDF2_HMAC(token.data(), static_cast<int>(token.size()), salt.data(),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(out.size()), out.data()) != 1) {
    // An empty result is the failure signal: FromToken turns it into an error, and in Matches it
    // fails the size comparison.
    out.clear();
  }
  return out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

bool FromHex(std::string_view text, std::size_t bytes, std::vector<std::uint8_t>& out) {
  if (text.size() != bytes * 2) return false;
  out.resize(bytes);
  for (std::size_t i = 0; i < bytes; ++i) {
    unsigned v = 0;
    const char* first = text.data() + i * 2;
    const auto [end, ec] = std::from_chars(first, first + 2, v, 16);
    // Both digits must be consumed: "1g" parses as 1 but stops after one character. On failure
    // `out` may be partly filled.
    if (ec != std::errc() || end != first + 2) return false;
    out[i] = static_cast<std::uint8_t>(v);
  }
  return true;
}

}  // namespace

platform::Result<WebToken> WebToken::FromToken(std::string_view token) {
  WebToken t;
  t.iterations_ = kIterations;
  t.salt_.resize(kSaltBytes);
  if (RAND_bytes(t.salt_.data(), static_cast<int>(t.salt_.size())) != 1) {
    return platform::Status(platform::kErrorGeneral, "no random bytes for the token's salt");
  }
  t.hash_ = Derive(token, t.salt_, t.iterations_);
  if (t.hash_.empty()) return platform::Status(platform::kErrorGeneral, "cannot hash the token");
  return t;
}

platform::Result<WebToken> WebToken::Load(const std::string& path) {
  platform::Result<std::string> text = platform::ReadWholeFile(path);
  // The status is passed on unchanged, so the server can tell a missing file from a damaged one.
  if (!text) return text.status();
  std::istringstream in(*text);
  std::string scheme, iterations, salt, hash, extra;
  in >> scheme >> iterations >> salt >> hash;
  WebToken t;
  std::uint32_t n = 0;
  const auto [end, ec] =
      std::from_chars(iterations.data(), iterations.data() + iterations.size(), n);
  // Missing fields arrive here as empty strings and fail these checks; a fifth word is refused as
  // well.
  if (scheme != kScheme || ec != std::errc() || end != iterations.data() + iterations.size() ||
      n == 0 || !FromHex(salt, kSaltBytes, t.salt_) || !FromHex(hash, kHashBytes, t.hash_) ||
      (in >> extra)) {
    return platform::Status(platform::kErrorFileCorrupt,
                            path +
                                " is not a stored web token (set it again with "
                                "dryer --set-web-token)");
  }
  t.iterations_ = n;
  return t;
}

platform::Status WebToken::Save(const std::string& path) const {
  const std::string line = std::string(kScheme) + " " + std::to_string(iterations_) + " " +
                           Hex(salt_) + " " + Hex(hash_) + "\n";
  // Mode 0600 leaves the file to its owner. The server loads it at every tap, so it must be
  // replaced whole.
  return platform::ReplaceFileAtomically(path, line, 0600);
}

bool WebToken::Matches(std::string_view token) const {
  const std::vector<std::uint8_t> candidate = Derive(token, salt_, iterations_);
  // Sizes first, since CRYPTO_memcmp reads that many bytes from both; its time does not depend on
  // where they differ.
  return candidate.size() == hash_.size() &&
         CRYPTO_memcmp(candidate.data(), hash_.data(), hash_.size()) == 0;
}

platform::Result<std::string> TokenFromInput(std::string_view input) {
  std::string token(input.substr(0, input.find('\n')));
  // Input with Windows line ends leaves a '\r' here, which would otherwise be hashed as part of
  // the token and count towards its length.
  if (!token.empty() && token.back() == '\r') token.pop_back();
  if (token.size() < kMinTokenLength) {
    return platform::Status(platform::kErrorInvalidParameter, "the token must be at least " +
                                                                  std::to_string(kMinTokenLength) +
                                                                  " characters on one line");
  }
  return token;
}

}  // namespace remote::web
