/*
 * Finds program set folders and picks among them by two different orders. Listing order stands for
 * age: MostRecent takes the last name as the newest, and CleanupCandidate spares it. SortedForList
 * orders by name for display, so its result must not be handed to those two.
 */
#include "installer/program_sets.h"

#include <algorithm>

#include "common/disk_path.h"

namespace installer {

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool UpperLess(const std::string& a, const std::string& b) {
  return Upper(a) < Upper(b);
}

}  // namespace

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
    // character without this cast.
    const auto u = static_cast<unsigned char>(c);
    return c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7f;
  });
}

std::vector<std::string> ListProgramSets(const platform::PanelFs& fs, std::string_view folder) {
  std::vector<std::string> names;
  auto found = fs.FindFiles(std::string(folder) + kProgramSetPattern);
  if (!found) return names;
  for (const platform::FileInfo& entry : *found) {
    // Refused before the limit is tested, so odd names don't use up any of the 16 places.
    if (!IsPlainName(entry.name)) continue;
    if (names.size() == kMaxProgramSets) break;
    names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> UsbProgramList(const platform::PanelFs& fs) {
  return ListProgramSets(fs, common::UsbPrefix(fs));
}

std::vector<std::string> DiskProgramList(const platform::PanelFs& fs) {
  // The root is listed as "\" on a panel without a hard disk folder.
  const std::string prefix = common::DiskPrefix(fs);
  return ListProgramSets(fs, prefix.empty() ? "\\" : prefix);
}

std::string MostRecent(const std::vector<std::string>& listed) {
  return listed.empty() ? std::string() : listed.back();
}

std::vector<std::string> SortedForList(std::vector<std::string> listed) {
  std::stable_sort(listed.begin(), listed.end(), UpperLess);
  return listed;
}

std::optional<std::string> CleanupCandidate(const std::vector<std::string>& listed) {
  if (listed.size() < 2) return std::nullopt;
  // Given P003, P001, P002 in listing order, P002 is left out of the search and P001 is returned.
  // The size check above keeps the range from being empty.
  return *std::min_element(listed.begin(), listed.end() - 1, UpperLess);
}

}  // namespace installer
