#include "lang/help_text.h"

#include <algorithm>
#include <vector>

#include "common/disk_path.h"
#include "lang/language_config.h"
#include "lang/string_table.h"
#include "platform/panel_fs.h"

namespace lang {

const HelpText* FindHelpText(std::string_view file) {
  for (const HelpText& help : kHelpTexts) {
    if (help.file == file) return &help;
  }
  return nullptr;
}

void ReadHelpText(std::string_view file, std::span<char16_t> dest, std::size_t limit) {
  EnsureLanguageLoaded();
  const std::size_t units = std::min(limit, dest.size());
  std::fill_n(dest.begin(), units, u'\0');
  if (units == 0) return;
  // The bytes read must leave the last unit zero whatever the caller's
  // buffer: never more than the units below it can hold.
  const std::size_t max_bytes = std::min(limit, (units - 1) * 2);
  const platform::PanelFs fs = platform::ProgramFs();
  auto bytes = fs.ReadWholeFile(
      common::DiskPath(fs, LanguageFolder(CurrentLanguage()) + std::string(file)), max_bytes);
  if (!bytes) {
    bytes =
        fs.ReadWholeFile(common::DiskPath(fs, LanguageFolder(0) + std::string(file)), max_bytes);
  }
  if (!bytes) return;
  // Little-endian units; an odd last byte fills the low half of its unit.
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    const char16_t byte = (*bytes)[i];
    dest[i / 2] = static_cast<char16_t>(dest[i / 2] | (i % 2 == 0 ? byte : byte << 8));
  }
}

std::u16string ReadHelpText(std::string_view file, std::size_t limit) {
  if (limit == 0) return {};
  std::vector<char16_t> buffer(limit, u'\0');
  ReadHelpText(file, buffer, limit);
  return std::u16string(buffer.data());
}

}  // namespace lang
