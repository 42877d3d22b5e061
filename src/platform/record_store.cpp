#include "platform/record_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <set>
#include <thread>

namespace platform {

// One SQLite connection. Statements are prepared per call: the store is
// used a few times a minute at most, and this keeps no state between calls
// that a failed call could leave behind.
struct RecordVolume::Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

namespace {

using Connection = RecordVolume::Connection;

// Long enough to outlast another user's transaction (each is one record or
// one clear), short enough not to hang the link thread on a stuck lock.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kSetUpRetryMs = 10;
constexpr int kSchemaVersion = 1;

// Layout: one row per database, one per record, one per property. The
// record's sequence number gives the writing order, which breaks ties in
// every sort order; AUTOINCREMENT keeps numbers of cleared records from
// being reused, so that order holds across a clear too. Property values
// have no declared type, so text stays text (compared with memcmp, the
// default BINARY collation) and file times stay integers.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS databases("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL UNIQUE,"
    "  type INTEGER NOT NULL,"
    "  sort_orders TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS records("
    "  seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  db INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS records_by_db ON records(db, seq);"
    "CREATE TABLE IF NOT EXISTS properties("
    "  record INTEGER NOT NULL,"
    "  prop_id INTEGER NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  value,"
    "  PRIMARY KEY(record, prop_id)) WITHOUT ROWID;";

std::uint32_t CodeOf(int rc, sqlite3* db) {
  const int sys = db ? sqlite3_system_errno(db) : 0;
  switch (rc & 0xFF) {
    case SQLITE_NOMEM:
      return kErrorNotEnoughMemory;
    case SQLITE_FULL:
      return kErrorDiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kErrorBusy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return kErrorFileCorrupt;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return kErrorAccessDenied;
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
      return kErrorInvalidParameter;
    case SQLITE_CANTOPEN:
      if (sys == ENOENT || sys == ENOTDIR) return kErrorPathNotFound;
      if (sys == EACCES || sys == EPERM || sys == EROFS) return kErrorAccessDenied;
      if (sys == ENOSPC) return kErrorDiskFull;
      return kErrorGeneral;
    case SQLITE_IOERR:
      if (rc == SQLITE_IOERR_NOMEM) return kErrorNotEnoughMemory;
      if (sys == ENOSPC) return kErrorDiskFull;
      return kErrorIoDevice;
    default:
      return kErrorGeneral;
  }
}

// The failure for an SQLite result code.
Status StoreError(int rc, sqlite3* db) {
  return Status(CodeOf(rc, db), std::string("record store: ") + sqlite3_errstr(rc));
}

Status Refused(std::uint32_t code, std::string_view what) {
  return Status(code, "record store: " + std::string(what));
}

// A prepared statement with its parameters bound by position (1-based):
// values never become part of the SQL text.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value) {
    if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    if (rc_ == SQLITE_OK) {
      rc_ = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
    }
    return *this;
  }

