// Small files replaced as a whole: a reader, or the next start after a crash
// or power cut, sees either the old content or the new, never a mix.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// Writes `content` to a temporary file beside `path`, syncs it, renames it
// over `path` and syncs the folder. On failure `path` is unchanged and the
// temporary file is gone. `mode` is the new file's permission bits (less
// the umask): 0600 for a secret only the panel's user may read.
Status ReplaceFileAtomically(const std::string& path, std::string_view content,
                             unsigned mode = 0644);

// The whole content of `path` (kErrorFileNotFound when it does not exist).
Result<std::string> ReadWholeFile(const std::string& path);

}  // namespace platform
