/*
 * Carries out file operations on panel paths with Linux system calls. An operation first turns its
 * panel path into a host path through ResolvePath; later errors are reported against the panel
 * path. Openers take an advisory flock that lives as long as their File, and WriteWholeFile,
 * CopyFile and DeleteFile probe for an exclusive one before they touch a file. Whole-file writes
 * and copies share one route: a temporary file in the destination folder is filled, given its
 * mode, synced and renamed into place.
 */
#include "platform/panel_fs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/panel_path.h"
#include "platform/settings.h"

namespace platform {
namespace fs = std::filesystem;
using panel_path::PathErrno;
using panel_path::PathError;

namespace {
// File operations on a handle name no path; their messages say what failed.
Status NotOpen() {
  return Status(kErrorInvalidParameter, "file not open");
}
}  // namespace

// ---- File ----

File::~File() {
  Close();
}

// The source is left at -1, the value for not open, so its destructor does not close the
// descriptor that moved here.
File::File(File&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the file and leave the object not open.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);  // also drops the share lock
  // Makes a repeated call do nothing, which the destructor relies on after an explicit Close.
  // Closing the same number twice could hit another file that has been given it since.
  fd_ = -1;
}

// Returns after one successful read, so fewer bytes than asked for can come back before the end of
// the file. A caller that needs more has to loop, as ReadWholeFile does.
Result<std::size_t> File::Read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0) return NotOpen();
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return ErrnoStatus(errno, "read");
  }
}

