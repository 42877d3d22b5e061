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
using panel_path::Fail;
using panel_path::FailErrno;

// ---- File ----

File::~File() {
  Close();
}

File::File(File&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);  // also drops the share lock
  fd_ = -1;
}

std::optional<std::size_t> File::Read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0) return Fail(FsError::kInvalidPath), std::nullopt;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return FailErrno(errno), std::nullopt;
  }
}

bool File::Write(std::span<const std::uint8_t> data) {
  if (fd_ < 0) return Fail(FsError::kInvalidPath);
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailErrno(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::uint64_t> File::Seek(std::int64_t offset, SeekFrom from) {
  if (fd_ < 0) return Fail(FsError::kInvalidPath), std::nullopt;
  const int whence = from == SeekFrom::kBegin     ? SEEK_SET
                     : from == SeekFrom::kCurrent ? SEEK_CUR
                                                  : SEEK_END;
  const off_t pos = ::lseek(fd_, offset, whence);
  if (pos < 0) return FailErrno(errno), std::nullopt;
  return static_cast<std::uint64_t>(pos);
}

std::optional<std::uint64_t> File::Size() const {
  struct stat st;
  if (fd_ < 0) return Fail(FsError::kInvalidPath), std::nullopt;
  if (::fstat(fd_, &st) != 0) return FailErrno(errno), std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool File::Resize(std::uint64_t size) {
  if (fd_ < 0) return Fail(FsError::kInvalidPath);
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return FailErrno(errno);
  return true;
}

bool File::Sync() {
  if (fd_ < 0) return Fail(FsError::kInvalidPath);
  if (::fsync(fd_) != 0) return FailErrno(errno);
  return true;
}

// ---- helpers ----

namespace {

struct Target {
  fs::path host;
  fs::path base;
  bool is_base = false;
};

std::optional<Target> ResolvePath(const fs::path& root, const fs::path& usb, std::string_view p) {
  auto names = panel_path::SplitPanelPath(p, /*allow_wildcards_in_last=*/false);
  if (!names) return std::nullopt;
  auto resolved = panel_path::Resolve(root, usb, *names);
  if (!resolved) return std::nullopt;
  return Target{resolved->host, resolved->base, resolved->is_base};
}

// Flushes a folder so that a rename inside it survives a power cut.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Creates a fresh temporary file beside `target`; returns its fd and path.
int CreateTempBeside(const fs::path& target, mode_t mode, fs::path& temp_path) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%d.%u.%08x", static_cast<int>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(rng()));
    temp_path = target.parent_path() / (std::string(panel_path::kTempPrefix) + suffix);
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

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
bool CommitTemp(const fs::path& temp, const fs::path& target, bool no_replace) {
  int rc;
  if (no_replace) {
    rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {
      // File systems without RENAME_NOREPLACE: a hard link is just as atomic.
      rc = ::link(temp.c_str(), target.c_str());
      if (rc == 0) ::unlink(temp.c_str());
    }
  } else {
    rc = ::rename(temp.c_str(), target.c_str());
  }
  if (rc != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return FailErrno(err);
  }
  SyncFolder(target.parent_path());
  return true;
}

// True when someone holds `host` open for exclusive use through this layer.
bool HeldExclusively(const fs::path& host) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace

// ---- PanelFs ----

PanelFs::PanelFs(fs::path root, fs::path usb_dir) {
  std::error_code ec;
  root_ = root.empty() ? root : fs::absolute(root, ec);
  usb_dir_ = usb_dir.empty() ? usb_dir : fs::absolute(usb_dir, ec);
}

std::optional<fs::path> PanelFs::HostPath(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return std::nullopt;
  return t->host;
}

File PanelFs::Open(std::string_view panel_path, const OpenOptions& options) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return File();
  int flags = O_CLOEXEC;
  if (options.read && options.write) {
    flags |= O_RDWR;
  } else if (options.write) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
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
  const int fd = ::open(t->host.c_str(), flags, 0666);
  if (fd < 0) {
    FailErrno(errno);
    return File();
  }
  File file(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    Fail(FsError::kAccessDenied);
    return File();
  }
  if (::flock(fd, (options.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    FailErrno(errno);
    return File();
  }
  // Truncate only once the share check has passed, so a refused opener never
  // destroys the data of the one that holds the file.
  if (options.disposition == Disposition::kCreateAlways && st.st_size != 0 &&
      ::ftruncate(fd, 0) != 0) {
    FailErrno(errno);
    return File();
  }
  return file;
}

File PanelFs::OpenForRead(std::string_view panel_path) const {
  return Open(panel_path, OpenOptions{});
}

File PanelFs::OpenOrCreate(std::string_view panel_path) const {
  OpenOptions o;
  o.write = true;
  o.disposition = Disposition::kOpenAlways;
  return Open(panel_path, o);
}

std::optional<std::vector<std::uint8_t>> PanelFs::ReadWholeFile(std::string_view panel_path,
                                                                std::size_t max_bytes) const {
  File f = OpenForRead(panel_path);
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  while (data.size() < max_bytes) {
    const std::size_t want = std::min<std::size_t>(sizeof chunk, max_bytes - data.size());
    auto n = f.Read(std::span(chunk, want));
    if (!n) return std::nullopt;
    if (*n == 0) break;
    data.insert(data.end(), chunk, chunk + *n);
  }
  return data;
}

bool PanelFs::WriteWholeFile(std::string_view panel_path,
                             std::span<const std::uint8_t> data) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return false;
  if (t->is_base) return Fail(FsError::kAccessDenied);
  mode_t mode = 0666;
  struct stat st;
  if (::stat(t->host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(FsError::kAccessDenied);
    if (HeldExclusively(t->host)) return Fail(FsError::kSharingViolation);
    mode = st.st_mode & 07777;
  }
  fs::path temp;
  const int fd = CreateTempBeside(t->host, mode, temp);
  if (fd < 0) return FailErrno(errno);
  const bool ok =
      WriteAll(fd, data.data(), data.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    return FailErrno(err);
  }
  return CommitTemp(temp, t->host, /*no_replace=*/false);
}

bool PanelFs::AppendToFile(std::string_view panel_path, std::span<const std::uint8_t> data) const {
  OpenOptions o;
  o.read = false;
  o.write = true;
  o.disposition = Disposition::kOpenAlways;
  o.append = true;
  o.write_through = true;
  File f = Open(panel_path, o);
  return f && f.Write(data);
}

bool PanelFs::Exists(std::string_view panel_path) const {
  return GetAttributes(panel_path).has_value();
}

bool PanelFs::IsFolder(std::string_view panel_path) const {
  auto a = GetAttributes(panel_path);
  return a && a->is_folder;
}

std::optional<FileAttributes> PanelFs::GetAttributes(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return std::nullopt;
  auto st = panel_path::StatHost(AT_FDCWD, t->host.c_str());
  if (!st) return std::nullopt;
  FileAttributes a;
  a.is_folder = st->is_folder;
  a.read_only = !st->writable;
  a.size = st->is_folder ? 0 : st->size;
  a.creation_time = st->creation_time;
  return a;
}

bool PanelFs::DeleteFile(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return false;
  if (t->is_base) return Fail(FsError::kAccessDenied);
  if (HeldExclusively(t->host)) return Fail(FsError::kSharingViolation);
  if (::unlink(t->host.c_str()) != 0) return FailErrno(errno);
  return true;
}

bool PanelFs::CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) const {
  auto src = ResolvePath(root_, usb_dir_, from);
  if (!src) return false;
  auto dst = ResolvePath(root_, usb_dir_, to);
  if (!dst) return false;
  if (dst->is_base) return Fail(FsError::kAccessDenied);

  const int in = ::open(src->host.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailErrno(errno);
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return Fail(FsError::kAccessDenied);
  }
  if (::flock(in, LOCK_SH | LOCK_NB) != 0) {
    const int err = errno;
    ::close(in);
    return FailErrno(err);
  }
  struct stat dst_st;
  if (::stat(dst->host.c_str(), &dst_st) == 0) {
    FsError refuse = FsError::kNone;
    if (fail_if_exists) {
      refuse = FsError::kExists;
    } else if (S_ISDIR(dst_st.st_mode)) {
      refuse = FsError::kAccessDenied;
    } else if (dst_st.st_dev == st.st_dev && dst_st.st_ino == st.st_ino) {
      refuse = FsError::kSharingViolation;  // a file copied onto itself
    } else if (HeldExclusively(dst->host)) {
      refuse = FsError::kSharingViolation;
    }
    if (refuse != FsError::kNone) {
      ::close(in);
      return Fail(refuse);
    }
  }

  const mode_t mode = st.st_mode & 07777;
  fs::path temp;
  const int out = CreateTempBeside(dst->host, mode | S_IWUSR, temp);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return FailErrno(err);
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
    return FailErrno(err);
  }
  return CommitTemp(temp, dst->host, fail_if_exists);
}

bool PanelFs::CreateFolder(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return false;
  if (::mkdir(t->host.c_str(), 0777) == 0) return true;
  const int err = errno;
  struct stat st;
  if (err == EEXIST && ::stat(t->host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  return FailErrno(err);
}

bool PanelFs::RemoveFolder(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return false;
  if (t->is_base) return Fail(FsError::kAccessDenied);
  if (::rmdir(t->host.c_str()) != 0) {
    return FailErrno(errno == EEXIST ? ENOTEMPTY : errno);
  }
  return true;
}

bool PanelFs::RemoveFolderTree(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return false;
  if (t->is_base) return Fail(FsError::kAccessDenied);
  struct stat st;
  if (::lstat(t->host.c_str(), &st) != 0) return FailErrno(errno);
  if (!S_ISDIR(st.st_mode)) return Fail(FsError::kAccessDenied);
  std::error_code ec;
  fs::remove_all(t->host, ec);  // removes links themselves, never their targets
  if (ec) return FailErrno(ec.value());
  return true;
}

bool PanelFs::Move(std::string_view from, std::string_view to) const {
  auto src = ResolvePath(root_, usb_dir_, from);
  if (!src) return false;
  auto dst = ResolvePath(root_, usb_dir_, to);
  if (!dst) return false;
  if (src->is_base || dst->is_base) return Fail(FsError::kAccessDenied);
  // The panel's move never replaces an existing entry.
  if (::renameat2(AT_FDCWD, src->host.c_str(), AT_FDCWD, dst->host.c_str(), RENAME_NOREPLACE) !=
      0) {
    return FailErrno(errno);
  }
  return true;
}

std::optional<std::uint64_t> PanelFs::FreeSpace(std::string_view panel_path) const {
  auto t = ResolvePath(root_, usb_dir_, panel_path);
  if (!t) return std::nullopt;
  struct statvfs vfs;
  if (::statvfs(t->host.c_str(), &vfs) != 0) return FailErrno(errno), std::nullopt;
  return static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
}

PanelFs ProgramFs() {
  const Settings s = CurrentSettings();
  return PanelFs(s.panel_root, s.usb_dir);
}

}  // namespace platform
