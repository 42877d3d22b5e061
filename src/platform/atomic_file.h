// Small files replaced as a whole: a reader, or the next start after a crash
// or power cut, sees either the old content or the new, never a mix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes `content` to a temporary file beside `path`, syncs it, renames it
// over `path` and syncs the folder. On failure `path` is unchanged, the
// temporary file is gone, and errno tells why.
bool ReplaceFileAtomically(const std::string& path, std::string_view content);

// The whole content of `path`, or nothing when it cannot be read (errno
// tells why; ENOENT when it does not exist).
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace platform