Status File::Write(std::span<const std::uint8_t> data) {
  if (fd_ < 0) return NotOpen();
  std::size_t done = 0;
  // A single call may take only part of the data. If the first of 10 bytes' writes takes 6, the
  // next starts at offset 6 with the remaining 4. After an error the bytes already written stay in
  // the file.
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus(errno, "write");
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Result<std::uint64_t> File::Seek(std::int64_t offset, SeekFrom from) {
  if (fd_ < 0) return NotOpen();
  const int whence = from == SeekFrom::kBegin     ? SEEK_SET
                     : from == SeekFrom::kCurrent ? SEEK_CUR
                                                  : SEEK_END;
  // A position past the end is accepted and the file grows only when something is written there; a
  // position before the start is an error.
  const off_t pos = ::lseek(fd_, offset, whence);
  if (pos < 0) return ErrnoStatus(errno, "seek");
  return static_cast<std::uint64_t>(pos);
}

Result<std::uint64_t> File::Size() const {
  struct stat st;
  if (fd_ < 0) return NotOpen();
  if (::fstat(fd_, &st) != 0) return ErrnoStatus(errno, "size");
  return static_cast<std::uint64_t>(st.st_size);
}

Status File::Resize(std::uint64_t size) {
  if (fd_ < 0) return NotOpen();
  // Bytes added by growing read as zeros. The file position does not move, even when the cut
  // leaves it past the new end.
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return ErrnoStatus(errno, "resize");
  return {};
}

Status File::Sync() {
  if (fd_ < 0) return NotOpen();
  if (::fsync(fd_) != 0) return ErrnoStatus(errno, "sync");
  return {};
}

// ---- helpers ----

namespace {

struct Target {
  fs::path host;
  fs::path base;
  // True when the path names a base folder itself; callers use it to refuse replacing, deleting or
  // moving that folder.
  bool is_base = false;
};

// What an operation expects the path to name.
enum class Naming {
  kAnything,  // a file or a folder
  kFile,      // a file: a path ending in a separator is refused
};

Result<Target> ResolvePath(const fs::path& root, const fs::path& usb, std::string_view p,
                           Naming naming) {
  auto split = panel_path::SplitPanelPath(p, /*allow_wildcards_in_last=*/false);
  if (!split) return split.status();
  auto resolved = panel_path::Resolve(root, usb, split->names, p);
  if (!resolved) return resolved.status();
  // A trailing separator is refused outright where a file is meant. For kAnything it is refused
  // only if the entry exists and is not a folder, so CreateFolder can take a new name that ends in
  // a separator.
  if (split->folder_only && !resolved->is_base) {
    struct stat st;
    if (naming == Naming::kFile ||
        (::stat(resolved->host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))) {
      return PathError(kErrorInvalidName, p, "a file name ends in a separator");
    }
  }
  return Target{resolved->host, resolved->base, resolved->is_base};
}

// The permission bits a copy or a rewrite gets: the source's, less set-id
// and sticky bits (a set-id program from a flash drive must not become a
// root-owned one on the panel disk) and less write rights for group and
// others.
mode_t PlainMode(mode_t source) {
  // For example, 04775 becomes 0775 under the first mask and 0755 under the second.
  return source & 0777 & ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
}
constexpr mode_t kNewFileMode = 0644;

// Flushes a folder so that a rename inside it survives a power cut.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the rename has already taken place, so a folder that cannot be opened does not
  // turn it into a failure.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Creates a fresh temporary file beside `target`; returns its fd and path.
int CreateTempBeside(const fs::path& target, mode_t mode, fs::path& temp_path) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 rng{std::random_device{}()};
  // The process id, shared counter and random number make a clash unlikely, and O_EXCL detects one
  // that still happens. Only a taken name leads to another try; other errors end the loop with
  // errno set.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%d.%u.%08x", static_cast<int>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(rng()));
    // The file must lie in the target's folder because a rename cannot cross file systems.
    // FindFiles skips names with this prefix, so a half-written file is not listed.
    temp_path = target.parent_path() / (std::string(panel_path::kTempPrefix) + suffix);
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// On false, errno still holds the reason, so callers must save it before they close or unlink
// anything.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Puts the synced temporary file in place of `target`. With no_replace the
// rename fails when the target exists, atomically.
Status CommitTemp(const fs::path& temp, const fs::path& target, bool no_replace,
                  std::string_view panel_path) {
  int rc;
  if (no_replace) {
    rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {
      // File systems without RENAME_NOREPLACE: a hard link is just as atomic.
      rc = ::link(temp.c_str(), target.c_str());
      // The file now has both names, so the temporary one is dropped.
      if (rc == 0) ::unlink(temp.c_str());
    }
  } else {
    rc = ::rename(temp.c_str(), target.c_str());
  }
  if (rc != 0) {
    // Saved first because unlink may change errno.
    const int err = errno;
    ::unlink(temp.c_str());
    return PathErrno(err, panel_path);
  }
  SyncFolder(target.parent_path());
  return {};
}

// True when someone holds `host` open for exclusive use through this layer.
bool HeldExclusively(const fs::path& host) {
  // A descriptor opened here owns its own flock, so even a holder in this process is noticed.
  // O_NONBLOCK keeps the open from waiting on a pipe. A file that cannot be opened counts as not
  // held.
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // A shared probe conflicts only with an exclusive lock, so ordinary shared openers do not count.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace

// ---- PanelFs ----

PanelFs::PanelFs(fs::path root, fs::path usb_dir) {
  std::error_code ec;
  // Made absolute once, so a later change of working directory does not move the folders. An empty
  // path stays empty, which for usb_dir means no drive.
  root_ = root.empty() ? root : fs::absolute(root, ec);
  usb_dir_ = usb_dir.empty() ? usb_dir : fs::absolute(usb_dir, ec);
}

Result<fs::path> PanelFs::HostPath(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kAnything);
  if (!t) return t.status();
  return t->host;
}

Result<File> PanelFs::Open(std::string_view panel_path, const OpenOptions& options) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kFile);
  if (!t) return t.status();
  int flags = O_CLOEXEC;
  if (options.read && options.write) {
    flags |= O_RDWR;
  } else if (options.write) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  // No case sets O_TRUNC, since that would empty the file during open, before the share lock is
  // tried.
  switch (options.disposition) {
    case Disposition::kOpenExisting:
      break;
    case Disposition::kOpenAlways:
    case Disposition::kCreateAlways:
      flags |= O_CREAT;
      break;
    case Disposition::kCreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
  }
  if (options.append) flags |= O_APPEND;
  if (options.write_through) flags |= O_DSYNC;
  const int fd = ::open(t->host.c_str(), flags, kNewFileMode);
  if (fd < 0) return PathErrno(errno, panel_path);
  // From here on `file` owns the descriptor, so each early return below closes it and drops its
  // lock.
  File file(fd);
  struct stat st;
  // Linux lets a folder be opened for reading, so it has to be caught after the open.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    return PathError(kErrorAccessDenied, panel_path, "is a folder");
  }
  // LOCK_NB makes a conflict fail at once instead of waiting. The lock binds only programs that
  // use flock themselves.
  if (::flock(fd, (options.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    return PathErrno(errno, panel_path);
  }
  // Truncate only once the share check has passed, so a refused opener never
  // destroys the data of the one that holds the file.
  if (options.disposition == Disposition::kCreateAlways && st.st_size != 0 &&
      ::ftruncate(fd, 0) != 0) {
    return PathErrno(errno, panel_path);
  }
  return file;
}

Result<File> PanelFs::OpenForRead(std::string_view panel_path) const {
  return Open(panel_path, OpenOptions{});
}

Result<File> PanelFs::OpenOrCreate(std::string_view panel_path) const {
  OpenOptions o;
  // `read` keeps its default of true, so the file is opened O_RDWR.
  o.write = true;
  o.disposition = Disposition::kOpenAlways;
  return Open(panel_path, o);
}

Result<std::vector<std::uint8_t>> PanelFs::ReadWholeFile(std::string_view panel_path,
                                                         std::size_t max_bytes) const {
  Result<File> f = OpenForRead(panel_path);
  if (!f) return f.status();
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  // Each read is limited to what is left: with max_bytes 100000, a full first chunk of 65536
  // leaves at most 34464 for the next. A longer file is cut at the limit without an error.
  while (data.size() < max_bytes) {
    const std::size_t want = std::min<std::size_t>(sizeof chunk, max_bytes - data.size());
    auto n = f->Read(std::span(chunk, want));
    if (!n) return PathError(n.code(), panel_path, n.status().message());
    if (*n == 0) break;
    data.insert(data.end(), chunk, chunk + *n);
  }
  return data;
}

// The rename gives the name to a new file, so shared openers do not block it and go on seeing the
// old contents through their handles. An exclusive holder makes the write fail before a temporary
// file is made.
Status PanelFs::WriteWholeFile(std::string_view panel_path,
                               std::span<const std::uint8_t> data) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kFile);
  if (!t) return t.status();
  if (t->is_base) return PathError(kErrorAccessDenied, panel_path, "is a folder");
  mode_t mode = kNewFileMode;
  struct stat st;
  if (::stat(t->host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return PathError(kErrorAccessDenied, panel_path, "is a folder");
    if (HeldExclusively(t->host)) {
      return PathError(kErrorSharingViolation, panel_path, "in use by another opener");
    }
    mode = PlainMode(st.st_mode);
  }
  fs::path temp;
  const int fd = CreateTempBeside(t->host, mode, temp);
  if (fd < 0) return PathErrno(errno, panel_path);
  // fchmod is needed because the umask may have removed bits at creation. The sync must precede
  // the rename, or a power cut could leave the name on a file whose data never reached the disk.
  const bool ok =
      WriteAll(fd, data.data(), data.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    return PathErrno(err, panel_path);
  }
  return CommitTemp(temp, t->host, /*no_replace=*/false, panel_path);
}

