// The language selection (dialog 615): thirteen toggles with the languages'
// English names. A press switches the language at once; Accept closes.
#pragma once

#include <array>
#include <string_view>

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kLanguageSelectionTemplate = 615;
inline constexpr int kLanguageAccept = 1505;

struct LanguageButton {
  int id;
  std::u16string_view name;
  int language;  // the language number
};

inline constexpr std::array<LanguageButton, 13> kLanguageButtons = {{
    {1492, u"ENGLISH", 0},
    {1493, u"BULGARIAN", 1},
    {1494, u"CZECH", 2},
    {1495, u"DANISH", 3},
    {1504, u"DUTCH", 4},
    {1496, u"FRENCH", 5},
    {1497, u"GERMAN", 6},
    {1498, u"HUNGARIAN", 7},
    {1499, u"POLISH", 8},
    {1500, u"PORTUGUESE", 9},
    {1501, u"ROMANIAN", 10},
    {1502, u"RUSSIAN", 11},
    {1503, u"SPANISH", 12},
}};

int ServeLanguageSelection(const shell::DialogRequest& request);

}  // namespace setup
