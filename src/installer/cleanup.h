// Old program cleanup, run before every copy while the old sets are still
// the only ones on the disk: more than one set on the disk asks to delete
// all but one, one pass per extra set, the set listed last never offered.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "installer/installer_view.h"
#include "platform/panel_fs.h"

namespace installer {

// Bytes free on the disk holding a panel path; the platform's by default,
// a test's figure in tests.
using FreeSpaceFn = std::function<platform::Result<std::uint64_t>(std::string_view panel_path)>;
FreeSpaceFn DiskFreeSpace(const platform::PanelFs& fs);

// Below this much free space (kB) the cleanup asks again after a No.
inline constexpr std::uint64_t kLowMemoryKb = 6144;

void CleanUpOldSets(const platform::PanelFs& fs, Asker& asker, const FreeSpaceFn& free_space);

}  // namespace installer