Status PanelFs::AppendToFile(std::string_view panel_path,
                             std::span<const std::uint8_t> data) const {
  OpenOptions o;
  o.read = false;
  o.write = true;
  o.disposition = Disposition::kOpenAlways;
  o.append = true;
  // With O_APPEND the system moves to the end as part of each write, and O_DSYNC makes a separate
  // Sync unnecessary.
  o.write_through = true;
  Result<File> f = Open(panel_path, o);
  if (!f) return f.status();
  if (Status written = f->Write(data); !written) {
    return PathError(written.code(), panel_path, written.message());
  }
  return {};
}

bool PanelFs::Exists(std::string_view panel_path) const {
  // Any failure gives false, including a refused path or a missing flash drive, not just an absent
  // file.
  return GetAttributes(panel_path).ok();
}

bool PanelFs::IsFolder(std::string_view panel_path) const {
  auto a = GetAttributes(panel_path);
  return a && a->is_folder;
}

Result<FileAttributes> PanelFs::GetAttributes(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kAnything);
  if (!t) return t.status();
  auto st = panel_path::StatHost(AT_FDCWD, t->host.c_str());
  if (!st) return PathError(st.code(), panel_path, "not found");
  FileAttributes a;
  a.is_folder = st->is_folder;
  a.read_only = !st->writable;
  a.size = st->is_folder ? 0 : st->size;
  a.creation_time = st->creation_time;
  return a;
}

