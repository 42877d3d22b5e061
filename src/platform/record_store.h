// A small object store: a volume file holding named databases of records,
// each record a set of typed properties, read back in one of the database's
// sort orders. Built on SQLite.
//
// Threading: a RecordVolume is one SQLite connection. Use a volume, and the
// databases opened from it, on one thread at a time; a thread that needs the
// store mounts its own volume (mounting is cheap). Any number of volumes on
// the same file, in one process or several, may be used at once: a record
// written through one is stored while another has the database open for
// reading, and readers never block the writer (write-ahead log, busy
// time-out).
//
// Durability: every write and clear is one transaction, synced to disk
// before it returns, so a restart or a power cut keeps each record whole or
// not at all.
//
// Failures come back as a Status or Result (platform/status.h) with these
// codes: kErrorFileNotFound (no such database), kErrorPathNotFound (the
// volume's folder is missing), kErrorAccessDenied (no right to the volume
// file), kErrorNotEnoughMemory, kErrorInvalidParameter (a bad name, order or
// property), kErrorDiskFull, kErrorBusy (locked by another user too long),
// kErrorAlreadyExists (create of an existing database), kErrorNoMoreItems
// (read past the last record), kErrorIoDevice (the disk failed),
// kErrorFileCorrupt (the volume file is damaged, or is not a volume), and
// kErrorGeneral for anything else.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

// Property types, as the low 16 bits of a property identifier.
enum class PropType : std::uint16_t { kText = 31, kFileTime = 64 };

// A property identifier: the caller's id in the upper 16 bits, the type in
// the lower 16 bits (id 1 of type text is 0x1001F).
constexpr std::uint32_t MakePropId(std::uint16_t id, PropType type) {
  return (static_cast<std::uint32_t>(id) << 16) | static_cast<std::uint16_t>(type);
}
constexpr PropType TypeOfPropId(std::uint32_t prop_id) {
  return static_cast<PropType>(prop_id & 0xFFFF);
}

struct Property {
  std::uint32_t prop_id = 0;
  std::string text;             // kText: UTF-8, compared byte by byte
  std::uint64_t file_time = 0;  // kFileTime: 100 ns units since 1601

  static Property Text(std::uint16_t id, std::string value) {
    return {MakePropId(id, PropType::kText), std::move(value), 0};
  }
  static Property FileTime(std::uint16_t id, std::uint64_t value) {
    return {MakePropId(id, PropType::kFileTime), {}, value};
  }
  friend bool operator==(const Property&, const Property&) = default;
};

// A record's properties, in the order they were written.
using Record = std::vector<Property>;

// The property with `prop_id`, or nullptr.
const Property* FindProperty(const Record& record, std::uint32_t prop_id);

// Keys of one sort order, all ascending. Text compares case-sensitively,
// byte by byte; a missing property sorts first; records equal on every key
// keep the order they were written in.
struct SortOrder {
  std::vector<std::uint32_t> keys;  // 1 to kMaxSortKeys property identifiers
  friend bool operator==(const SortOrder&, const SortOrder&) = default;
};

struct DatabaseInfo {
  std::string name;  // 1 to kMaxDatabaseName bytes
  std::uint32_t type = 0;
  std::vector<SortOrder> sort_orders;  // 1 to kMaxSortOrders
  std::uint32_t record_count = 0;      // filled in when read; ignored on create
};

inline constexpr std::size_t kMaxDatabaseName = 32;
inline constexpr std::size_t kMaxSortOrders = 3;
inline constexpr std::size_t kMaxSortKeys = 3;

class RecordDatabase;

class RecordVolume {
 public:
  // Mounts the volume file at `path`, creating it when it is missing (two
  // threads mounting a missing volume at once both succeed on one file). A
  // file that is not a volume of this store, or whose header is damaged, is
  // kErrorFileCorrupt.
  static Result<std::unique_ptr<RecordVolume>> Mount(const std::string& path);
  // Unmounts. Databases still open keep the volume's connection alive until
  // they are closed.
  ~RecordVolume();
  RecordVolume(const RecordVolume&) = delete;
  RecordVolume& operator=(const RecordVolume&) = delete;

  // Creates an empty database; returns its identity (never 0);
  // kErrorAlreadyExists when the name is taken.
  Result<std::uint32_t> CreateDatabase(const DatabaseInfo& info);

