// Program set folders "CAN_DRYER_P???" on the flash drive and on the disk:
// which exist, which is the newest, how the list window orders them and
// which old set the cleanup offers first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/panel_fs.h"

namespace installer {

inline constexpr const char* kProgramSetPattern = "CAN_DRYER_P???";
// The panel keeps at most this many names; later ones are not seen.
inline constexpr std::size_t kMaxProgramSets = 16;

// True for a name read from the flash drive or the disk that may be joined
// to a panel path: one plain name, no separator, no "." or "..", no control
// character. Anything else could lead outside the folder it was found in.
bool IsPlainName(std::string_view name);

// Entries (files or folders) matching `folder` + "CAN_DRYER_P???", first 16
// in the order the file system lists them (the last made comes last); names
// that are not plain are left out. A folder that cannot be listed: none.
std::vector<std::string> ListProgramSets(const platform::PanelFs& fs, std::string_view folder);
// On the flash drive ("\Hard Disk2\" or "USB Storage\") and on the disk.
std::vector<std::string> UsbProgramList(const platform::PanelFs& fs);
std::vector<std::string> DiskProgramList(const platform::PanelFs& fs);

// The most recent set: the last one listed.
std::string MostRecent(const std::vector<std::string>& listed);

// The names as the list window shows them: sorted alphabetically (ASCII
// case ignored); the newest-looking entry is then at the bottom.
std::vector<std::string> SortedForList(std::vector<std::string> listed);

// The set the cleanup offers to delete: the first in upper-case order among
// all but the last one listed, so the set listed last is never offered.
std::optional<std::string> CleanupCandidate(const std::vector<std::string>& listed);

}  // namespace installer