Status PanelFs::DeleteFile(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kFile);
  if (!t) return t.status();
  if (t->is_base) return PathError(kErrorAccessDenied, panel_path, "is a folder");
  if (HeldExclusively(t->host)) {
    return PathError(kErrorSharingViolation, panel_path, "in use by another opener");
  }
  // Shared openers do not prevent this: the name goes at once, while their handles keep the
  // contents until closed.
  if (::unlink(t->host.c_str()) != 0) return PathErrno(errno, panel_path);
  return {};
}

Status PanelFs::CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) const {
  auto src = ResolvePath(root_, usb_dir_, from, Naming::kFile);
  if (!src) return src.status();
  auto dst = ResolvePath(root_, usb_dir_, to, Naming::kFile);
  if (!dst) return dst.status();
  if (dst->is_base) return PathError(kErrorAccessDenied, to, "is a folder");

  const int in = ::open(src->host.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return PathErrno(errno, from);
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return PathError(kErrorAccessDenied, from, "not a file");
  }
  // Held until the data has been copied, so no exclusive opener can come in through this layer
  // meanwhile.
  if (::flock(in, LOCK_SH | LOCK_NB) != 0) {
    const int err = errno;
    ::close(in);
    return PathErrno(err, from);
  }
  struct stat dst_st;
  // These checks refuse early, before any data is copied. With fail_if_exists, CommitTemp checks
  // again atomically, since the destination may appear during the copy.
  if (::stat(dst->host.c_str(), &dst_st) == 0) {
    Status refuse;
    if (fail_if_exists) {
      refuse = PathError(kErrorFileExists, to, "already exists");
    } else if (S_ISDIR(dst_st.st_mode)) {
      refuse = PathError(kErrorAccessDenied, to, "is a folder");
    } else if (dst_st.st_dev == st.st_dev && dst_st.st_ino == st.st_ino) {
      // Device and inode together identify a file, so another spelling or a hard link of the
      // source is caught too.
      refuse = PathError(kErrorSharingViolation, to, "is the file copied");
    } else if (HeldExclusively(dst->host)) {
      refuse = PathError(kErrorSharingViolation, to, "in use by another opener");
    }
    if (!refuse) {
      ::close(in);
      return refuse;
    }
  }

  const mode_t mode = PlainMode(st.st_mode);
  fs::path temp;
  // Owner write is added only while the file is filled: a 0444 source starts as at most 0644 and
  // the fchmod below brings it back to 0444.
  const int out = CreateTempBeside(dst->host, mode | S_IWUSR, temp);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return PathErrno(err, to);
  }
  bool ok = true;
  int err = 0;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !WriteAll(out, buffer, static_cast<std::size_t>(n)))) {
      ok = false;
      err = errno;
      break;
    }
    if (n == 0) break;
  }
  if (ok && (::fchmod(out, mode) != 0 || ::fsync(out) != 0)) {
    ok = false;
    err = errno;
  }
  ::close(out);
  ::close(in);
  if (!ok) {
    ::unlink(temp.c_str());
    return PathErrno(err, to);
  }
  return CommitTemp(temp, dst->host, fail_if_exists, to);
}