  // Opens a database by name or identity with one of its sort orders. With
  // `auto_advance` every read moves on to the next record.
  Result<std::unique_ptr<RecordDatabase>> Open(std::string_view name, std::size_t sort_order,
                                               bool auto_advance);
  Result<std::unique_ptr<RecordDatabase>> Open(std::uint32_t identity, std::size_t sort_order,
                                               bool auto_advance);

  // The description of a database, with its current record count.
  Result<DatabaseInfo> ReadInfo(std::uint32_t identity) const;

  // Deletes every record of the database, keeping the database itself. One
  // transaction: a record written concurrently lands wholly before the clear
  // (and is deleted) or wholly after it (and is kept). The space the records
  // took is then given back to the disk, when no other user holds it up.
  Status Clear(std::string_view name);

  // Reads the whole volume through: kErrorFileCorrupt when any part of it is
  // damaged (a cut or overwritten file can mount and fail only later).
  Status Check() const;

  struct Connection;  // the SQLite connection, shared with open databases

 private:
  explicit RecordVolume(std::shared_ptr<Connection> connection);
  Result<std::unique_ptr<RecordDatabase>> OpenOrder(std::uint32_t identity,
                                                    const std::vector<SortOrder>& orders,
                                                    std::size_t sort_order, bool auto_advance);
  std::shared_ptr<Connection> connection_;
};

class RecordDatabase {
 public:
  ~RecordDatabase();  // closes the handle
  RecordDatabase(const RecordDatabase&) = delete;
  RecordDatabase& operator=(const RecordDatabase&) = delete;

  std::uint32_t identity() const { return identity_; }

  // The description with the current record count.
  Result<DatabaseInfo> ReadInfo() const;

  // Moves to the first record of the sort order. The order is taken at this
  // moment: records written later are seen after the next seek.
  // kErrorNoMoreItems when the database is empty.
  Status SeekFirst();

  // The current record (seeking to the first one if no seek was made);
  // with auto-advance, moves on. kErrorNoMoreItems past the end.
  Result<Record> ReadCurrent();

  // Stores a new record. Properties need distinct identifiers of a known
  // type (else kErrorInvalidParameter).
  Status Write(const Record& record);

 private:
  friend class RecordVolume;
  RecordDatabase(std::shared_ptr<RecordVolume::Connection> connection, std::uint32_t identity,
                 SortOrder order, bool auto_advance);

  std::shared_ptr<RecordVolume::Connection> connection_;
  std::uint32_t identity_;
  SortOrder order_;
  bool auto_advance_;
  bool positioned_ = false;
  std::vector<std::int64_t> sequence_;  // record keys in sort order, taken at the seek
  std::size_t position_ = 0;
};

// One database in its own volume file, used the way a program uses its
// store: mounted for each use and unmounted after, from any thread. It adds
// what every user of such a store needs around the calls above: a failure to
// mount is logged once rather than at every record, and clearing mends a
// damaged volume instead of leaving it unusable for good.
class RecordStore {
 public:
  // Receives one line per event worth a log (default: standard error).
  using Log = std::function<void(const std::string& line)>;

  RecordStore(std::string volume_path, DatabaseInfo info, Log log = {});

  const std::string& path() const { return path_; }

  // Mounts the volume. A failure is logged once; the next failures are not
  // logged again until a mount has succeeded.
  Result<std::unique_ptr<RecordVolume>> Mount();

  // Mounts and opens the database with `sort_order`, creating it when it is
  // missing. The volume is unmounted when the database is closed.
  Result<std::unique_ptr<RecordDatabase>> Open(std::size_t sort_order, bool auto_advance);

  // Writes one record in sort order 0.
  Status Append(const Record& record);

  // Deletes every record and gives the space back. When the volume is
  // damaged (mounting, clearing or checking it says kErrorFileCorrupt), the
  // volume file and its journal files are deleted and an empty volume with
  // the database is made in their place, so recording works again.
  Status Clear();

 private:
  Status Replace();
  void LogLine(const std::string& line) const;

  std::string path_;
  DatabaseInfo info_;
  Log log_;
  std::atomic<bool> mount_failure_logged_{false};
};

}  // namespace platform
