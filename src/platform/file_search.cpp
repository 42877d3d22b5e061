// Wildcard search over a panel folder. The panel's file systems listed
// entries in the order they were made, and callers rely on that ("the last
// file found is the newest"), so the listing is sorted by birth time.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <tuple>

#include "platform/panel_fs.h"
#include "platform/panel_path.h"

namespace platform {
namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // "*.*" is the panel's way of saying "everything", dot or not.
  if (pattern == "*.*") pattern = "*";
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;  // position after the last '*'
  std::size_t star_n = 0;                     // name position that '*' took up to
  while (n < name.size()) {
    if (name[n] == '\\' || name[n] == '/') return false;
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

Result<std::vector<FileInfo>> PanelFs::FindFiles(std::string_view pattern) const {
  auto split = panel_path::SplitPanelPath(pattern, /*allow_wildcards_in_last=*/true);
  if (!split) return split.status();
  std::vector<std::string>& names = split->names;
  if (names.empty()) return panel_path::PathError(kErrorInvalidName, pattern, "no name to match");
  const std::string last = names.back();
  names.pop_back();
  auto folder = panel_path::Resolve(root_, usb_dir_, names, pattern);
  if (!folder) return folder.status();

  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder->host.c_str()), &::closedir);
  if (!dir) {
    // The folder named last is missing, or is a file.
    const int err = errno == ENOENT ? ENOTDIR : errno;
    return panel_path::PathErrno(err, pattern);
  }
  std::vector<FileInfo> found;
  const int dir_fd = ::dirfd(dir.get());
  while (dirent* e = ::readdir(dir.get())) {
    const std::string_view name = e->d_name;
    if (name == "." || name == ".." || name.starts_with(panel_path::kTempPrefix) ||
        HasControlCharacter(name) || !MatchesWildcard(last, name)) {
      continue;
    }
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      // A link that leads out of the panel's folders is not part of it.
      if (!panel_path::StaysInside(folder->base, folder->host / name)) continue;
    }
    auto st = panel_path::StatHost(dir_fd, e->d_name);
    if (!st) continue;  // vanished meanwhile
    found.push_back(FileInfo{std::string(name), st->is_folder ? 0 : st->size, st->creation_time,
                             st->is_folder});
  }
  std::sort(found.begin(), found.end(), [](const FileInfo& a, const FileInfo& b) {
    return std::tie(a.creation_time, a.name) < std::tie(b.creation_time, b.name);
  });
  return found;
}

}  // namespace platform
