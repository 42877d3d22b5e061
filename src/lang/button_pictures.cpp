#include "lang/button_pictures.h"

#include <cstdio>

#include "common/disk_path.h"
#include "lang/language_config.h"
#include "lang/string_table.h"
#include "platform/draw/bitmap.h"
#include "platform/panel_fs.h"

namespace lang {

namespace draw = platform::draw;

namespace {

std::string PicturePathIn(std::string_view folder, int index) {
  return "Languages\\" + std::string(folder) + "\\Bitmaps\\" +
         std::string(kButtonPictures[static_cast<std::size_t>(index)]);
}

}  // namespace

std::string ButtonPicturePath(int index) {
  if (index < kFirstButtonPicture || index > kLastButtonPicture) return {};
  return PicturePathIn(LanguageEntry(CurrentLanguage()).folder, index);
}

std::optional<draw::Surface> LoadButtonBitmap(int index) {
  EnsureLanguageLoaded();
  const std::string relative = ButtonPicturePath(index);
  if (relative.empty()) return std::nullopt;
  const platform::PanelFs fs = platform::ProgramFs();
  // Far above any button picture, far below what a forged file could ask for.
  constexpr std::size_t kMaxPictureBytes = 4u << 20;
  auto bytes = fs.ReadWholeFile(common::DiskPath(fs, relative), kMaxPictureBytes);
  // A language folder that lacks a picture shows the English one: a button
  // with its words in English serves the operator better than a blank one.
  if (!bytes) {
    bytes = fs.ReadWholeFile(common::DiskPath(fs, PicturePathIn(LanguageEntry(0).folder, index)),
                             kMaxPictureBytes);
  }
  if (!bytes) return std::nullopt;
  std::string error;
  std::optional<draw::Surface> picture = draw::DecodeBmp(*bytes, &error);
  if (!picture) {
    std::fprintf(stderr, "button picture %s unreadable: %s\n", relative.c_str(), error.c_str());
  }
  return picture;
}

}  // namespace lang
