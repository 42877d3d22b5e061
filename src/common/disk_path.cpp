/*
 * Derives every prefix and the panel type from one folder test; each overload without a file
 * system passes platform::ProgramFs() to its counterpart, so the rule is written once.
 */
#include "common/disk_path.h"

namespace common {

bool HasHardDisk(const platform::PanelFs& fs) {
  return fs.IsFolder("\\Hard Disk");
}
bool HasHardDisk() {
  return HasHardDisk(platform::ProgramFs());
}

std::string DiskPrefix(const platform::PanelFs& fs) {
  return HasHardDisk(fs) ? "\\Hard Disk\\" : "";
}
std::string DiskPrefix() {
  return DiskPrefix(platform::ProgramFs());
}

// Plain joining, so `relative` needs no leading backslash: "Languages" becomes "\Hard
// Disk\Languages", or stays "Languages" without the folder.
std::string DiskPath(const platform::PanelFs& fs, std::string_view relative) {
  return DiskPrefix(fs) + std::string(relative);
}
std::string DiskPath(std::string_view relative) {
  return DiskPath(platform::ProgramFs(), relative);
}

std::string UsbPrefix(const platform::PanelFs& fs) {
  return HasHardDisk(fs) ? "\\Hard Disk2\\" : "USB Storage\\";
}
std::string UsbPrefix() {
  return UsbPrefix(platform::ProgramFs());
}

std::string_view PanelTypeName(const platform::PanelFs& fs) {
  return HasHardDisk(fs) ? "ICOP" : "AB";
}
std::string_view PanelTypeName() {
  return PanelTypeName(platform::ProgramFs());
}

}  // namespace common
