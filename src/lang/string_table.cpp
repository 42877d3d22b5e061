/*
 * Keeps the language number and its texts in one shared state, filled on the first text request
 * and refilled when another language is selected. A load reads the string file, falls back to
 * English, and then runs the listeners so that dependent tables follow. Two locks divide the work:
 * load_mutex covers a whole load including file access, while table_mutex is held only for short
 * reads and replacements. Code that needs both takes load_mutex first.
 */
#include "lang/string_table.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "common/disk_path.h"
#include "lang/language_config.h"
#include "platform/panel_fs.h"

namespace lang {
namespace {

struct LanguageState {
  // Serialises loads (first request, language change) against each other.
  std::mutex load_mutex;
  // Guards the table and the number while they are read or replaced.
  std::mutex table_mutex;
  std::uint8_t language = 0;
  std::vector<TextEntry> table = std::vector<TextEntry>(kStringTableEntries, TextEntry{});
  // Set at program start; the first language request clears it and loads.
  std::atomic<bool> loaded_flag{true};
  // Filled before main; read under the load lock.
  std::vector<LanguageListener> listeners;
};

// Created on first use, so listeners can register from initializers of other files whatever order
// those run in.
LanguageState& State() {
  static LanguageState* state = new LanguageState;  // lives as long as the program
  return *state;
}

// Bounded by kLineChars as well as the terminator, so an entry filled to its last unit is still
// read correctly.
std::u16string EntryText(const TextEntry& entry, std::size_t max_chars) {
  std::size_t n = 0;
  while (n < max_chars && n < kLineChars && entry[n] != u'\0') ++n;
  return std::u16string(entry.data(), n);
}

// Without the load lock: callers hold it.
void SetLanguageNumber(int number) {
  std::lock_guard lock(State().table_mutex);
  State().language = static_cast<std::uint8_t>(number);
}

void LoadStringTableLocked() {
  const platform::PanelFs fs = platform::ProgramFs();
  // CurrentLanguage takes table_mutex itself, so that lock must not be held here.
  const int number = CurrentLanguage();
  platform::Result<std::vector<std::uint8_t>> bytes = fs.ReadWholeFile(
      common::DiskPath(fs, LanguageEntry(number).string_file), kStringFileMaxBytes);
  if (!bytes) {
    bytes = fs.ReadWholeFile(common::DiskPath(fs, kLanguages[0].string_file), kStringFileMaxBytes);
  }
  if (!bytes) return;
  // Parse outside the lock, then overwrite only the entries the file fills:
  // the others keep what an earlier language put there.
  std::vector<TextEntry> parsed(kStringTableEntries, TextEntry{});
  const std::size_t lines = ParseTextLines(*bytes, parsed, kStringTableEntries);
  std::lock_guard lock(State().table_mutex);
  // A file of 400 lines replaces entries 0 to 399 and leaves 400 onwards as they were.
  std::copy_n(parsed.begin(), lines, State().table.begin());
}

void TellListenersLoaded() {
  for (const LanguageListener& listener : State().listeners) listener.loaded();
}

}  // namespace

// Sets only the number. The flag stays set, so the first text request still loads the table.
void ReadLanguageConfig() {
  SetLanguageNumber(ReadLanguageConfigFile());
}

void LoadStringTable() {
  std::lock_guard lock(State().load_mutex);
  LoadStringTableLocked();
}

void EnsureLanguageLoaded() {
  LanguageState& state = State();
  if (!state.loaded_flag.load(std::memory_order_acquire)) return;
  std::lock_guard lock(state.load_mutex);
  // Another thread may have finished the load while this one waited for the lock.
  if (!state.loaded_flag.load(std::memory_order_relaxed)) return;
  SetLanguageNumber(ReadLanguageConfigFile());
  LoadStringTableLocked();
  // The flag is still set and load_mutex held, so a listener must not call GetString or GetText,
  // which would lock it again. StringTableEntry takes only table_mutex.
  TellListenersLoaded();
  // Cleared last: a thread that sees false also sees the finished table and listener updates.
  state.loaded_flag.store(false, std::memory_order_release);
}

void GetString(int id, std::span<char16_t> dest) {
  EnsureLanguageLoaded();
  if (id == 0 || dest.empty()) return;
  std::u16string text;
  if (id > 0 && static_cast<std::size_t>(id) <= kStringTableEntries) {
    std::lock_guard lock(State().table_mutex);
    text = EntryText(State().table[static_cast<std::size_t>(id) - 1], kStringChars);
  }
  // One unit is kept for the terminator; the empty check above stops this subtraction from
  // wrapping.
  const std::size_t n = std::min(text.size(), dest.size() - 1);
  std::copy_n(text.begin(), n, dest.begin());
  dest[n] = u'\0';
}

std::u16string GetText(int id) {
  // Zero-filled because GetString leaves the buffer untouched for id 0.
  char16_t buffer[kStringBufferUnits] = {};
  GetString(id, buffer);
  return std::u16string(buffer);
}

void SelectLanguage(int number) {
  std::lock_guard lock(State().load_mutex);
  SetLanguageNumber(number);
  LoadStringTableLocked();
  TellListenersLoaded();
  WriteLanguageConfig(LanguageEntry(number).name);
}

int CurrentLanguage() {
  std::lock_guard lock(State().table_mutex);
  return State().language;
}

void ResetLanguageState() {
  LanguageState& state = State();
  std::lock_guard load_lock(state.load_mutex);
  {
    std::lock_guard lock(state.table_mutex);
    state.language = 0;
    std::fill(state.table.begin(), state.table.end(), TextEntry{});
  }
  // Runs after table_mutex is released, so a listener may read the table.
  for (const LanguageListener& listener : state.listeners) listener.reset();
  state.loaded_flag.store(true);
}

void AddLanguageListener(LanguageListener listener) {
  std::lock_guard lock(State().load_mutex);
  State().listeners.push_back(listener);
}

std::u16string StringTableEntry(std::size_t index) {
  if (index >= kStringTableEntries) return {};
  std::lock_guard lock(State().table_mutex);
  return EntryText(State().table[index], kLineChars);
}

}  // namespace lang
