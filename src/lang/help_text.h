// Help texts: UTF-16LE files in the language folder that the Help buttons
// of the setup screens show whole in a message box, line breaks included.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lang {

struct HelpText {
  std::string_view file;
  int caption_id;     // string id of the message box caption
  std::size_t limit;  // bytes read at most
};

inline constexpr std::array<HelpText, 11> kHelpTexts = {{
    {"PlenumDiffHelp.txt", 364, 1999},
    {"DiagnosticScreenHelp.txt", 390, 1999},
    {"CheckLightOutputsHelp.txt", 387, 1999},
    {"MoistSensorCalibHelp.txt", 362, 1999},
    {"BphCalibHelp.txt", 363, 1999},
    {"DryingModeSelectionHelp.txt", 358, 1999},
    {"McExtendedSetupHelp.txt", 360, 1999},
    {"PlenumTempManagerHelp.txt", 361, 1999},
    {"SelectDryingCriteriaHelp.txt", 359, 2998},
    {"NoDryingCriteriaSelectedHelp.txt", 450, 1999},
    {"AvailableDryingModesHelp.txt", 365, 1999},
}};

// The row of a help file; nullptr for a name not in the table.
const HelpText* FindHelpText(std::string_view file);

// Zero-fills `dest` for `limit` units (at most its size), then reads at most
// min(file size, limit) bytes of `file` from the selected language's folder
// into it, so the text is always terminated. A file missing there is looked
// up in the English folder; with neither the text is empty. The byte-order
// mark, when present, stays as an invisible first character.
void ReadHelpText(std::string_view file, std::span<char16_t> dest, std::size_t limit);
// The text up to its terminator.
std::u16string ReadHelpText(std::string_view file, std::size_t limit);

}  // namespace lang
