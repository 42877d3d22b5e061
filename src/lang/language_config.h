// The language selection: thirteen languages by number, the configuration
// file "TellanLangConfig.txt" at the disk prefix that names the selected one,
// and the folder of each language below "Languages\".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lang {

struct LanguageInfo {
  std::uint8_t number;
  std::string_view name;         // exactly as stored in the configuration file
  std::string_view folder;       // code of the folder below "Languages\"
  std::string_view string_file;  // relative to the disk prefix
};

// Alphabetical by English name after English, which is 0.
inline constexpr std::array<LanguageInfo, 13> kLanguages = {{
    {0, "English", "EN", "Languages\\EN\\EnglishStrings.txt"},
    {1, "Bulgarian", "BG", "Languages\\BG\\BulgarianStrings.txt"},
    {2, "Czech", "CS", "Languages\\CS\\CzechStrings.txt"},
    {3, "Danish", "DA", "Languages\\DA\\DanishStrings.txt"},
    {4, "Dutch", "NL", "Languages\\NL\\DutchStrings.txt"},
    {5, "French", "FR", "Languages\\FR\\FrenchStrings.txt"},
    {6, "German", "DE", "Languages\\DE\\GermanStrings.txt"},
    {7, "Hungarian", "HU", "Languages\\HU\\HungarianStrings.txt"},
    {8, "Polish", "PL", "Languages\\PL\\PolishStrings.txt"},
    {9, "Portuguese", "PT", "Languages\\PT\\PortugueseStrings.txt"},
    {10, "Romanian", "RO", "Languages\\RO\\RomanianStrings.txt"},
    {11, "Russian", "RU", "Languages\\RU\\RussianStrings.txt"},
    {12, "Spanish", "ES", "Languages\\ES\\SpanishStrings.txt"},
}};

inline constexpr std::string_view kLanguageConfigFile = "TellanLangConfig.txt";
// Only this much of the configuration file is ever read.
inline constexpr std::size_t kLanguageConfigMaxBytes = 200;

// The row of a language number; any number outside 1..12 gives English, so
// every language-dependent path falls back to the English folder.
const LanguageInfo& LanguageEntry(int number);

// "Languages\EN\" for English: the folder of a language, relative to the
// disk prefix, with its trailing backslash.
std::string LanguageFolder(int number);

// 0..12 for a name equal (byte for byte, case-sensitive) to one of the
// thirteen; 0 for anything else.
int LanguageNumberFromName(std::string_view name);

// Replaces "TellanLangConfig.txt" at the disk prefix with `name` alone (no
// line end). A failure is ignored: the language still changes for this run.
void WriteLanguageConfig(std::string_view name);

// The language number the configuration file names. A missing file is
// created with "English"; any content that is not exactly one of the names
// (a trailing line end, another spelling, empty) gives English and is left
// as it is.
int ReadLanguageConfigFile();

}  // namespace lang