Status PanelFs::CreateFolder(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kAnything);
  if (!t) return t.status();
  // Trying first and looking afterwards leaves no gap in which another creator of the same folder
  // could cause a failure. A file of that name remains an error.
  if (::mkdir(t->host.c_str(), 0777) == 0) return {};
  const int err = errno;
  struct stat st;
  if (err == EEXIST && ::stat(t->host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  return PathErrno(err, panel_path);
}

Status PanelFs::RemoveFolder(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kAnything);
  if (!t) return t.status();
  if (t->is_base) return PathError(kErrorAccessDenied, panel_path, "cannot be removed");
  if (::rmdir(t->host.c_str()) != 0) {
    // rmdir may report a folder that is not empty with either code, so both are brought to one.
    return PathErrno(errno == EEXIST ? ENOTEMPTY : errno, panel_path);
  }
  return {};
}

Status PanelFs::RemoveFolderTree(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kAnything);
  if (!t) return t.status();
  if (t->is_base) return PathError(kErrorAccessDenied, panel_path, "cannot be removed");
  struct stat st;
  // lstat does not follow a link, so a host path that is itself a link is refused as not a folder.
  if (::lstat(t->host.c_str(), &st) != 0) return PathErrno(errno, panel_path);
  if (!S_ISDIR(st.st_mode)) return PathError(kErrorAccessDenied, panel_path, "not a folder");
  std::error_code ec;
  fs::remove_all(t->host, ec);  // removes links themselves, never their targets
  // After a failure part-way, entries already removed stay removed.
  if (ec) return PathErrno(ec.value(), panel_path);
  return {};
}

Status PanelFs::Move(std::string_view from, std::string_view to) const {
  auto src = ResolvePath(root_, usb_dir_, from, Naming::kAnything);
  if (!src) return src.status();
  auto dst = ResolvePath(root_, usb_dir_, to, Naming::kAnything);
  if (!dst) return dst.status();
  if (src->is_base) return PathError(kErrorAccessDenied, from, "cannot be moved");
  if (dst->is_base) return PathError(kErrorAccessDenied, to, "already exists");
  // The panel's move never replaces an existing entry.
  if (::renameat2(AT_FDCWD, src->host.c_str(), AT_FDCWD, dst->host.c_str(), RENAME_NOREPLACE) !=
      0) {
    // A rename cannot cross file systems, so a move between the panel disk and a separately
    // mounted flash drive ends here; nothing is copied instead.
    return PathErrno(errno, to);
  }
  return {};
}

Result<std::uint64_t> PanelFs::FreeSpace(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path, Naming::kAnything);
  if (!t) return t.status();
  struct statvfs vfs;
  if (::statvfs(t->host.c_str(), &vfs) != 0) return PathErrno(errno, panel_path);
  // f_bavail leaves out blocks reserved for root and counts in units of f_frsize: 1000 blocks of
  // 4096 bytes give 4096000. Both are widened before multiplying so the product is formed in 64
  // bits.
  return static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
}

PanelFs ProgramFs() {
  // Both folders come from one copy of the settings. A PanelFs that a caller keeps stays with
  // these folders when the settings change.
  const Settings s = CurrentSettings();
  return PanelFs(s.panel_root, s.usb_dir);
}

}  // namespace platform
