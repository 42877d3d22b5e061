/*
 * Turns HEX text into a flash image in one forward pass. ParseIntelHex hands the text to a Parser,
 * whose Run loop skips white space and has Record decode, check and act on one record at a time.
 * Data bytes go through StoreData into the image, at an offset that address records move.
 * Position, line, offset and image are shared members, so a Parser serves for a single run. The
 * first error ends the pass, and the caller then gets the message without an image.
 */
#include "loader/intel_hex.h"

#include <cstdio>

namespace loader {
namespace {

constexpr int kData = 0x00;
constexpr int kEndOfFile = 0x01;
constexpr int kExtendedLinearAddress = 0x04;

// Gives -1 for anything but a hex digit; Byte tests the sign to refuse the pair.
int HexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> text) : text_(text) {}

  HexResult Run() {
    result_.image.bytes.assign(kImageSize, 0xFF);
    while (true) {
      // Newlines are counted only here. One inside a record is not a hex digit and fails that
      // record, so line_ still names the line it began on.
      while (pos_ < text_.size() && IsSpace(text_[pos_])) {
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ >= text_.size()) {
        Fail("no end-of-file record (the file is cut short)");
        return Refused();
      }
      if (text_[pos_] != ':') {
        Fail("unexpected character outside a record");
        return Refused();
      }
      ++pos_;
      int type = 0;
      if (!Record(type)) return Refused();
      if (type == kEndOfFile) break;
    }
    // A lone end record, ":00000001FF", has a good checksum but stores nothing, so it is refused
    // here.
    if (result_.image.end == 0) {
      Fail("the file holds no program data");
      return Refused();
    }
    result_.ok = true;
    return std::move(result_);
  }

 private:
  bool Fail(const std::string& why) {
    error_ = "line " + std::to_string(line_) + ": " + why;
    return false;
  }

  // Starts from a fresh result, so data stored before the error does not reach the caller.
  HexResult Refused() {
    HexResult refused;
    refused.error = error_;
    return refused;
  }

  // Moves pos_ only on success; a pair cut off by the end of the text is refused before it is
  // read.
  bool Byte(std::uint8_t& out) {
    if (pos_ + 2 > text_.size()) return false;
    const int hi = HexDigit(text_[pos_]), lo = HexDigit(text_[pos_ + 1]);
    if (hi < 0 || lo < 0) return false;
    out = static_cast<std::uint8_t>(hi * 16 + lo);
    pos_ += 2;
    return true;
  }

  // Reads one record after its ':'; false (with the error set) when bad.
  bool Record(int& type) {
    std::uint8_t head[4];
    for (auto& b : head) {
      if (!Byte(b)) return Fail("bad or missing hex digits in the record header");
    }
    const std::size_t count = head[0];
    const std::size_t address = static_cast<std::size_t>(head[1]) << 8 | head[2];
    type = head[3];
    std::vector<std::uint8_t> data(count);
    for (auto& b : data) {
      if (!Byte(b)) return Fail("record shorter than its byte count");
    }
    std::uint8_t checksum = 0;
    if (!Byte(checksum)) return Fail("record without its checksum");
    // All bytes of a good record, checksum included, add up to 0 modulo 256. If the others sum to
    // 0xC3 and the checksum is 0x3C, the sum is 0xFF and the expected value is (0x3C - 0xFF) &
    // 0xFF = 0x3D.
    unsigned sum = checksum;
    for (std::uint8_t b : head) sum += b;
    for (std::uint8_t b : data) sum += b;
    if ((sum & 0xFF) != 0) {
      char why[64];
      std::snprintf(why, sizeof why, "checksum 0x%02X, expected 0x%02X", checksum,
                    (checksum - sum) & 0xFF);
      return Fail(why);
    }
    if (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != ':') {
      return Fail("record longer than its byte count");
    }
    switch (type) {
      case kData:
        return StoreData(address, data);
      case kEndOfFile:
        return true;
      case kExtendedLinearAddress: {
        if (count != 2) return Fail("extended address record without two data bytes");
        const unsigned value = static_cast<unsigned>(data[0]) << 8 | data[1];
        // Only the low four bits select the 64 KiB page, and page 0 lies
        // below the flash: anything else is a file for another memory map.
        if (value > 0xF || (value & 0xF) == 0) {
          char why[64];
          std::snprintf(why, sizeof why, "extended address 0x%04X outside the node's flash", value);
          return Fail(why);
        }
        // Value 1 gives offset 0 and value 8 gives 458752, the last page inside the image. Values
        // 9 to 15 pass here, but StoreData refuses data bytes that follow them.
        offset_ = ((value & 0xF) - 1) * 65536;
        return true;
      }
      default:
        return true;
    }
  }

  bool StoreData(std::size_t address, const std::vector<std::uint8_t>& data) {
    // The sum does not wrap at 64 KiB: 16 bytes at address 0xFFF8 run on into the next page.
    const std::size_t start = offset_ + address;
    if (start + data.size() > kImageSize) {
      return Fail("data beyond the 512 KiB flash image");
    }
    std::copy(data.begin(), data.end(), result_.image.bytes.begin() + static_cast<long>(start));
    // Records may come in any order, so the end only ever grows. An empty record leaves it alone,
    // which keeps Run's test for a file without data true.
    if (!data.empty() && start + data.size() > result_.image.end) {
      result_.image.end = start + data.size();
    }
    return true;
  }

  std::span<const std::uint8_t> text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  // Stays 0 until an address record sets it, so a file without one fills the image from its start.
  std::size_t offset_ = 0;
  HexResult result_;
  std::string error_;
};

}  // namespace

HexResult ParseIntelHex(std::span<const std::uint8_t> text) {
  return Parser(text).Run();
}

}  // namespace loader
