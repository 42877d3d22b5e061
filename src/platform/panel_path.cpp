/*
 * Turns a panel path into a host path in two steps: SplitPanelPath checks the text and yields
 * names, and Resolve walks those names on disk from the panel root or the flash-drive directory.
 * Resolve matches each name against the stored spellings, then has StaysInside check the finished
 * path with its links followed. StatHost separately reads a host file's facts and converts its
 * birth time to a file time. Nothing is kept between calls, so each answer holds only for the disk
 * as it was then.
 */
#include "platform/panel_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace platform::panel_path {
namespace fs = std::filesystem;

Status PathError(std::uint32_t code, std::string_view panel_path, std::string_view what) {
  return Status(code, std::string(panel_path) + ": " + std::string(what));
}

Status PathErrno(int err, std::string_view panel_path) {
  return ErrnoStatus(err, panel_path);
}

// Folds ASCII letters only, whatever the locale; bytes of UTF-8 sequences pass unchanged.
static char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

Result<PanelNames> SplitPanelPath(std::string_view panel_path, bool allow_wildcards_in_last) {
  auto invalid = [&](std::string_view what) {
    return PathError(kErrorInvalidName, panel_path, what);
  };
  PanelNames out;
  std::vector<std::string>& names = out.names;
  std::size_t start = 0;
  // An end position equal to the size still gets one pass, which yields an empty name and stops
  // the loop. "\a\b" gives "", "a" and "b", and the empty one is dropped.
  while (start <= panel_path.size()) {
    std::size_t end = panel_path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = panel_path.size();
    std::string_view name = panel_path.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") return invalid("\"..\" leads out of the panel's folders");
    for (char c : name) {
      // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below 0x20;
      // the cast lets it through.
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7f) return invalid("control character in a name");
    }
    names.emplace_back(name);
  }
  if (!names.empty() && names.back().starts_with(kTempPrefix)) {
    return invalid("reserved name");
  }
  // Wildcards are patterns, never names: only a search's last name holds them.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool may = allow_wildcards_in_last && i + 1 == names.size();
    if (!may && names[i].find_first_of("*?") != std::string::npos) {
      return invalid("wildcard in a name");
    }
  }
  // Finds the last character that is neither separator nor dot; a separator after it marks a
  // folder. "\a\" and "\a\." qualify, "\a." does not.
  const std::size_t last = panel_path.find_last_not_of("\\/.");
  out.folder_only = !names.empty() && last != std::string_view::npos &&
                    last + 1 < panel_path.size() &&
                    panel_path.find_first_of("\\/", last) != std::string_view::npos;
  return out;
}

namespace {

bool IsFlashDriveName(std::string_view name) {
  return EqualsIgnoreCase(name, "Hard Disk2") || EqualsIgnoreCase(name, "USB Storage");
}

// The stored spelling of `name` in `dir`: the exact name when present, else
// the first case-insensitive match in byte order; nullopt when none.
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& name) {
  struct stat st;
  // lstat also finds a dangling link, so it counts as present here and is left for StaysInside to
  // refuse.
  if (::lstat((dir / name).c_str(), &st) == 0) return name;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), &::closedir);
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d.get())) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == ".." || entry.starts_with(kTempPrefix)) continue;
    // readdir promises no order, so the smallest spelling in bytes is kept: "KICK" wins over
    // "Kick" on every run. The copy is needed because the next readdir may overwrite the entry.
    if (EqualsIgnoreCase(entry, name) && (!best || entry < *best)) best = std::string(entry);
  }
  return best;
}

std::optional<fs::path> RealPath(const fs::path& p) {
  std::unique_ptr<char, void (*)(void*)> real(::realpath(p.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return fs::path(real.get());
}

// Compares whole path components, so "/panel2/x" is not within "/panel", as a plain text prefix
// would claim. Both paths must already be resolved.
bool IsWithin(const fs::path& base, const fs::path& p) {
  auto [b, q] = std::mismatch(base.begin(), base.end(), p.begin(), p.end());
  return b == base.end();
}

}  // namespace

bool StaysInside(const fs::path& base, const fs::path& host) {
  // The base is resolved too, since it may itself be reached through a link.
  const std::optional<fs::path> real_base = RealPath(base);
  if (!real_base) return false;
  struct stat st;
  fs::path probe = host;
  if (::lstat(host.c_str(), &st) != 0) {
    // Not there yet: whatever gets created lands in its parent.
    probe = host.parent_path();
  }
  const std::optional<fs::path> real = RealPath(probe);
  return real && IsWithin(*real_base, *real);
}

Result<Resolved> Resolve(const fs::path& root, const fs::path& usb_dir,
                         const std::vector<std::string>& names, std::string_view panel_path) {
  Resolved out;
  std::size_t first = 0;
  if (!names.empty() && IsFlashDriveName(names[0])) {
    if (usb_dir.empty()) return PathError(kErrorPathNotFound, panel_path, "no flash drive");
    out.base = usb_dir;
    // The drive name stands for usb_dir and is not looked up on disk; the walk starts at the next
    // name.
    first = 1;
  } else {
    out.base = root;
  }
  struct stat st;
  if (::stat(out.base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return PathError(kErrorPathNotFound, panel_path,
                     first == 1 ? "no flash drive" : "the panel root is missing");
  }
  out.host = out.base;
  for (std::size_t i = first; i < names.size(); ++i) {
    std::optional<std::string> stored = FindEntry(out.host, names[i]);
    if (!stored) {
      // Only the last name may be missing, so that a caller can create it.
      if (i + 1 != names.size()) {
        return PathError(kErrorPathNotFound, panel_path, "folder \"" + names[i] + "\" not found");
      }
      stored = names[i];
    }
    out.host /= *stored;
  }
  // True for an empty list and for the drive name alone.
  out.is_base = first == names.size();
  if (!StaysInside(out.base, out.host)) {
    return PathError(kErrorInvalidName, panel_path, "leads out of the panel's folders");
  }
  return out;
}

Result<HostStat> StatHost(int dir_fd, const char* path) {
  struct statx sx;
  if (::statx(dir_fd, path, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    return ErrnoStatus(errno, path);
  }
  statx_timestamp born = sx.stx_btime;
  // The mask tells which fields the file system really filled in.
  if ((sx.stx_mask & STATX_BTIME) == 0) {
    const statx_timestamp& c = sx.stx_ctime;
    const statx_timestamp& m = sx.stx_mtime;
    const bool c_older = c.tv_sec < m.tv_sec || (c.tv_sec == m.tv_sec && c.tv_nsec < m.tv_nsec);
    born = c_older ? c : m;
  }
  // File times count 100 ns units from 1601-01-01; Unix time from 1970.
  constexpr std::int64_t kEpochDifferenceSeconds = 11644473600;
  HostStat out;
  out.is_folder = S_ISDIR(sx.stx_mode);
  // Looks at the owner's write bit alone, not at what this process may do.
  out.writable = (sx.stx_mode & S_IWUSR) != 0;
  out.size = sx.stx_size;
  // Half a second past 1970-01-01 00:00:01 gives 11644473601 * 10,000,000 + 5,000,000 =
  // 116444736015000000.
  const std::int64_t units =
      (born.tv_sec + kEpochDifferenceSeconds) * 10'000'000 + born.tv_nsec / 100;
  // A time before 1601 is negative and would wrap to a huge unsigned value, so it becomes 0.
  out.creation_time = units < 0 ? 0 : static_cast<std::uint64_t>(units);
  return out;
}

}  // namespace platform::panel_path
