#include "lang/language_config.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "common/disk_path.h"
#include "platform/panel_fs.h"

namespace lang {

const LanguageInfo& LanguageEntry(int number) {
  if (number < 1 || number > 12) return kLanguages[0];
  return kLanguages[static_cast<std::size_t>(number)];
}

std::string LanguageFolder(int number) {
  return "Languages\\" + std::string(LanguageEntry(number).folder) + "\\";
}

int LanguageNumberFromName(std::string_view name) {
  for (const LanguageInfo& language : kLanguages) {
    if (language.name == name) return language.number;
  }
  return 0;
}

void WriteLanguageConfig(std::string_view name) {
  const platform::PanelFs fs = platform::ProgramFs();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  // A panel whose disk cannot take the file still runs in the chosen
  // language; the choice is simply not remembered.
  (void)fs.WriteWholeFile(common::DiskPath(fs, kLanguageConfigFile),
                          std::span<const std::uint8_t>(bytes, name.size()));
}

int ReadLanguageConfigFile() {
  const platform::PanelFs fs = platform::ProgramFs();
  const std::string path = common::DiskPath(fs, kLanguageConfigFile);
  const platform::Result<std::vector<std::uint8_t>> content =
      fs.ReadWholeFile(path, kLanguageConfigMaxBytes);
  if (!content) {
    WriteLanguageConfig(kLanguages[0].name);
    return 0;
  }
  // The name ends at the first zero byte, as a C string would.
  const auto end = std::find(content->begin(), content->end(), std::uint8_t{0});
  const std::string name(content->begin(), end);
  return LanguageNumberFromName(name);
}

}  // namespace lang
