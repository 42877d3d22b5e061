// The warning texts of the dryer's nodes, one table per warnings file in the
// language folder, and the paths of the per-warning help picture and text.
//
// Warning W of a node is line W+1 of its file: the first line is never
// shown, as warning number 0 means no warning. Every text starts with four
// hexadecimal digits, node then warning ("0105"), from which the shutdown
// history finds its way back to the help files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace warnings {

struct WarningsFile {
  int first_node;  // node numbers first_node..last_node read this file
  int last_node;
  std::string_view file;
  int table;
};

inline constexpr std::array<WarningsFile, 9> kWarningsFiles = {{
    {1, 1, "WarningsDIO.txt", 0},
    {2, 2, "WarningsFH1.txt", 1},
    {3, 3, "WarningsFH2.txt", 2},
    {4, 4, "WarningsFH3.txt", 3},
    {5, 5, "WarningsFH4.txt", 4},
    {6, 6, "WarningsFH5.txt", 5},
    {7, 7, "WarningsFH6.txt", 6},
    {14, 14, "WarningsMIO.txt", 7},
    {15, 15, "WarningsMC.txt", 8},
}};

inline constexpr std::size_t kWarningTableEntries = 1001;
inline constexpr std::size_t kWarningLinesStored = 1000;
inline constexpr std::size_t kWarningsFileMaxBytes = 26000;
// A warning text as the window and the shutdown record take it: 149
// characters and a terminator.
inline constexpr std::size_t kWarningTextUnits = 150;

// The table of a node, or nothing for a node without a warnings file (the
// Fan/Heater Interfaces 8..13 and every number outside 1..15).
std::optional<int> WarningTableOf(int node);

// Fills the nine tables from the selected language's warnings files, in
// table order. A file missing from the selected language is read from the
// English folder; with neither, that table keeps what it held. Tables are
// never cleared before a load.
void LoadWarningTables();

// Copies at most 149 characters of the text of `warning` of `node` into
// `dest` (at least 150 units; a shorter one is left untouched) and always
// writes a terminator at unit 149. Empty for node or warning 0 and for a
// node without a warnings file.
void GetWarningText(int node, int warning, std::span<char16_t> dest);
std::u16string GetWarningText(int node, int warning);

// "<prefix>Languages\XX\WarningBitmaps\NID_nn_WARNING_ID_nn.bmp" (and .txt)
// for the selected language. The node is used as given: the caller maps the
// Fan/Heaters 2..7 to 2 first.
std::string WarningPicturePath(int node, int warning);
std::string WarningTextPath(int node, int warning);

// Cuts `text` for two lines at the last space before its middle (half its
// length, rounded down); with no space before the middle, at the first space
// after it, and with no space at all, at the middle itself. A text longer
// than `max_chars` is cut to it first; a second line that would reach
// `max_chars` is left empty.
struct SplitText {
  std::u16string first;
  std::u16string second;
};
SplitText SplitWarningText(std::u16string_view text, std::size_t max_chars = 99);

// Empties every table (the state of a program that has just started); for
// tests and tools.
void ResetWarningTables();

}  // namespace warnings
