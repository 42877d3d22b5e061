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
// flash-drive directory) are refused with FsError::kInvalidPath.
//
// Every failing call records its reason for the calling thread in
// LastFsError(); calls report failure by their return value.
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

namespace platform {

enum class FsError {
  kNone,
  kNotFound,          // file or a folder on the way missing
  kExists,            // destination exists (create-new, fail-if-exists copy)
  kInvalidPath,       // escape attempt, bad name, wildcard in a plain path
  kSharingViolation,  // held exclusively by another opener (or we asked for
                      // exclusive use while others hold it)
  kAccessDenied,      // permissions, or a folder where a file was wanted
  kNotEmpty,          // folder removal of a folder with entries
  kDiskFull,
  kIo,  // anything else the host reports
};

// The reason of the calling thread's last failed file-system call.
FsError LastFsError();
const char* FsErrorName(FsError error);

// How Open finds or makes the file.
enum class Disposition {
  kOpenExisting,  // fails with kNotFound when missing
  kOpenAlways,    // open or create; never truncates
  kCreateAlways,  // create, or truncate an existing file
  kCreateNew,     // fails with kExists when present
};

struct OpenOptions {
  bool read = true;
  bool write = false;
  // Exclusive use: refused while any other handle (this or another process)
  // has the file open through this layer, and keeps later openers out.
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

  // Reads up to buffer.size() bytes; 0 at the end of the file; nullopt on
  // error.
  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer);
  // Writes all of `data`; false on error (a full disk is kDiskFull).
  bool Write(std::span<const std::uint8_t> data);
  // Moves the file position; returns the new position.
  std::optional<std::uint64_t> Seek(std::int64_t offset, SeekFrom from = SeekFrom::kBegin);
  std::optional<std::uint64_t> Size() const;
  // Cuts or extends the file to `size` bytes.
  bool Resize(std::uint64_t size);
  // Forces written data to the disk.
  bool Sync();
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
  // folder before its last name must). nullopt: refused or unresolvable.
  std::optional<std::filesystem::path> HostPath(std::string_view panel_path) const;

  File Open(std::string_view panel_path, const OpenOptions& options) const;
  // Shortcuts: shared read of an existing file; and read-write shared
  // open-or-create without truncating.
  File OpenForRead(std::string_view panel_path) const;
  File OpenOrCreate(std::string_view panel_path) const;

  // The whole file, at most `max_bytes` of it; nullopt when it cannot be read.
  std::optional<std::vector<std::uint8_t>> ReadWholeFile(
      std::string_view panel_path,
      std::size_t max_bytes = std::numeric_limits<std::size_t>::max()) const;
  // Replaces the whole file (created when missing) through a synced temporary
  // file and a rename, so a cut write never leaves a torn file.
  bool WriteWholeFile(std::string_view panel_path, std::span<const std::uint8_t> data) const;
  // Appends `data` (creating the file) with write-through.
  bool AppendToFile(std::string_view panel_path, std::span<const std::uint8_t> data) const;

  bool Exists(std::string_view panel_path) const;
  bool IsFolder(std::string_view panel_path) const;
  std::optional<FileAttributes> GetAttributes(std::string_view panel_path) const;

  // Deletes a file (not a folder).
  bool DeleteFile(std::string_view panel_path) const;
  // Copies a file. With fail_if_exists the copy fails (kExists) when the
  // destination is present; otherwise an existing destination is replaced.
  // Either way the data goes to a temporary file in the destination folder,
  // is synced and then renamed, so a cut copy never replaces a good file.
  // The permission bits come along (a copied program stays runnable).
  bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists) const;
  // Creates one folder level; an existing folder is no error.
  bool CreateFolder(std::string_view panel_path) const;
  // Removes an empty folder (kNotEmpty otherwise).
  bool RemoveFolder(std::string_view panel_path) const;
  // Removes a folder and everything in it; symbolic links are removed, never
  // followed.
  bool RemoveFolderTree(std::string_view panel_path) const;
  // Renames a file or folder within its file system.
  bool Move(std::string_view from, std::string_view to) const;

  // Bytes free for this user on the file system holding the path.
  std::optional<std::uint64_t> FreeSpace(std::string_view panel_path) const;

  // Entries matching a pattern such as "\Hard Disk\CAN_DRYER_P???" or
  // "ShortTermDataLog\DATA_LOG_24HR*.DAT". The wildcards stand only in the
  // last name: "?" matches exactly one character, "*" any run (neither a
  // separator); matching ignores ASCII case; "*.*" matches every name. The
  // order is the order the entries were made (creation time, ties by name),
  // so the last entry listed is the newest. A missing folder gives an empty
  // list (LastFsError() kNotFound).
  std::vector<FileInfo> FindFiles(std::string_view pattern) const;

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
