// What the loader tests share: a view that records every line and wait, and
// a port whose far end is a small scripted node network with a flash memory
// per node, answering each request whole on the next read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/crc16.h"
#include "loader/loader_view.h"
#include "platform/byte_port.h"

namespace loader_test {

class RecordingView : public loader::LoaderView {
 public:
  std::vector<std::string> upload, scan, upload_history;
  std::vector<int> waits, highlighted;
  std::vector<std::pair<std::string, std::string>> messages;
  int upload_clears = 0, splash_closed = 0, upload_closed = 0;

  void AppendUpload(std::string_view line) override {
    upload.emplace_back(line);
    upload_history.emplace_back(line);
  }
  void ReplaceLastUpload(std::string_view line) override {
    if (!upload.empty()) upload.pop_back();
    AppendUpload(line);
  }
  void ClearUpload() override {
    upload.clear();
    ++upload_clears;
  }
  void HighlightNode(int index) override { highlighted.push_back(index); }
  void AppendScan(std::string_view line) override { scan.emplace_back(line); }
  void ClearScan() override { scan.clear(); }
  void Wait(int ms) override { waits.push_back(ms); }
  void CloseSplash() override { ++splash_closed; }
  void CloseUpload() override { ++upload_closed; }
  void ShowMessage(std::string_view text, std::string_view caption) override {
    messages.emplace_back(text, caption);
  }
  int Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : upload_history) n += l == line;
    return n;
  }
};

inline std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> bytes) {
  const std::uint16_t crc = common::Crc16(bytes.data(), bytes.size());
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  return bytes;
}

// The far end: every request written is kept; the reply (if any) is what
// `answer` makes of it, handed out on the next reads.
class ScriptedPort : public platform::BytePort {
 public:
  std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> answer;
  std::vector<std::vector<std::uint8_t>> requests;
  std::deque<std::uint8_t> incoming;
  int purges = 0;

  std::size_t Read(std::uint8_t* buf, std::size_t max) override {
    std::size_t n = 0;
    while (n < max && !incoming.empty()) {
      buf[n++] = incoming.front();
      incoming.pop_front();
    }
    return n;
  }
  bool Write(const std::uint8_t* buf, std::size_t len) override {
    requests.emplace_back(buf, buf + len);
    if (answer) {
      for (std::uint8_t b : answer(requests.back())) incoming.push_back(b);
    }
    return true;
  }
  void Purge() override {
    incoming.clear();
    ++purges;
  }
};

// A well-behaved node network: open/close, erase, start address and
// in-order block writes into a flash per node.
class FlashNodes {
 public:
  static constexpr std::size_t kFlashSize = 524288;
  std::array<std::vector<std::uint8_t>, 16> flash;
  std::array<bool, 16> erased{};
  int link = 0;
  std::size_t address = 0;
  std::vector<int> block_numbers;

  FlashNodes() {
    for (auto& f : flash) f.assign(kFlashSize, 0xA5);  // unprogrammed garbage
  }

  std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& r) {
    switch (r[0]) {
      case 1:
        link = r[3] == 1 ? r[2] : 0;
        return WithCrc({0x81, 2, r[2], r[3] == 1 ? std::uint8_t{1} : std::uint8_t{0}});
      case 2:
        flash[link].assign(kFlashSize, 0xFF);
        erased[link] = true;
        return WithCrc({0x82, 3, 0, 0, 1});
      case 3:
        address = 0;
        return WithCrc({0x83, 2, 0, 1});
      case 4:
        block_numbers.push_back(r[2]);
        for (std::size_t i = 0; i < 256; ++i) flash[link][address + i] &= r[3 + i];
        address += 256;
        return WithCrc({0x84, 1, 1});
      default:
        return {};
    }
  }
};

}  // namespace loader_test

namespace loader_test {

// Intel HEX text for `data` placed at image offset `offset`: 16-byte
// records, a type-04 record per 64 KiB page (page 1 is image offset 0), an
// end record.
inline std::string HexText(const std::vector<std::uint8_t>& data, std::size_t offset = 0) {
  std::string text;
  auto record = [&text](int type, std::size_t address, const std::uint8_t* bytes, int count) {
    std::vector<int> all = {count, static_cast<int>(address >> 8 & 0xFF),
                            static_cast<int>(address & 0xFF), type};
    for (int i = 0; i < count; ++i) all.push_back(bytes[i]);
    int sum = 0;
    for (int b : all) sum += b;
    all.push_back((0x100 - (sum & 0xFF)) & 0xFF);
    text += ':';
    char hex[3];
    for (int b : all) {
      std::snprintf(hex, sizeof hex, "%02X", b);
      text += hex;
    }
    text += "\r\n";
  };
  std::size_t page = static_cast<std::size_t>(-1);
  for (std::size_t i = 0; i < data.size(); i += 16) {
    const std::size_t at = offset + i;
    if (at / 65536 != page) {
      page = at / 65536;
      const std::uint8_t value[2] = {0, static_cast<std::uint8_t>(page + 1)};
      record(4, 0, value, 2);
    }
    const int count = static_cast<int>(std::min<std::size_t>(16, data.size() - i));
    record(0, at % 65536, data.data() + i, count);
  }
  record(1, 0, nullptr, 0);
  return text;
}

}  // namespace loader_test

namespace loader_test {

// `size` random bytes (from `seed`) and their HEX file at `hex_path`, written
// by srecord with extended linear addresses from 64 KiB up, as the nodes'
// tool chain makes them. The binary is kept beside the HEX file.
inline std::vector<std::uint8_t> MakeSrecordHex(const std::string& hex_path, std::size_t size,
                                                unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> binary(size);
  for (auto& b : binary) b = static_cast<std::uint8_t>(random());
  const std::string bin = hex_path + ".bin";
  std::ofstream(bin, std::ios::binary)
      .write(reinterpret_cast<const char*>(binary.data()), static_cast<long>(binary.size()));
  const std::string command = "srec_cat '" + bin + "' -binary -offset 0x10000 -o '" + hex_path +
                              "' -intel -address-length=4";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return binary;
}

inline bool HaveSrecord() {
  return std::system("command -v srec_cat >/dev/null 2>&1") == 0;
}

}  // namespace loader_test
