/*
 * Builds a temporary folder tree that stands for a panel's disk and flash drive, fills it on
 * request and removes it at the end. dir_ is set only after every folder exists, so an empty dir_
 * marks a failed start and leaves the destructor nothing to delete. UseInThisProcess changes
 * process-wide settings, which the destructor restores before it removes the folder they name.
 */
#include "temp_panel_root.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;

TempPanelRoot::TempPanelRoot(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
  if (::mkdtemp(pattern.data()) == nullptr) return;
  std::error_code ec;
  fs::create_directories(pattern + "/panel/Hard Disk", ec);
  if (!ec) fs::create_directories(pattern + "/usb", ec);
  if (ec) {
    // dir_ is still empty, so the destructor would not clear this half-made tree.
    fs::remove_all(pattern, ec);
    return;
  }
  dir_ = pattern;
}

TempPanelRoot::~TempPanelRoot() {
  if (settings_changed_) platform::SetSettings(saved_settings_);
  if (dir_.empty()) return;
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

bool TempPanelRoot::InstallEnglish(std::string* error) const {
  const fs::path generated = fs::path(PANEL_LANGUAGE_DATA_DIR) / "Hard Disk";
  std::error_code ec;
  for (const char* folder : {"Languages", "CommonBitmaps"}) {
    fs::copy(generated / folder, fs::path(Disk()) / folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
      if (error) {
        *error = "cannot copy " + (generated / folder).string() +
                 " (build language_data): " + ec.message();
      }
      return false;
    }
  }
  return true;
}

bool TempPanelRoot::SelectLanguage(const std::string& language) const {
  // The name alone, 8-bit, no line end: anything more selects English.
  std::ofstream out(fs::path(Disk()) / "TellanLangConfig.txt", std::ios::binary | std::ios::trunc);
  out << language;
  return static_cast<bool>(out);
}

std::vector<std::string> TempPanelRoot::ProgramArgs() const {
  return {"--root", PanelRoot(), "--usb", Usb()};
}

void TempPanelRoot::UseInThisProcess() {
  // A second call must not save this object's own settings as the ones to restore.
  if (!settings_changed_) saved_settings_ = platform::CurrentSettings();
  settings_changed_ = true;
  platform::Settings settings = platform::CurrentSettings();
  settings.panel_root = PanelRoot();
  settings.usb_dir = Usb();
  platform::SetSettings(settings);
}

}  // namespace test_support
