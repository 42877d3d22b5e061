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
// Failures return false or nullptr and, when `error` is given, a system
// error code (the kStoreError... values below) that callers show in their
// messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// System error codes that the store's failures carry.
inline constexpr std::uint32_t kStoreErrorFileNotFound = 2;       // no such database
inline constexpr std::uint32_t kStoreErrorPathNotFound = 3;       // the volume's folder is missing
inline constexpr std::uint32_t kStoreErrorAccessDenied = 5;       // no right to the volume file
inline constexpr std::uint32_t kStoreErrorNotEnoughMemory = 8;    // out of memory
inline constexpr std::uint32_t kStoreErrorInvalidParameter = 87;  // a bad name, order or property
inline constexpr std::uint32_t kStoreErrorDiskFull = 112;
inline constexpr std::uint32_t kStoreErrorBusy = 170;           // locked by another user too long
inline constexpr std::uint32_t kStoreErrorAlreadyExists = 183;  // create of an existing database
inline constexpr std::uint32_t kStoreErrorNoMoreItems = 259;    // read past the last record
inline constexpr std::uint32_t kStoreErrorIoDevice = 1117;      // the disk failed
inline constexpr std::uint32_t kStoreErrorFileCorrupt = 1392;   // the volume file is damaged
inline constexpr std::uint32_t kStoreErrorGeneral = 31;         // anything else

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
  // threads mounting a missing volume at once both succeed on one file).
  static std::unique_ptr<RecordVolume> Mount(const std::string& path,
                                             std::uint32_t* error = nullptr);
  // Unmounts. Databases still open keep the volume's connection alive until
  // they are closed.
  ~RecordVolume();
  RecordVolume(const RecordVolume&) = delete;
  RecordVolume& operator=(const RecordVolume&) = delete;

  // Creates an empty database; returns its identity (never 0), or 0 on
  // failure (kStoreErrorAlreadyExists when the name is taken).
  std::uint32_t CreateDatabase(const DatabaseInfo& info, std::uint32_t* error = nullptr);

  // Opens a database by name or identity with one of its sort orders. With
  // `auto_advance` every read moves on to the next record.
  std::unique_ptr<RecordDatabase> Open(std::string_view name, std::size_t sort_order,
                                       bool auto_advance, std::uint32_t* error = nullptr);
  std::unique_ptr<RecordDatabase> Open(std::uint32_t identity, std::size_t sort_order,
                                       bool auto_advance, std::uint32_t* error = nullptr);

  // The description of a database, with its current record count.
  std::optional<DatabaseInfo> ReadInfo(std::uint32_t identity,
                                       std::uint32_t* error = nullptr) const;

  // Deletes every record of the database, keeping the database itself. One
  // transaction: a record written concurrently lands wholly before the clear
  // (and is deleted) or wholly after it (and is kept).
  bool Clear(std::string_view name, std::uint32_t* error = nullptr);

  struct Connection;  // the SQLite connection, shared with open databases

 private:
  explicit RecordVolume(std::shared_ptr<Connection> connection);
  std::shared_ptr<Connection> connection_;
};

class RecordDatabase {
 public:
  ~RecordDatabase();  // closes the handle
  RecordDatabase(const RecordDatabase&) = delete;
  RecordDatabase& operator=(const RecordDatabase&) = delete;

  std::uint32_t identity() const { return identity_; }

  // The description with the current record count.
  std::optional<DatabaseInfo> ReadInfo(std::uint32_t* error = nullptr) const;

  // Moves to the first record of the sort order. The order is taken at this
  // moment: records written later are seen after the next seek. False with
  // kStoreErrorNoMoreItems when the database is empty.
  bool SeekFirst(std::uint32_t* error = nullptr);

  // The current record (seeking to the first one if no seek was made);
  // with auto-advance, moves on. kStoreErrorNoMoreItems past the end.
  std::optional<Record> ReadCurrent(std::uint32_t* error = nullptr);

  // Stores a new record. Properties need distinct identifiers of a known
  // type (else kStoreErrorInvalidParameter).
  bool Write(const Record& record, std::uint32_t* error = nullptr);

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

}  // namespace platform
