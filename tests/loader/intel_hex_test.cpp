/*
 * Checks the Intel HEX parser on text built in memory and on one file written by srecord. Small
 * helpers assemble records field by field, so a case can place data at a chosen address or damage
 * one part of the text. Each text goes through Parse, which yields either an image padded with
 * 0xFF together with its end, or an error string. The tests compare the image bytes and the end on
 * success, and a fragment of the error on refusal.
 */
#include "loader/intel_hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "loader_fixture.h"

namespace {

using loader::kImageSize;
using loader::ParseIntelHex;

// One record as text, with its checksum; `bad_checksum` spoils it.
std::string Record(int type, int address, const std::vector<int>& data, bool lower = false,
                   bool bad_checksum = false) {
  // The address goes out high byte first. The header holds only its low 16 bits, so anything above
  // 64 KiB needs a Page record in front.
  std::vector<int> bytes = {static_cast<int>(data.size()), address >> 8, address & 0xFF, type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  int sum = 0;
  for (int b : bytes) sum += b;
  // The checksum makes all bytes of the record add up to 0 modulo 256. For the end record the sum
  // is 1, so 0x100 - 1 gives FF and the text is :00000001FF. The final mask matters when the sum
  // is already 0, as 0x100 would not fit in two digits.
  bytes.push_back((0x100 - (sum & 0xFF) + (bad_checksum ? 1 : 0)) & 0xFF);
  std::string text = ":";
  char hex[3];
  for (int b : bytes) {
    std::snprintf(hex, sizeof hex, lower ? "%02x" : "%02X", b);
    text += hex;
  }
  return text + "\r\n";
}

std::string Eof() {
  return Record(1, 0, {});
}
// A type 4 record carries the upper 16 bits of the addresses that follow, high byte first: Page(3)
// has the data bytes 00 03.
std::string Page(int value) {
  return Record(4, 0, {value >> 8, value & 0xFF});
}

loader::HexResult Parse(const std::string& text) {
  return ParseIntelHex(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Page 1 is the start of the image, so a byte lands at (page - 1) * 65536 + address. Without a
// page record the address itself is the offset, the same as on page 1.
TEST(IntelHexTest, DataLandsAtItsAddressAfterThePageOffset) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t offset;  // where the bytes 11 22 33 land
  };
  const Case cases[] = {
      {"no page record: offset 0", Record(0, 0x0010, {0x11, 0x22, 0x33}) + Eof(), 0x10},
      {"page 1 is image offset 0", Page(1) + Record(0, 0x0000, {0x11, 0x22, 0x33}) + Eof(), 0},
      {"page 3 is 128 KiB in", Page(3) + Record(0, 0x1234, {0x11, 0x22, 0x33}) + Eof(),
       2 * 65536 + 0x1234},
      {"lower-case digits", Page(1) + Record(0, 0xABC0, {0x11, 0x22, 0x33}, true) + Eof(), 0xABC0},
      {"other record types skipped",
       Record(5, 0, {0, 1, 0, 0}) + Record(0, 0x20, {0x11, 0x22, 0x33}) + Eof(), 0x20},
      {"text after the end record ignored", Record(0, 0, {0x11, 0x22, 0x33}) + Eof() + "garbage",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = Parse(c.text);
    ASSERT_TRUE(result.ok) << result.error;
    // Fatal on purpose: the indexing below relies on a full-size image.
    ASSERT_EQ(result.image.bytes.size(), kImageSize);
    EXPECT_EQ(result.image.end, c.offset + 3);
    EXPECT_EQ(result.image.bytes[c.offset], 0x11);
    EXPECT_EQ(result.image.bytes[c.offset + 2], 0x33);
    // At offset 0 there is no byte in front, and the unsigned index would wrap around.
    if (c.offset > 0) {
      EXPECT_EQ(result.image.bytes[c.offset - 1], 0xFF);
    }
    EXPECT_EQ(result.image.bytes[c.offset + 3], 0xFF);
  }
}

TEST(IntelHexTest, TheEndIsOnePastTheHighestByteWhateverTheRecordOrder) {
  const auto result =
      Parse(Record(0, 0x0100, {1, 2}) + Record(0, 0x0000, {3}) + Record(0, 0x0050, {4}) + Eof());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.end, 0x102u);
}

TEST(IntelHexTest, ADamagedFileIsRefusedWithTheLineThatBrokeIt) {
  const std::string good = Record(0, 0, {1, 2, 3});
  struct Case {
    const char* what;
    std::string text;
    const char* error_part;
  };
  const Case cases[] = {
      {"bad checksum", good + Record(0, 3, {4, 5}, false, true) + Eof(), "line 2: checksum"},
      {"no end record", good + Record(0, 3, {4}), "no end-of-file"},
      {"cut inside a record", good + good.substr(0, 9), "line 2"},
      {"empty file", "", "no end-of-file"},
      {"data past 512 KiB", Page(8) + Record(0, 0xFFF0, std::vector<int>(32, 0)) + Eof(),
       "beyond the 512 KiB"},
      {"page value with low bits 0", Page(0x10) + good + Eof(), "extended address 0x0010"},
      {"page 0", Page(0) + good + Eof(), "extended address 0x0000"},
      {"not a hex digit", ":0G0000000000\n" + Eof(), "hex digits"},
      {"junk between records", good + "x" + Eof(), "unexpected character"},
      {"record longer than its count", ":0100000001FE00\n" + Eof(), "longer"},
      {"no data at all", Page(1) + Eof(), "no program data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = Parse(c.text);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error_part), std::string::npos) << result.error;
  }
}

// A file written by srecord from random bytes, with extended linear address
// records as the nodes' tool chain makes them (flash from 64 KiB up).
TEST(IntelHexTest, AFileFromSrecordHoldsExactlyItsBinary) {
  if (!loader_test::HaveSrecord()) GTEST_SKIP() << "no srec_cat";
  char dir_template[] = "/tmp/intel_hex_test_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  // 150000 bytes reach into a third 64 KiB page, so the file needs more than one extended address
  // record.
  const std::vector<std::uint8_t> binary = loader_test::MakeSrecordHex(dir + "/fw.hex", 150000, 19);
  std::ifstream in(dir + "/fw.hex", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto result = Parse(text.str());
  // Removed before the assertions, since a failing ASSERT leaves the test at once and the
  // directory would stay behind.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.image.end, binary.size());
  EXPECT_TRUE(std::equal(binary.begin(), binary.end(), result.image.bytes.begin()));
  EXPECT_EQ(result.image.bytes[binary.size()], 0xFF);
}

}  // namespace
