// A fresh panel root per test, with the language state of a program that
// has just started.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lang/string_table.h"
#include "temp_panel_root.h"

namespace lang_test {

// Encodes text low byte first, so U+00E7 becomes E7 00, after the mark FF FE unless `bom` is
// false.
inline std::vector<std::uint8_t> Utf16File(const std::u16string& content, bool bom = true) {
  std::vector<std::uint8_t> bytes;
  if (bom) bytes = {0xFF, 0xFE};
  for (char16_t u : content) {
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return bytes;
}

// GoogleTest builds a new fixture object for each test, so `root_` gives every test its own
// folder. The language state belongs to the process and outlives the object, hence the reset on
// both sides of a test.
class PanelRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.Ok());
    root_.UseInThisProcess();
    lang::ResetLanguageState();
  }
  void TearDown() override { lang::ResetLanguageState(); }
  std::filesystem::path Panel() const { return root_.PanelRoot(); }
  std::filesystem::path Disk() const { return root_.Disk(); }
  // Writes `bytes` at `relative` below the disk ("Hard Disk" when present).
  void Put(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // An ofstream creates no folders, so the parents must exist first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void PutText(const std::filesystem::path& path, const std::string& text) {
    Put(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Reads in binary, so a CR LF shows as it lies on the disk; a file that cannot be opened gives
  // an empty string.
  std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // "line1\r\nline2\r\n..." for n lines named by `name(i)`.
  template <typename F>
  static std::u16string Lines(int n, F name) {
    std::u16string s;
    // Counting from 1 makes `i` the id under which lang::GetText returns the line.
    for (int i = 1; i <= n; ++i) s += name(i) + u"\r\n";
    return s;
  }
  static std::u16string U(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
  }

  test_support::TempPanelRoot root_{"lang_test"};
};

}  // namespace lang_test
