// The panel's file system, mapped onto a host directory.
//
// Programs name files the way the panel does: "\Hard Disk\DataLog\x.dat",
// "Languages\EN\EnglishStrings.txt", "USB Storage\CAN_DRYER_P001". Both "\"
// and "/" separate names. A path with or without a leading separator starts
// at the panel root (never at the process's working directory). The flash
// drive folders "\Hard Disk2" and "USB Storage" (first component, any case)
// map to the flash-drive directory, looked up at every access so a real
// mount point can come and go. Names resolve case-insensitively (ASCII), as
// on the panel; a name that does not exist yet keeps the spelling given.
//
// A panel path never reaches outside its root: "..", names holding control
// characters, and symbolic links that lead out of the root (or out of the
// flash-drive directory) are refused with kErrorInvalidName. So is a path
// that ends in a separator ("\Hard Disk\ok.txt\") where a file is meant:
// such a path names a folder or nothing.
//
// Failures come back as a Status or Result (platform/status.h) with the
// panel's error codes: kErrorFileNotFound for a missing file,
// kErrorPathNotFound for a missing folder on the way (or no flash drive),
// kErrorFileExists, kErrorSharingViolation, kErrorAccessDenied,
// kErrorDirNotEmpty, kErrorDiskFull, kErrorInvalidName.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

// How Open finds or makes the file.
enum class Disposition {
  kOpenExisting,  // fails with kErrorFileNotFound when missing
  kOpenAlways,    // open or create; never truncates
  kCreateAlways,  // create, or truncate an existing file
  kCreateNew,     // fails with kErrorFileExists when present
};

struct OpenOptions {
  bool read = true;
  bool write = false;
  // Exclusive use: refused (kErrorSharingViolation) while any other handle
  // (this or another process) has the file open through this layer, and
  // keeps later openers out.
  bool exclusive = false;
  Disposition disposition = Disposition::kOpenExisting;
  // Every write goes to the end of the file.
  bool append = false;
  // Each write reaches the disk before it returns (O_DSYNC).
  bool write_through = false;
};

enum class SeekFrom { kBegin, kCurrent, kEnd };

// An open file; move-only, closed by the destructor.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return IsOpen(); }

  // Reads up to buffer.size() bytes; 0 at the end of the file.
  Result<std::size_t> Read(std::span<std::uint8_t> buffer);
  // Writes all of `data` (a full disk is kErrorDiskFull).
  Status Write(std::span<const std::uint8_t> data);
  // Moves the file position; returns the new position.
  Result<std::uint64_t> Seek(std::int64_t offset, SeekFrom from = SeekFrom::kBegin);
  Result<std::uint64_t> Size() const;
  // Cuts or extends the file to `size` bytes.
  Status Resize(std::uint64_t size);
  // Forces written data to the disk.
  Status Sync();
  void Close();

 private:
  friend class PanelFs;
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// One entry found by a wildcard search.
struct FileInfo {
  std::string name;  // the entry's own name, as stored
  std::uint64_t size = 0;
  // Birth time as a file time (100 ns units since 1601-01-01 UTC); fixed for
  // the file's life, never the modification time.
  std::uint64_t creation_time = 0;
  bool is_folder = false;
};

struct FileAttributes {
  bool is_folder = false;
  bool read_only = false;
  std::uint64_t size = 0;
  std::uint64_t creation_time = 0;
};

class PanelFs {
 public:
  // `root` stands for "\", `usb_dir` for the flash drive (empty: no drive).
  PanelFs(std::filesystem::path root, std::filesystem::path usb_dir);

  const std::filesystem::path& Root() const { return root_; }
  const std::filesystem::path& UsbDir() const { return usb_dir_; }

  // The host path that a panel path names (the file need not exist; every
  // folder before its last name must).
  Result<std::filesystem::path> HostPath(std::string_view panel_path) const;

  Result<File> Open(std::string_view panel_path, const OpenOptions& options) const;
  // Shortcuts: shared read of an existing file; and read-write shared
  // open-or-create without truncating.
  Result<File> OpenForRead(std::string_view panel_path) const;
  Result<File> OpenOrCreate(std::string_view panel_path) const;

  // The whole file, at most `max_bytes` of it.
  Result<std::vector<std::uint8_t>> ReadWholeFile(
      std::string_view panel_path,
      std::size_t max_bytes = std::numeric_limits<std::size_t>::max()) const;
  // Replaces the whole file (created when missing) through a synced temporary
  // file and a rename, so a cut write never leaves a torn file. The file
  // keeps its permission bits, without set-id and sticky bits and without
  // write rights for others (a new file is 0644).
  Status WriteWholeFile(std::string_view panel_path, std::span<const std::uint8_t> data) const;
  // Appends `data` (creating the file) with write-through.
  Status AppendToFile(std::string_view panel_path, std::span<const std::uint8_t> data) const;

  bool Exists(std::string_view panel_path) const;
  bool IsFolder(std::string_view panel_path) const;
  Result<FileAttributes> GetAttributes(std::string_view panel_path) const;

  // Deletes a file (not a folder).
  Status DeleteFile(std::string_view panel_path) const;
  // Copies a file. With fail_if_exists the copy fails (kErrorFileExists) when
  // the destination is present; otherwise an existing destination is
  // replaced. Either way the data goes to a temporary file in the
  // destination folder, is synced and then renamed, so a cut copy never
  // replaces a good file. The copy gets the source's permission bits without
  // set-id and sticky bits and without write rights for group and others: a
  // program copied from a flash drive stays runnable (0755), data stays
  // plain (0644), and nothing copied becomes a set-id program.
  Status CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) const;
  // Creates one folder level; an existing folder is no error.
  Status CreateFolder(std::string_view panel_path) const;
  // Removes an empty folder (kErrorDirNotEmpty otherwise).
  Status RemoveFolder(std::string_view panel_path) const;
  // Removes a folder and everything in it; symbolic links are removed, never
  // followed.
  Status RemoveFolderTree(std::string_view panel_path) const;
  // Renames a file or folder within its file system.
  Status Move(std::string_view from, std::string_view to) const;

  // Bytes free for this user on the file system holding the path.
  Result<std::uint64_t> FreeSpace(std::string_view panel_path) const;

  // Entries matching a pattern such as "\Hard Disk\CAN_DRYER_P???" or
  // "ShortTermDataLog\DATA_LOG_24HR*.DAT". The wildcards stand only in the
  // last name: "?" matches exactly one character, "*" any run (neither a
  // separator); matching ignores ASCII case; "*.*" matches every name. The
  // order is the order the entries were made (creation time, ties by name),
  // so the last entry listed is the newest. No match is an empty list; a
  // missing folder is kErrorPathNotFound.
  Result<std::vector<FileInfo>> FindFiles(std::string_view pattern) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path usb_dir_;
};

// The file system of this program, built from CurrentSettings() at each call
// (cheap), so a settings change applies at once.
PanelFs ProgramFs();

// True when `name` matches the wildcard `pattern` (ASCII case ignored).
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
