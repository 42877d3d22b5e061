// Internal to the panel file system: turning a panel path into a host path
// inside the panel root or the flash-drive directory, and the failures that
// name a panel path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/panel_fs.h"
#include "platform/status.h"

namespace platform::panel_path {

// A failure about `panel_path`: "panel_path: what".
Status PathError(std::uint32_t code, std::string_view panel_path, std::string_view what);
// A failure about `panel_path` for errno `err`.
Status PathErrno(int err, std::string_view panel_path);

struct PanelNames {
  std::vector<std::string> names;
  // The path ends in a separator, so it can only name a folder.
  bool folder_only = false;
};

// The panel path split into names; "" and "." dropped. kErrorInvalidName for
// "..", control characters, or wildcards where they are not allowed
// (`allow_wildcards_in_last` lets the last name hold them).
Result<PanelNames> SplitPanelPath(std::string_view panel_path, bool allow_wildcards_in_last);

struct Resolved {
  std::filesystem::path host;  // the host path named
  std::filesystem::path base;  // the root or flash-drive directory it lies in
  bool is_base = false;        // the path names the base itself
};

// Resolves `names` (from SplitPanelPath) below `root` or, for a first name
// "Hard Disk2" / "USB Storage", below `usb_dir`. Every folder before the last
// name must exist; the last name may be missing (it then keeps its spelling).
// Existing names are matched ignoring ASCII case (an exact match wins).
// A missing folder on the way, or a missing flash drive, is
// kErrorPathNotFound; symbolic links that lead outside the base are refused
// with kErrorInvalidName. `panel_path` only names the path in messages.
Result<Resolved> Resolve(const std::filesystem::path& root, const std::filesystem::path& usb_dir,
                         const std::vector<std::string>& names, std::string_view panel_path);

// True when `host` (which may be a symbolic link) stays inside `base` once
// every link is followed; a dangling link counts as leading out.
bool StaysInside(const std::filesystem::path& base, const std::filesystem::path& host);

// Names that the layer makes for itself (temporary copies) and never shows.
inline constexpr std::string_view kTempPrefix = ".~panel-tmp.";

// What the layer needs to know of a host file.
struct HostStat {
  bool is_folder = false;
  bool writable = false;
  std::uint64_t size = 0;
  std::uint64_t creation_time = 0;  // file time of the birth time
};
// stat of `path` relative to the directory `dir_fd` (AT_FDCWD: the working
// directory), following symbolic links. Where the file system keeps no birth
// time, the older of the change and modification times stands in.
Result<HostStat> StatHost(int dir_fd, const char* path);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform::panel_path
