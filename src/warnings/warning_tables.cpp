/*
 * Keeps the warning texts in memory and serves them by node and warning number, along with help
 * file paths and two-line splits of a text. A listener registered during static initialization
 * lets the language module drive loading and resetting. One mutex guards the tables: files are
 * read and parsed before it is taken, and lookups ask for the language before locking, because
 * that request can end in LoadWarningTables, which takes the same non-recursive mutex.
 */
#include "warnings/warning_tables.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "common/disk_path.h"
#include "lang/language_config.h"
#include "lang/string_table.h"
#include "lang/text_lines.h"
#include "platform/panel_fs.h"

namespace warnings {
namespace {

using lang::TextEntry;

struct WarningState {
  std::mutex mutex;
  // The outer index is WarningsFile::table, the inner one the warning number. Every table has its
  // full size from the start, so a lookup needs to check only the number, not whether anything was
  // loaded.
  std::vector<std::vector<TextEntry>> tables = std::vector<std::vector<TextEntry>>(
      kWarningsFiles.size(), std::vector<TextEntry>(kWarningTableEntries, TextEntry{}));
};

WarningState& State() {
  static WarningState* state = new WarningState;  // lives as long as the program
  return *state;
}

platform::Result<std::vector<std::uint8_t>> ReadWarningsFile(const platform::PanelFs& fs,
                                                             int language, std::string_view file) {
  const std::string relative = lang::LanguageFolder(language) + std::string(file);
  auto bytes = fs.ReadWholeFile(common::DiskPath(fs, relative), kWarningsFileMaxBytes);
  // Folders are compared rather than language numbers, so a language that shares the folder of
  // language 0 does not try the same failed path twice.
  if (bytes || lang::LanguageFolder(language) == lang::LanguageFolder(0)) return bytes;
  // A language delivered without one node's file still names that node's
  // warnings, in English, rather than showing an empty shutdown text.
  return fs.ReadWholeFile(common::DiskPath(fs, lang::LanguageFolder(0) + std::string(file)),
                          kWarningsFileMaxBytes);
}

// The tables follow the language: lang loads them with every string table
// and empties them with its reset.
[[maybe_unused]] const bool kFollowsLanguage = [] {
  lang::AddLanguageListener({&LoadWarningTables, &ResetWarningTables});
  return true;
}();

std::string HelpPath(int node, int warning, const char* extension) {
  lang::EnsureLanguageLoaded();
  char name[64];
  std::snprintf(name, sizeof name, "NID_%02d_WARNING_ID_%02d.%s", node, warning, extension);
  return common::DiskPath(lang::LanguageFolder(lang::CurrentLanguage()) + "WarningBitmaps\\" +
                          name);
}

}  // namespace

std::optional<int> WarningTableOf(int node) {
  for (const WarningsFile& f : kWarningsFiles) {
    if (node >= f.first_node && node <= f.last_node) return f.table;
  }
  return std::nullopt;
}

void LoadWarningTables() {
  const platform::PanelFs fs = platform::ProgramFs();
  const int language = lang::CurrentLanguage();
  for (const WarningsFile& f : kWarningsFiles) {
    const auto bytes = ReadWarningsFile(fs, language, f.file);
    if (!bytes) continue;
    std::vector<TextEntry> parsed(kWarningTableEntries, TextEntry{});
    const std::size_t lines = lang::ParseTextLines(*bytes, parsed, kWarningLinesStored);
    std::lock_guard lock(State().mutex);
    // Only the parsed lines are replaced: after 40 parsed lines, entries 40 and up keep their
    // earlier content. The lock is taken per table, so a lookup during a load can meet new texts
    // for one node and old ones for another.
    std::copy_n(parsed.begin(), lines, State().tables[static_cast<std::size_t>(f.table)].begin());
  }
}

void GetWarningText(int node, int warning, std::span<char16_t> dest) {
  lang::EnsureLanguageLoaded();
  if (dest.size() < kWarningTextUnits) return;
  const std::optional<int> table = WarningTableOf(node);
  if (node > 0 && warning > 0 && table &&
      static_cast<std::size_t>(warning) < kWarningTableEntries) {
    std::lock_guard lock(State().mutex);
    const TextEntry& entry =
        State().tables[static_cast<std::size_t>(*table)][static_cast<std::size_t>(warning)];
    std::size_t n = 0;
    while (n < kWarningTextUnits - 1 && entry[n] != u'\0') {
      dest[n] = entry[n];
      ++n;
    }
    dest[n] = u'\0';
  } else {
    dest[0] = u'\0';
  }
  dest[kWarningTextUnits - 1] = u'\0';
}

std::u16string GetWarningText(int node, int warning) {
  char16_t buffer[kWarningTextUnits] = {};
  GetWarningText(node, warning, buffer);
  return std::u16string(buffer);
}

std::string WarningPicturePath(int node, int warning) {
  return HelpPath(node, warning, "bmp");
}

std::string WarningTextPath(int node, int warning) {
  return HelpPath(node, warning, "txt");
}

// Splitting "0105 LOW AIR FLOW" (17 characters, middle 8) meets spaces at 4 and 8; the one at 8
// already counts as past the middle, so the cut stays at 4 and gives "0105" and "LOW AIR FLOW".
SplitText SplitWarningText(std::u16string_view text, std::size_t max_chars) {
  if (text.size() > max_chars) text = text.substr(0, max_chars);
  const std::size_t middle = text.size() / 2;
  std::size_t cut = std::u16string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u' ') continue;
    if (i >= middle) {
      // No space before the middle: the first one after it still keeps
      // words whole.
      if (cut == std::u16string_view::npos) cut = i;
      break;
    }
    cut = i;
  }
  SplitText result;
  if (cut == std::u16string_view::npos) {
    // One long word: break it in the middle rather than lose any of it.
    result.first = std::u16string(text.substr(0, middle));
    result.second = std::u16string(text.substr(middle));
  } else {
    result.first = std::u16string(text.substr(0, cut));
    result.second = std::u16string(text.substr(cut + 1));
  }
  if (result.second.size() >= max_chars) result.second.clear();
  return result;
}

void ResetWarningTables() {
  std::lock_guard lock(State().mutex);
  // Entries are blanked in place; shrinking a table would break the indexing in GetWarningText,
  // which relies on the full size.
  for (auto& table : State().tables) std::fill(table.begin(), table.end(), TextEntry{});
}

}  // namespace warnings
