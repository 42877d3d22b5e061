/*
 * Checks the web token from typed text to stored file. Save writes a salted hash as
 * space-separated fields, and Load turns that text back into an object that answers Matches. The
 * fixture supplies a path under a temporary root and raw access to the file, so that tests can
 * look for leaks or plant damage. TokenFromInput is tested without the fixture, as it works on a
 * string alone.
 */
#include "remote/web/web_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "temp_panel_root.h"

namespace remote::web {
namespace {

class WebTokenTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Load. Binary mode keeps line ends byte for byte.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test_support::TempPanelRoot root_{"web_token"};
  // Initialised from root_, so it must stay declared after it.
  std::string path_ = root_.Path(kWebTokenFile);
};

TEST_F(WebTokenTest, StoredTokenMatchesOnlyItselfAndKeepsNoPlainCopy) {
  const std::string secret = "harvest-moon-2026";
  platform::Result<WebToken> made = WebToken::FromToken(secret);
  ASSERT_TRUE(made) << made.status();
  ASSERT_TRUE(made->Save(path_));

  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Read().find(secret), std::string::npos);

  platform::Result<WebToken> loaded = WebToken::Load(path_);
  ASSERT_TRUE(loaded) << loaded.status();
  EXPECT_TRUE(loaded->Matches(secret));
  // Near misses: the match is exact, with no trimming of a trailing space and no folding of case.
  for (const char* wrong : {"", "harvest-moon-2027", "harvest-moon-2026 ", "HARVEST-MOON-2026"}) {
    EXPECT_FALSE(loaded->Matches(wrong)) << wrong;
  }
}

TEST_F(WebTokenTest, SameTokenTwiceGivesDifferentFiles) {
  ASSERT_TRUE(WebToken::FromToken("same-token-again")->Save(path_));
  const std::string first = Read();
  ASSERT_TRUE(WebToken::FromToken("same-token-again")->Save(path_));
  EXPECT_NE(Read(), first);  // a fresh salt each time
  EXPECT_TRUE(WebToken::Load(path_)->Matches("same-token-again"));
}

TEST_F(WebTokenTest, MissingAndDamagedFilesAreToldApart) {
  // Must come before the first Save, while nothing exists at path_.
  platform::Result<WebToken> missing = WebToken::Load(path_);
  EXPECT_EQ(missing.code(), platform::kErrorFileNotFound);

  ASSERT_TRUE(WebToken::FromToken("a-good-long-token")->Save(path_));
  const std::string good = Read();
  // The scheme name fills indexes 0 to 12 and its space is at 13, so a search from 14 finds the
  // space after the iteration count. The 32 characters behind it are the salt.
  const std::string salt = good.substr(good.find(' ', 14) + 1, 32);
  const std::string damaged[] = {
      "",
      "\n",
      good.substr(0, good.size() / 2),                           // cut short
      "sha1" + good.substr(good.find(' ')),                      // another scheme
      "pbkdf2-sha256 0 " + good.substr(good.find(' ', 14) + 1),  // no iterations
      good.substr(0, good.size() - 3) + "zz\n",                  // not hex
      good.substr(0, good.size() - 1) + " extra\n",              // a field too many
      "pbkdf2-sha256 100000 " + salt + "\n",                     // no hash
  };
  for (const std::string& text : damaged) {
    Write(text);
    platform::Result<WebToken> loaded = WebToken::Load(path_);
    EXPECT_EQ(loaded.code(), platform::kErrorFileCorrupt) << "file: " << text;
  }
}

TEST(TokenFromInputTest, TakesTheFirstLineAndRefusesShortTokens) {
  struct Case {
    std::string input;
    std::optional<std::string> token;
  };
  // The limit lies between 11 characters, refused, and 12, taken. An empty first line is refused
  // too; the search does not go on to the second.
  const Case cases[] = {
      {"twelve-chars\n", "twelve-chars"},
      {"twelve-chars\r\nsecond line\n", "twelve-chars"},
      {"no-line-break-at-all", "no-line-break-at-all"},
      {"eleven-char\n", std::nullopt},
      {"\nlong-enough-token\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    platform::Result<std::string> token = TokenFromInput(c.input);
    if (c.token) {
      ASSERT_TRUE(token) << c.input;
      EXPECT_EQ(*token, *c.token);
    } else {
      EXPECT_EQ(token.code(), platform::kErrorInvalidParameter) << c.input;
    }
  }
}

}  // namespace
}  // namespace remote::web
