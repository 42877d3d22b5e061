// The selected language and its string table: every operator text of the
// dryer program is fetched here by its 1-based string id.
//
// The tables are filled by the first request that needs them
// (`EnsureLanguageLoaded`) and replaced only by `SelectLanguage`. Lookups
// copy out of the table under a lock, so a lookup on the link thread (a
// shutdown being recorded) never reads a table half replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "lang/text_lines.h"

namespace lang {

inline constexpr std::size_t kStringTableEntries = 1000;
// At most this much of a string file is read.
inline constexpr std::size_t kStringFileMaxBytes = 32768;
// `GetString` hands out at most this many characters; callers' buffers hold
// them and a terminator.
inline constexpr std::size_t kStringChars = 100;
inline constexpr std::size_t kStringBufferUnits = kStringChars + 1;
// The ids the dryer program uses.
inline constexpr int kFirstStringId = 1;
inline constexpr int kLastStringId = 470;

// Reads the configuration file and sets the language number (the start-up
// calls it once before the main loop, so the number is known early).
void ReadLanguageConfig();

// Fills the string table from the selected language's string file, or from
// the English one when that is missing; with neither the table is unchanged.
void LoadStringTable();

// On the first call after program start: reads the configuration again,
// loads the string table and tells the listeners. Later calls do nothing.
void EnsureLanguageLoaded();

// Copies the text of `id` (at most 100 characters, then a terminator) into
// `dest`, after `EnsureLanguageLoaded`. Id 0 leaves `dest` untouched; an id
// outside the table gives an empty text. A destination shorter than 101
// units gets as much as fits, terminated.
void GetString(int id, std::span<char16_t> dest);
// The same text as a string (empty for id 0).
std::u16string GetText(int id);

// Sets the language number, loads its string table, tells the listeners at
// once and writes its name (English for any number outside 1..12) to the
// configuration file. The loaded flag is not touched.
void SelectLanguage(int number);

// The language number in force.
int CurrentLanguage();

// The state of a program that has just started: loaded flag set, language 0,
// every entry empty. For tests and tools that run several "programs" in one
// process.
void ResetLanguageState();

// Tables kept by the layers above that follow the language (the warning
// texts) register here, once, from a namespace-scope initializer of their
// own file: then whatever links them is sure to keep them in step. `loaded`
// runs after every load of the string table (the first request and each
// `SelectLanguage`) under the load lock, so loads never interleave; `reset`
// runs from `ResetLanguageState`.
struct LanguageListener {
  void (*loaded)();
  void (*reset)();
};
void AddLanguageListener(LanguageListener listener);

// The raw entry `index` (0-based, all 150 characters), for tests and tools.
std::u16string StringTableEntry(std::size_t index);

}  // namespace lang
