// Language installation: the flash drive's thirteen language folders
// replace those on the disk. They are copied into a staging folder,
// checked (the English strings must be there: the panel program falls back
// to them), and only then swapped in; a failed or cancelled installation
// leaves the old languages in place.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "installer/copy_worker.h"

namespace installer {

struct Language {
  const char* name;  // as the progress texts say it
  const char* code;  // the folder
};

// In installation order.
inline constexpr std::array<Language, 13> kLanguages = {{
    {"English", "EN"},
    {"Bulgarian", "BG"},
    {"Czech", "CS"},
    {"Danish", "DA"},
    {"Dutch", "NL"},
    {"French", "FR"},
    {"German", "DE"},
    {"Hungarian", "HU"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Spanish", "ES"},
}};

// The folder code of a language name; "EN" for a name that is none of them.
std::string_view LanguageCode(std::string_view name);

// What must be in a language set for it to be installed.
inline constexpr const char* kEnglishStrings = "EN\\EnglishStrings.txt";

// Installs the languages of `usb_languages` (the set's "Languages" folder
// on the flash drive). True when the new languages are in place.
bool InstallLanguages(const platform::PanelFs& fs, const std::string& usb_languages,
                      ProgressView& view, StopSignal& stop, CopyOutcome& outcome);

}  // namespace installer