  // True while a row is there; false at the end or on an error (see rc()).
  bool Step() {
    if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) return false;
    rc_ = sqlite3_step(stmt_);
    if (rc_ == SQLITE_DONE) {
      rc_ = SQLITE_OK;
      return false;
    }
    return rc_ == SQLITE_ROW;
  }
  bool Run() {
    Step();
    return rc_ == SQLITE_OK || rc_ == SQLITE_ROW;
  }

  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }
  bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW; }
  int rc() const { return rc_; }
  Status Error() const { return StoreError(rc_, db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A transaction that rolls back unless committed. IMMEDIATE takes the write
// lock at the start, so the busy time-out applies there and two writers
// never deadlock upgrading read locks.
class Transaction {
 public:
  Transaction(sqlite3* db, bool write) : db_(db) {
    rc_ = Exec(db, write ? "BEGIN IMMEDIATE" : "BEGIN");
    open_ = rc_ == SQLITE_OK;
  }
  ~Transaction() {
    if (open_) Exec(db_, "ROLLBACK");
  }
  bool Commit() {
    rc_ = Exec(db_, "COMMIT");
    if (rc_ == SQLITE_OK) open_ = false;
    return rc_ == SQLITE_OK;
  }
  bool ok() const { return open_; }
  Status Error() const { return StoreError(rc_, db_); }

 private:
  sqlite3* db_;
  int rc_;
  bool open_;
};

bool KnownType(std::uint32_t prop_id) {
  const PropType t = TypeOfPropId(prop_id);
  return t == PropType::kText || t == PropType::kFileTime;
}

bool ValidName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxDatabaseName &&
         name.find('\0') == std::string_view::npos;
}

bool ValidOrders(const std::vector<SortOrder>& orders) {
  if (orders.empty() || orders.size() > kMaxSortOrders) return false;
  for (const SortOrder& o : orders) {
    if (o.keys.empty() || o.keys.size() > kMaxSortKeys) return false;
    for (const std::uint32_t key : o.keys) {
      if (!KnownType(key)) return false;
    }
  }
  return true;
}

// Sort orders as "key,key;key,key,key" in decimal.
std::string EncodeOrders(const std::vector<SortOrder>& orders) {
  std::string s;
  for (const SortOrder& o : orders) {
    if (!s.empty()) s += ';';
    for (std::size_t i = 0; i < o.keys.size(); ++i) {
      if (i) s += ',';
      s += std::to_string(o.keys[i]);
    }
  }
  return s;
}

std::optional<std::vector<SortOrder>> DecodeOrders(std::string_view s) {
  std::vector<SortOrder> orders(1);
  const char* p = s.data();
  const char* end = s.data() + s.size();
  while (p < end) {
    std::uint32_t key = 0;
    const auto [next, ec] = std::from_chars(p, end, key);
    if (ec != std::errc()) return std::nullopt;
    orders.back().keys.push_back(key);
    p = next;
    if (p == end) break;
    if (*p == ';')
      orders.emplace_back();
    else if (*p != ',')
      return std::nullopt;
    ++p;
  }
  if (!ValidOrders(orders)) return std::nullopt;
  return orders;
}

// The number of this store's own tables in the volume.
Result<std::int64_t> OwnTables(sqlite3* db, bool any) {
  Statement q(db, any ? "SELECT count(*) FROM sqlite_master"
                      : "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                        "name IN ('databases', 'records', 'properties')");
  if (!q.Step()) return q.Error();
  return q.Int(0);
}

// Mounting runs on whichever thread comes first; two mounts of a missing
// volume at once meet in the write transaction that creates the tables.
Status SetUp(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The write-ahead log lets readers go on while a record is written. FULL
  // syncs the log at every commit: a shutdown record is often followed by a
  // power cut, and it must be there after it.
  {
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal.Step()) return wal.ok() ? Refused(kErrorGeneral, "no journal mode") : wal.Error();
    if (wal.Text(0) != "wal") return Refused(kErrorAccessDenied, "cannot keep a journal");
  }
  int rc = Exec(db, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return StoreError(rc, db);

  Transaction tx(db, true);
  if (!tx.ok()) return tx.Error();
  Statement version(db, "PRAGMA user_version");
  if (!version.Step()) return version.Error();
  const std::int64_t v = version.Int(0);
  // Another program's database, or one of ours that lost its tables, is no
  // volume of this store: treated as damaged, never changed.
  const char* foreign = "the file is not a record volume";
  if (v > kSchemaVersion) return Refused(kErrorFileCorrupt, foreign);
  if (v < kSchemaVersion) {
    const auto tables = OwnTables(db, /*any=*/true);
    if (!tables) return tables.status();
    if (*tables != 0) return Refused(kErrorFileCorrupt, foreign);
    rc = Exec(db, kSchema);
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA user_version=1");
    if (rc != SQLITE_OK) return StoreError(rc, db);
  } else {
    const auto tables = OwnTables(db, /*any=*/false);
    if (!tables) return tables.status();
    if (*tables != 3) return Refused(kErrorFileCorrupt, foreign);
  }
  if (!tx.Commit()) return tx.Error();
  return {};
}

struct DatabaseRow {
  std::uint32_t id = 0;
  DatabaseInfo info;
};

// Looks a database up by name (when `by_name`) or identity.
Result<DatabaseRow> FindDatabase(sqlite3* db, bool by_name, std::string_view name,
                                 std::uint32_t identity) {
  Statement q(db, by_name ? "SELECT id, name, type, sort_orders FROM databases WHERE name = ?1"
                          : "SELECT id, name, type, sort_orders FROM databases WHERE id = ?1");
  if (by_name) {
    q.Bind(1, name);
  } else {
    q.Bind(1, static_cast<std::int64_t>(identity));
  }
  if (!q.Step()) return q.ok() ? Refused(kErrorFileNotFound, "no such database") : q.Error();
  DatabaseRow row;
  row.id = static_cast<std::uint32_t>(q.Int(0));
  row.info.name = q.Text(1);
  row.info.type = static_cast<std::uint32_t>(q.Int(2));
  auto orders = DecodeOrders(q.Text(3));
  if (!orders) return Refused(kErrorFileCorrupt, "damaged sort orders");
  row.info.sort_orders = std::move(*orders);
  return row;
}

Result<DatabaseInfo> ReadInfoOf(sqlite3* db, std::uint32_t identity) {
  // One read transaction, so the count belongs to the description read.
  Transaction tx(db, false);
  if (!tx.ok()) return tx.Error();
  auto row = FindDatabase(db, false, {}, identity);
  if (!row) return row.status();
  Statement count(db, "SELECT count(*) FROM records WHERE db = ?1");
  count.Bind(1, identity);
  if (!count.Step()) return count.Error();
  row->info.record_count = static_cast<std::uint32_t>(count.Int(0));
  return std::move(row->info);
}

}  // namespace

const Property* FindProperty(const Record& record, std::uint32_t prop_id) {
  for (const Property& p : record) {
    if (p.prop_id == prop_id) return &p;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------

RecordVolume::RecordVolume(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

RecordVolume::~RecordVolume() = default;

Result<std::unique_ptr<RecordVolume>> RecordVolume::Mount(const std::string& path) {
  auto connection = std::make_shared<Connection>();
  const int rc = sqlite3_open_v2(
      path.c_str(), &connection->db,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
      nullptr);
  if (rc != SQLITE_OK) {
    if (!connection->db) return Refused(kErrorNotEnoughMemory, "out of memory");
    return StoreError(rc, connection->db);
  }
  // SQLite answers "busy" at once, without its busy handler, while another
  // connection is turning a brand-new file into a write-ahead-log database.
  // That happens only when two threads mount a missing volume together, so a
  // short back-off settles it.
  for (int attempt = 0;; ++attempt) {
    Status set_up = SetUp(connection->db);
    if (set_up) break;
    if (set_up.code() != kErrorBusy || attempt * kSetUpRetryMs >= kBusyTimeoutMs) {
      return Status(set_up.code(), path + ": " + set_up.message());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kSetUpRetryMs));
  }
  return std::unique_ptr<RecordVolume>(new RecordVolume(std::move(connection)));
}

Result<std::uint32_t> RecordVolume::CreateDatabase(const DatabaseInfo& info) {
  if (!ValidName(info.name) || !ValidOrders(info.sort_orders)) {
    return Refused(kErrorInvalidParameter, "bad database description");
  }
  sqlite3* db = connection_->db;
  Statement insert(db, "INSERT INTO databases(name, type, sort_orders) VALUES(?1, ?2, ?3)");
  insert.Bind(1, info.name).Bind(2, info.type).Bind(3, EncodeOrders(info.sort_orders));
  if (!insert.Run()) {
    if (insert.rc() == SQLITE_CONSTRAINT_UNIQUE) {
      return Refused(kErrorAlreadyExists, "database " + info.name + " exists");
    }
    return insert.Error();
  }
  return static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db));
}

Result<std::unique_ptr<RecordDatabase>> RecordVolume::Open(std::string_view name,
                                                           std::size_t sort_order,
                                                           bool auto_advance) {
  if (!ValidName(name)) return Refused(kErrorInvalidParameter, "bad database name");
  auto row = FindDatabase(connection_->db, true, name, 0);
  if (!row) return row.status();
  return OpenOrder(row->id, row->info.sort_orders, sort_order, auto_advance);
}

Result<std::unique_ptr<RecordDatabase>> RecordVolume::Open(std::uint32_t identity,
                                                           std::size_t sort_order,
                                                           bool auto_advance) {
  auto row = FindDatabase(connection_->db, false, {}, identity);
  if (!row) return row.status();
  return OpenOrder(row->id, row->info.sort_orders, sort_order, auto_advance);
}

Result<std::unique_ptr<RecordDatabase>> RecordVolume::OpenOrder(
    std::uint32_t identity, const std::vector<SortOrder>& orders, std::size_t sort_order,
    bool auto_advance) {
  if (sort_order >= orders.size()) return Refused(kErrorInvalidParameter, "no such sort order");
  return std::unique_ptr<RecordDatabase>(
      new RecordDatabase(connection_, identity, orders[sort_order], auto_advance));
}

Result<DatabaseInfo> RecordVolume::ReadInfo(std::uint32_t identity) const {
  return ReadInfoOf(connection_->db, identity);
}

Status RecordVolume::Clear(std::string_view name) {
  if (!ValidName(name)) return Refused(kErrorInvalidParameter, "bad database name");
  sqlite3* db = connection_->db;
  {
    Transaction tx(db, true);
    if (!tx.ok()) return tx.Error();
    auto row = FindDatabase(db, true, name, 0);
    if (!row) return row.status();
    Statement props(
        db, "DELETE FROM properties WHERE record IN (SELECT seq FROM records WHERE db = ?1)");
    if (!props.Bind(1, row->id).Run()) return props.Error();
    Statement records(db, "DELETE FROM records WHERE db = ?1");
    if (!records.Bind(1, row->id).Run()) return records.Error();
    if (!tx.Commit()) return tx.Error();
  }
  // The records are gone; giving their pages back to the disk is a favour.
  // A reader in the middle of a listing holds it up, and then the next
  // clear does it.
  if (Exec(db, "VACUUM") == SQLITE_OK) Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  return {};
}

Status RecordVolume::Check() const {
  Statement check(connection_->db, "PRAGMA quick_check");
  if (!check.Step()) return check.ok() ? Refused(kErrorGeneral, "no check result") : check.Error();
  if (check.Text(0) != "ok") return Refused(kErrorFileCorrupt, check.Text(0));
  return {};
}

// ---------------------------------------------------------------------------

RecordDatabase::RecordDatabase(std::shared_ptr<RecordVolume::Connection> connection,
                               std::uint32_t identity, SortOrder order, bool auto_advance)
    : connection_(std::move(connection)),
      identity_(identity),
      order_(std::move(order)),
      auto_advance_(auto_advance) {}

RecordDatabase::~RecordDatabase() = default;

Result<DatabaseInfo> RecordDatabase::ReadInfo() const {
  return ReadInfoOf(connection_->db, identity_);
}

Status RecordDatabase::SeekFirst() {
  // The SQL names only placeholders; the keys come from the stored sort
  // order and are bound like every other value.
  std::string sql = "SELECT r.seq FROM records r";
  std::string order_by;
  for (std::size_t i = 0; i < order_.keys.size(); ++i) {
    const std::string k = "k" + std::to_string(i);
    sql += " LEFT JOIN properties " + k + " ON " + k + ".record = r.seq AND " + k + ".prop_id = ?" +
           std::to_string(i + 2);
    order_by += k + ".value, ";
  }
  sql += " WHERE r.db = ?1 ORDER BY " + order_by + "r.seq";
  Statement q(connection_->db, sql);
  q.Bind(1, identity_);
  for (std::size_t i = 0; i < order_.keys.size(); ++i) {
    q.Bind(static_cast<int>(i + 2), order_.keys[i]);
  }
  std::vector<std::int64_t> sequence;
  while (q.Step()) sequence.push_back(q.Int(0));
  if (!q.ok()) return q.Error();
  sequence_ = std::move(sequence);
  position_ = 0;
  positioned_ = true;
  if (sequence_.empty()) return Refused(kErrorNoMoreItems, "no records");
  return {};
}

Result<Record> RecordDatabase::ReadCurrent() {
  if (!positioned_) {
    if (Status sought = SeekFirst(); !sought) return sought;
  }
  sqlite3* db = connection_->db;
  while (position_ < sequence_.size()) {
    const std::int64_t seq = sequence_[position_];
    Transaction tx(db, false);
    if (!tx.ok()) return tx.Error();
    Statement exists(db, "SELECT 1 FROM records WHERE seq = ?1");
    const bool found = exists.Bind(1, seq).Step();
    if (!exists.ok()) return exists.Error();
    if (!found) {
      // Cleared since the seek: not a record any more.
      ++position_;
      continue;
    }
    Statement q(db, "SELECT prop_id, value FROM properties WHERE record = ?1 ORDER BY position");
    q.Bind(1, seq);
    Record record;
    while (q.Step()) {
      Property p;
      p.prop_id = static_cast<std::uint32_t>(q.Int(0));
      if (TypeOfPropId(p.prop_id) == PropType::kText) {
        p.text = q.Text(1);
      } else {
        p.file_time = static_cast<std::uint64_t>(q.Int(1));
      }
      record.push_back(std::move(p));
    }
    if (!q.ok()) return q.Error();
    if (auto_advance_) ++position_;
    return record;
  }
  return Refused(kErrorNoMoreItems, "no more records");
}

Status RecordDatabase::Write(const Record& record) {
  std::set<std::uint32_t> ids;
  for (const Property& p : record) {
    if (!KnownType(p.prop_id) || !ids.insert(p.prop_id).second) {
      return Refused(kErrorInvalidParameter, "bad or repeated property");
    }
    // File times are kept as SQLite's signed 64-bit integers.
    if (TypeOfPropId(p.prop_id) == PropType::kFileTime &&
        p.file_time > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Refused(kErrorInvalidParameter, "file time out of range");
    }
  }
  sqlite3* db = connection_->db;
  Transaction tx(db, true);
  if (!tx.ok()) return tx.Error();
  // Inserted only while the database exists.
  Statement insert(db, "INSERT INTO records(db) SELECT id FROM databases WHERE id = ?1");
  if (!insert.Bind(1, identity_).Run()) return insert.Error();
  if (sqlite3_changes(db) == 0) return Refused(kErrorFileNotFound, "no such database");
  const std::int64_t seq = sqlite3_last_insert_rowid(db);
  for (std::size_t i = 0; i < record.size(); ++i) {
    const Property& p = record[i];
    Statement prop(db,
                   "INSERT INTO properties(record, prop_id, position, value) "
                   "VALUES(?1, ?2, ?3, ?4)");
    prop.Bind(1, seq).Bind(2, p.prop_id).Bind(3, static_cast<std::int64_t>(i));
    if (TypeOfPropId(p.prop_id) == PropType::kText) {
      prop.Bind(4, std::string_view(p.text));
    } else {
      prop.Bind(4, static_cast<std::int64_t>(p.file_time));
    }
    if (!prop.Run()) return prop.Error();
  }
  if (!tx.Commit()) return tx.Error();
  return {};
}

// ---------------------------------------------------------------------------

RecordStore::RecordStore(std::string volume_path, DatabaseInfo info, Log log)
    : path_(std::move(volume_path)), info_(std::move(info)), log_(std::move(log)) {}

void RecordStore::LogLine(const std::string& line) const {
  if (log_) {
    log_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

Result<std::unique_ptr<RecordVolume>> RecordStore::Mount() {
  auto volume = RecordVolume::Mount(path_);
  if (volume) {
    mount_failure_logged_.store(false, std::memory_order_relaxed);
  } else if (!mount_failure_logged_.exchange(true, std::memory_order_relaxed)) {
    LogLine("record store: cannot mount " + volume.status().ToString() +
          "; records are not kept until it mounts again");
  }
  return volume;
}

Result<std::unique_ptr<RecordDatabase>> RecordStore::Open(std::size_t sort_order,
                                                          bool auto_advance) {
  auto volume = Mount();
  if (!volume) return volume.status();
  auto database = (*volume)->Open(info_.name, sort_order, auto_advance);
  if (database || database.code() != kErrorFileNotFound) return database;
  // Another thread may create it at the same moment; then its copy is used.
  auto created = (*volume)->CreateDatabase(info_);
  if (!created && created.code() != kErrorAlreadyExists) return created.status();
  return (*volume)->Open(info_.name, sort_order, auto_advance);
}

Status RecordStore::Append(const Record& record) {
  auto database = Open(0, false);
  if (!database) return database.status();
  return (*database)->Write(record);
}

Status RecordStore::Clear() {
  Status cleared;
  {
    auto volume = RecordVolume::Mount(path_);
    if (!volume) {
      cleared = volume.status();
    } else {
      cleared = (*volume)->Clear(info_.name);
      if (cleared.code() == kErrorFileNotFound) {
        // No database yet: an empty one is what a clear leaves.
        auto created = (*volume)->CreateDatabase(info_);
        cleared = created || created.code() == kErrorAlreadyExists ? Status() : created.status();
      }
      // Damage further in than the header lets a volume mount and clear.
      if (cleared) cleared = (*volume)->Check();
    }
  }
  if (cleared.code() != kErrorFileCorrupt) return cleared;
  LogLine("record store: " + cleared.ToString() + "; making " + path_ + " anew");
  return Replace();
}

Status RecordStore::Replace() {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string file = path_ + suffix;
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return ErrnoStatus(errno, file);
  }
  auto database = Open(0, false);
  return database ? Status() : database.status();
}

}  // namespace platform
