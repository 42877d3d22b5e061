// The disk-prefix rule shared by the three programs. A panel that has the
// folder "\Hard Disk" (an "ICOP" panel) keeps its programs and data there and
// sees the flash drive as "\Hard Disk2\"; one without it (an "AB" panel)
// keeps them at the root and sees the flash drive as "USB Storage\". The test
// is made afresh at every use, as the folder can appear (an install) while a
// program runs.
#pragma once

#include <string>
#include <string_view>

#include "platform/panel_fs.h"

namespace common {

// True when the folder "\Hard Disk" exists.
bool HasHardDisk(const platform::PanelFs& fs);
bool HasHardDisk();  // on the program's file system

// "\Hard Disk\" when the folder "\Hard Disk" exists, else "" (the root).
std::string DiskPrefix(const platform::PanelFs& fs);
std::string DiskPrefix();

// The disk prefix followed by `relative` ("Languages\EN\EnglishStrings.txt").
std::string DiskPath(const platform::PanelFs& fs, std::string_view relative);
std::string DiskPath(std::string_view relative);

// "\Hard Disk2\" on an "ICOP" panel, "USB Storage\" on an "AB" panel.
std::string UsbPrefix(const platform::PanelFs& fs);
std::string UsbPrefix();

// "ICOP" or "AB", the panel type as the messages name it.
std::string_view PanelTypeName(const platform::PanelFs& fs);
std::string_view PanelTypeName();

}  // namespace common
