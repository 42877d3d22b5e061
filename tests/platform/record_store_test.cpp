/*
 * Tests a record store kept in a SQLite file. RecordVolume mounts the file and creates or opens
 * named databases in it; a RecordDatabase is opened with one of its sort orders and then written,
 * or read from a current position. RecordStore wraps these steps for a fixed path and description,
 * logs mount failures and can clear a damaged volume. Most tests share the fixture's path, and
 * many mount it again to see what really reached the file. The last ones run two threads against
 * one volume.
 */
#include "platform/record_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kText1 = MakePropId(1, PropType::kText);
constexpr std::uint32_t kText2 = MakePropId(2, PropType::kText);
constexpr std::uint32_t kTime3 = MakePropId(3, PropType::kFileTime);
// Not a sort key: tells records with equal keys apart.
constexpr std::uint32_t kTag4 = MakePropId(4, PropType::kText);

// The property number sits above the low 16 bits and the type in them: number 1 with the text type
// 0x1F gives 0x1001F, and number 3 with the file time type 0x40 gives 0x30040.
static_assert(kText1 == 0x1001F && kText2 == 0x2001F && kTime3 == 0x30040);

// The three orders lead with text, node and time in turn; their index, 0 to 2, is what Open takes.
// The tag is in none of them, so it cannot influence the order it is used to reveal.
DatabaseInfo HistoryInfo() {
  return {"ShutdownHistoryDB",
          0,
          {{{kText1, kText2, kTime3}}, {{kText2, kText1, kTime3}}, {{kTime3, kText1, kText2}}}};
}

// Without a node the property is left out altogether, not stored as empty text. With one the
// record has four properties, the number the thread tests use to recognise a whole record.
Record MakeRecord(const std::string& text, const std::optional<std::string>& node,
                  std::uint64_t time, const std::string& tag) {
  Record r{Property::Text(1, text)};
  if (node) r.push_back(Property::Text(2, *node));
  r.push_back(Property::FileTime(3, time));
  r.push_back(Property::Text(4, tag));
  return r;
}

std::string TagOf(const Record& r) {
  const Property* p = FindProperty(r, kTag4);
  // The placeholder keeps a record without a tag visible when tags are joined into one string for
  // comparison.
  return p ? p->text : "?";
}

class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/record_store_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    path_ = (dir_ / "ShutdownHistoryDB").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Mounts and creates the history database, as start-up does.
  std::unique_ptr<RecordVolume> Prepared() {
    auto volume = RecordVolume::Mount(path_);
    EXPECT_TRUE(volume) << volume.status();
    // ASSERT macros need a function that returns void, so a failed mount is recorded above and
    // passed on as a null pointer, which callers check.
    if (!volume) return nullptr;
    // Opening first tells whether the database is there already, so calling this on a prepared
    // volume keeps its records.
    if (!(*volume)->Open("ShutdownHistoryDB", 0, false)) {
      auto created = (*volume)->CreateDatabase(HistoryInfo());
      EXPECT_TRUE(created) << created.status();
    }
    return std::move(*volume);
  }

  // Reads every record of `order` the way the history list does: count from
  // the description, seek, then that many auto-advancing reads.
  std::vector<Record> ReadAll(std::size_t order) {
    // A failure on the way gives an empty or shortened list and no message of its own; callers
    // notice it by comparing size or content.
    std::vector<Record> out;
    // Uses a mount of its own, so the list shows what is in the file and not the state of a volume
    // the test still holds.
    auto volume = RecordVolume::Mount(path_);
    if (!volume) return out;
    auto db = (*volume)->Open("ShutdownHistoryDB", order, true);
    if (!db) return out;
    const auto info = (*db)->ReadInfo();
    if (!info) return out;
    (void)(*db)->SeekFirst();
    for (std::uint32_t i = 0; i < info->record_count; ++i) {
      auto r = (*db)->ReadCurrent();
      if (!r) break;
      out.push_back(std::move(*r));
    }
    return out;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(RecordStoreTest, RecordsSurviveUnmountAndComeBackWhole) {
  {
    // The inner scope unmounts the volume at its end. What is read after the second mount can only
    // come from the file.
    auto mounted = RecordVolume::Mount(path_);
    ASSERT_TRUE(mounted) << mounted.status();
    RecordVolume& volume = **mounted;
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ(volume.Open("ShutdownHistoryDB", 0, false).code(), kErrorFileNotFound);
    const auto id = volume.CreateDatabase(HistoryInfo());
    ASSERT_TRUE(id) << id.status();
    EXPECT_NE(*id, 0u);
    EXPECT_EQ(volume.CreateDatabase(HistoryInfo()).code(), kErrorAlreadyExists);

    auto opened = volume.Open("ShutdownHistoryDB", 0, false);
    ASSERT_TRUE(opened);
    RecordDatabase& db = **opened;
    EXPECT_EQ(db.identity(), *id);
    // 5 + 144 characters plus the 2 bytes of the UTF-8 letter make the 151 bytes checked at the
    // end of the test.
    const std::string text = "0E05 " + std::string(144, 'W') + "\xC3\xA9";  // long, non-ASCII
    ASSERT_TRUE(db.Write(MakeRecord(text, "MAIN I/O", 133'500'000'000'000'000ull, "a")));
    ASSERT_TRUE(db.Write(MakeRecord("0101 Y", "DISPLAY I/O", 7, "b")));
  }
  auto volume = RecordVolume::Mount(path_);
  ASSERT_TRUE(volume);
  auto opened = (*volume)->Open("ShutdownHistoryDB", 0, true);
  ASSERT_TRUE(opened);
  RecordDatabase& db = **opened;
  const auto info = (*volume)->ReadInfo(db.identity());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name, "ShutdownHistoryDB");
  EXPECT_EQ(info->record_count, 2u);
  EXPECT_EQ(info->sort_orders, HistoryInfo().sort_orders);

  ASSERT_TRUE(db.SeekFirst());
  const auto first = db.ReadCurrent();
  ASSERT_TRUE(first);
  // Written second but read first: order 0 compares the text, and "0101" sorts before "0E05".
  EXPECT_EQ(*first, MakeRecord("0101 Y", "DISPLAY I/O", 7, "b")) << "properties in written order";
  const auto second = db.ReadCurrent();
  ASSERT_TRUE(second);
  EXPECT_EQ(FindProperty(*second, kTime3)->file_time, 133'500'000'000'000'000ull);
  EXPECT_EQ(FindProperty(*second, kText1)->text.size(), 151u);
  // The second read moved past the last record, so a third reports the end and does not repeat the
  // record.
  EXPECT_EQ(db.ReadCurrent().code(), kErrorNoMoreItems);
}

TEST_F(RecordStoreTest, SortOrdersAreCaseSensitiveWithTiesInWritingOrder) {
  {
    auto volume = Prepared();
    ASSERT_TRUE(volume);
    auto db = volume->Open("ShutdownHistoryDB", 0, false);
    ASSERT_TRUE(db);
    // Times as numbers: 50 < 100 < 200 < 300, though "300" < "50" as text.
    const Record records[] = {
        MakeRecord("0302 X", "FAN/HEATER #2", 300, "a"),
        MakeRecord("0101 Y", "DISPLAY I/O", 100, "b"),
        MakeRecord("0302 X", "FAN/HEATER #2", 300, "c"),  // equal to "a" on every key
        MakeRecord("0302 x", "DISPLAY I/O", 200, "d"),    // lower case sorts after upper
        MakeRecord("0302 X", "MAIN I/O", 50, "e"),
        MakeRecord("Z", std::nullopt, 300, "f"),  // no node: sorts first by node
    };
    for (const Record& r : records) ASSERT_TRUE((*db)->Write(r));
  }
  // In order 0 the texts give b (0101 Y), then the 0302 X records a, c and e by node, then d
  // (lower case x) and f (Z). In order 2 the times give e, b, d, and at 300 the text puts a and c
  // before f. Records a and c agree on every key and keep their writing order throughout.
  const struct {
    std::size_t order;
    const char* tags;
  } cases[] = {{0, "bacedf"}, {1, "fbdace"}, {2, "ebdacf"}};
  for (const auto& c : cases) {
    std::string tags;
    for (const Record& r : ReadAll(c.order)) tags += TagOf(r);
    EXPECT_EQ(tags, c.tags) << "sort order " << c.order;
  }
}

TEST_F(RecordStoreTest, WithoutAutoAdvanceReadsStayOnTheRecord) {
  auto volume = Prepared();
  ASSERT_TRUE(volume);
  auto opened = volume->Open("ShutdownHistoryDB", 2, false);
  ASSERT_TRUE(opened);
  RecordDatabase& db = **opened;
  EXPECT_EQ(db.SeekFirst().code(), kErrorNoMoreItems) << "an empty database has no first record";
  ASSERT_TRUE(db.Write(MakeRecord("B", "N", 2, "late")));
  ASSERT_TRUE(db.Write(MakeRecord("A", "N", 1, "early")));
  // Order 2 sorts by time, so the first record is the one with time 1 although it was written
  // last. The repeated read shows that the position stays put when auto-advance is off.
  ASSERT_TRUE(db.SeekFirst());
  EXPECT_EQ(TagOf(*db.ReadCurrent()), "early");
  EXPECT_EQ(TagOf(*db.ReadCurrent()), "early");
}

TEST_F(RecordStoreTest, FailuresCarryTheirSystemErrorCodes) {
  auto volume = Prepared();
  ASSERT_TRUE(volume);
  auto opened = volume->Open("ShutdownHistoryDB", 0, false);
  ASSERT_TRUE(opened);
  RecordDatabase& db = **opened;
  DatabaseInfo no_orders{"Other", 0, {}};
  DatabaseInfo four_keys{"Other", 0, {{{kText1, kText2, kTime3, kTag4}}}};
  // The cast builds a type value that the store does not know; the creation below must refuse it.
  DatabaseInfo bad_type{"Other", 0, {{{MakePropId(1, static_cast<PropType>(2))}}}};
  DatabaseInfo long_name{std::string(33, 'n'), 0, {{{kText1}}}};

  struct Case {
    const char* what;
    // The calls are stored and run later in the loop. They refer to the local variables above by
    // reference, so those must outlive the table.
    std::function<Status()> call;
    std::uint32_t code;
  };
  // Sort order 3 is one past the last of the three in HistoryInfo. The file time ~0ull is 2^64 -
  // 1, while SQLite's integers end at 2^63 - 1, so it has to be refused and not stored as a
  // negative number.
  const Case cases[] = {
      {"open of a missing database", [&] { return volume->Open("Nope", 0, true).status(); },
       kErrorFileNotFound},
      {"description of a missing database", [&] { return volume->ReadInfo(999).status(); },
       kErrorFileNotFound},
      {"clear of a missing database", [&] { return volume->Clear("Nope"); }, kErrorFileNotFound},
      {"sort order out of range",
       [&] { return volume->Open("ShutdownHistoryDB", 3, true).status(); }, kErrorInvalidParameter},
      {"empty name", [&] { return volume->Open("", 0, true).status(); }, kErrorInvalidParameter},
      {"name too long", [&] { return volume->CreateDatabase(long_name).status(); },
       kErrorInvalidParameter},
      {"no sort order", [&] { return volume->CreateDatabase(no_orders).status(); },
       kErrorInvalidParameter},
      {"four sort keys", [&] { return volume->CreateDatabase(four_keys).status(); },
       kErrorInvalidParameter},
      {"unknown property type", [&] { return volume->CreateDatabase(bad_type).status(); },
       kErrorInvalidParameter},
      {"property written twice",
       [&] {
         return db.Write({Property::Text(1, "a"), Property::Text(1, "b")});
       },
       kErrorInvalidParameter},
      {"file time beyond the store's range",
       [&] { return db.Write({Property::FileTime(3, ~0ull)}); }, kErrorInvalidParameter},
      {"volume in a missing folder",
       [&] { return RecordVolume::Mount((dir_ / "missing" / "vol").string()).status(); },
       kErrorPathNotFound},
  };
  for (const Case& c : cases) {
    const Status status = c.call();
    EXPECT_FALSE(status) << c.what;
    EXPECT_EQ(status.code(), c.code) << c.what << ": " << status;
    EXPECT_FALSE(status.message().empty()) << c.what;
  }
  // Nothing was written by the refused calls.
  EXPECT_EQ(db.ReadInfo()->record_count, 0u);
  // The refused creations all used this name or a longer one; none may have left a half-made
  // database behind.
  EXPECT_FALSE(volume->Open("Other", 0, true));
}

TEST_F(RecordStoreTest, NameIsDataNeverSql) {
  auto volume = Prepared();
  ASSERT_TRUE(volume);
  // The quote would end a string literal if the name were pasted into a statement. It must come
  // through as a plain name, and the history database must still open afterwards.
  const std::string hostile = "x'); DROP TABLE records;--";
  ASSERT_TRUE(volume->CreateDatabase({hostile, 7, {{{kText1}}}}));
  auto db = volume->Open(hostile, 0, true);
  ASSERT_TRUE(db);
  EXPECT_EQ((*db)->ReadInfo()->type, 7u);
  EXPECT_TRUE(volume->Open("ShutdownHistoryDB", 0, true));
}

// Another program's database, made with SQLite directly.
void MakeForeignDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // EXPECT and not ASSERT, so that the connection is closed even when the statement fails.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A store whose log lines the test can count.
struct LoggedStore {
  // The callback holds this object's address, so a LoggedStore must stay where it was constructed;
  // a copy would still log into the original.
  explicit LoggedStore(const std::string& path)
      : store(path, HistoryInfo(), [this](const std::string& line) { lines.push_back(line); }) {}
  // Counts the lines that contain the word, not how often it occurs.
  int Count(std::string_view word) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(word) != std::string::npos;
    }));
  }
  // Declared before the store, so it is constructed first and destroyed last and the callback has
  // a valid list for the store's whole life.
  std::vector<std::string> lines;
  RecordStore store;
};

TEST_F(RecordStoreTest, AFailedMountIsLoggedOnceUntilAMountSucceeds) {
  // Fills the file with text that has no SQLite header, so the mount must report corruption and
  // not treat it as a new volume.
  std::ofstream(path_) << std::string(4096, 'G');
  EXPECT_EQ(RecordVolume::Mount(path_).code(), kErrorFileCorrupt);
  LoggedStore logged(path_);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(logged.store.Append(MakeRecord("0102 T", "DISPLAY I/O", 1, "x")).code(),
              kErrorFileCorrupt);
  }
  ASSERT_EQ(logged.lines.size(), 1u);
  EXPECT_NE(logged.lines[0].find(path_), std::string::npos) << logged.lines[0];
  // The line has to carry the numeric error code besides the path, so that the cause can be read
  // from the log alone.
  EXPECT_NE(logged.lines[0].find("1392"), std::string::npos) << logged.lines[0];

  // The file goes away (a new disk): recording works and says nothing...
  fs::remove(path_);
  EXPECT_TRUE(logged.store.Append(MakeRecord("0102 T", "DISPLAY I/O", 1, "x")));
  EXPECT_EQ(logged.lines.size(), 1u);
  // ...and a new failure after that success is logged again, once.
  fs::remove(path_);
  // A folder cannot be opened as a database file, which gives a second kind of mount failure after
  // the success.
  fs::create_directory(path_);  // the volume's name is taken by a folder
  EXPECT_FALSE(logged.store.Append(MakeRecord("0102 T", "DISPLAY I/O", 1, "x")));
  EXPECT_FALSE(logged.store.Append(MakeRecord("0102 T", "DISPLAY I/O", 1, "x")));
  // Seven appends failed in all, five on the garbage and two on the folder, but each run of
  // failures is logged once.
  EXPECT_EQ(logged.Count("cannot mount"), 2);
}

// However the volume was damaged, a clear leaves an empty, working store.
TEST_F(RecordStoreTest, ClearingReplacesADamagedVolume) {
  // 40 records of 5000 characters make at least 200,000 bytes, so the middle of the file, where
  // the damage is done, lies far behind the header. The store is closed on return, before the file
  // is touched.
  const auto fill = [&](const std::string& path) {
    RecordStore store(path, HistoryInfo());
    auto db = store.Open(0, false);
    ASSERT_TRUE(db);
    for (int i = 0; i < 40; ++i) {
      ASSERT_TRUE((*db)->Write(MakeRecord(std::string(5000, 'W'), "MAIN I/O", i, "old")));
    }
  };
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
    bool mounts;  // the damage lies further in than the header
  };
  // The last case carries the expected version number but not the expected tables, so the version
  // alone must not be enough to accept a file. The overwritten one keeps its header and still
  // mounts; only a full check notices the damage.
  const Case cases[] = {
      {"garbage", [](const std::string& p) { std::ofstream(p) << std::string(8192, 'G'); }, false},
      {"cut short",
       [&](const std::string& p) {
         fill(p);
         fs::resize_file(p, fs::file_size(p) / 2);
       },
       false},
      {"overwritten inside",
       [&](const std::string& p) {
         fill(p);
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Three blocks of 4096 bytes are overwritten from the middle on, which leaves the start
         // of the file as it was.
         f.seekp(static_cast<std::streamoff>(fs::file_size(p) / 2));
         f << std::string(3 * 4096, 'X');
       },
       true},
      {"foreign schema",
       [](const std::string& p) {
         MakeForeignDatabase(p, "CREATE TABLE records(x); INSERT INTO records VALUES(1);");
       },
       false},
      {"foreign tables of our version",
       [](const std::string& p) {
         MakeForeignDatabase(p, "CREATE TABLE other(x); PRAGMA user_version=1;");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir_ / c.name).string();
    c.damage(path);
    // SQLite takes a file of this name as the rollback journal of the database beside it. One left
    // over from the old volume must not survive into the new one, as checked after the clear.
    std::ofstream(path + "-journal") << "stale journal";
    // Stays alive until the end of the turn, so in the case that mounts, the clear has to work
    // while another mount of the same file is open.
    const auto before = RecordVolume::Mount(path);
    if (c.mounts) {
      ASSERT_TRUE(before) << before.status();
      EXPECT_EQ((*before)->Check().code(), kErrorFileCorrupt);
    } else {
      EXPECT_EQ(before.code(), kErrorFileCorrupt) << before.status();
    }

    LoggedStore logged(path);
    const Status cleared = logged.store.Clear();
    ASSERT_TRUE(cleared) << cleared;
    // A volume that does not mount is replaced, and that is logged; damage
    // further in may go with the records the clear deletes.
    if (!c.mounts) {
      EXPECT_EQ(logged.Count("anew"), 1) << "the replacement is logged";
    }
    EXPECT_FALSE(fs::exists(path + "-journal"));

    ASSERT_TRUE(logged.store.Append(MakeRecord("0E05 NEW", "MAIN I/O", 2, "b")));
    // Written in reverse time order: only a working sort order 2 returns "a" (time 1) before "b"
    // (time 2).
    ASSERT_TRUE(logged.store.Append(MakeRecord("0E05 NEW", "MAIN I/O", 1, "a")));
    auto db = logged.store.Open(2, true);
    ASSERT_TRUE(db) << db.status();
    EXPECT_EQ((*db)->ReadInfo()->record_count, 2u);
    // There is no SeekFirst here: a freshly opened database already stands at its first record.
    EXPECT_EQ(TagOf(*(*db)->ReadCurrent()), "a");
    EXPECT_EQ(TagOf(*(*db)->ReadCurrent()), "b");
    EXPECT_TRUE((*RecordVolume::Mount(path))->Check());
    // The mount that fails during a clear is reported as a replacement, not as a failed mount.
    EXPECT_EQ(logged.Count("cannot mount"), 0);
  }
}

TEST_F(RecordStoreTest, ClearGivesTheSpaceBackAndKeepsTheDatabase) {
  RecordStore store(path_, HistoryInfo());
  {
    // The inner scope closes the database before the clear and the size checks.
    auto db = store.Open(0, false);
    ASSERT_TRUE(db);
    for (int i = 0; i < 60; ++i) {
      ASSERT_TRUE((*db)->Write(MakeRecord(std::string(10000, 'W'), "MAIN I/O", i, "t")));
    }
  }
  const auto full = fs::file_size(path_);
  // 60 records with 10,000 characters each are 600,000 bytes of text alone.
  EXPECT_GT(full, 600'000u);
  const Status cleared = store.Clear();
  ASSERT_TRUE(cleared) << cleared;
  // Deleting rows normally leaves the freed pages inside a SQLite file, so this passes only if the
  // clear really shrinks it.
  EXPECT_LT(fs::file_size(path_), full / 10);
  EXPECT_TRUE(ReadAll(0).empty());
  ASSERT_TRUE(store.Append(MakeRecord("after", "N", 1, "t")));
  EXPECT_EQ(ReadAll(0).size(), 1u);

  // A clear of a volume that has no database yet leaves an empty one.
  RecordStore fresh((dir_ / "fresh").string(), HistoryInfo());
  EXPECT_TRUE(fresh.Clear());
  auto db = fresh.Open(0, false);
  ASSERT_TRUE(db);
  EXPECT_EQ((*db)->ReadInfo()->record_count, 0u);
}

TEST_F(RecordStoreTest, OutOfMemoryIsReportedAsCode8) {
  auto volume = Prepared();
  ASSERT_TRUE(volume);
  auto db = volume->Open("ShutdownHistoryDB", 0, false);
  ASSERT_TRUE(db);
  // A negative argument only asks for the current limit, which is put back below.
  const sqlite3_int64 previous = sqlite3_hard_heap_limit64(-1);
  sqlite3_hard_heap_limit64(1);  // every further allocation fails
  const Status written = (*db)->Write(MakeRecord(std::string(10000, 'M'), "N", 1, "t"));
  // The limit holds for all of SQLite in this process, so it is restored before any check; left in
  // place it would break the later tests.
  sqlite3_hard_heap_limit64(previous);
  EXPECT_EQ(written.code(), kErrorNotEnoughMemory);
  // Uses the same open database as the failed write, so that failure must not leave it stuck, for
  // example in an open transaction.
  EXPECT_TRUE((*db)->Write(MakeRecord("after", "N", 1, "t"))) << "the store recovers";
}

TEST_F(RecordStoreTest, TwoThreadsMountingAMissingVolumeBothSucceed) {
  std::atomic<int> mounted{0};
  std::atomic<bool> go{false};
  // Both threads wait for the flag, so they reach the missing file at nearly the same moment.
  auto mount = [&] {
    while (!go.load()) std::this_thread::yield();
    auto volume = RecordVolume::Mount(path_);
    if (volume) {
      (void)(*volume)->CreateDatabase(HistoryInfo());  // one of the two wins
      // The thread whose creation is refused must still find the other's database. Results are
      // counted here and checked after both threads have ended.
      if ((*volume)->Open("ShutdownHistoryDB", 0, true)) ++mounted;
    }
  };
  std::thread a(mount), b(mount);
  go = true;
  a.join();
  b.join();
  EXPECT_EQ(mounted.load(), 2);
}

// The link thread records shutdowns while the screen thread lists them:
// each side mounts, opens, works and unmounts on its own.
TEST_F(RecordStoreTest, WriterAndReaderThreadsShareTheDatabase) {
  // Creates the database and unmounts at once, so neither thread starts with a volume left open by
  // the setup.
  ASSERT_TRUE(Prepared());
  constexpr int kRecords = 60;
  std::atomic<int> written{0};
  std::atomic<bool> reader_has_it_open{false};
  std::atomic<bool> writer_failed{false};

  std::thread writer([&] {
    while (!reader_has_it_open.load()) std::this_thread::yield();
    for (int i = 0; i < kRecords; ++i) {
      // A new store for each record repeats the whole path of mounting, opening, writing and
      // unmounting while the reader keeps its own volume open.
      RecordStore store(path_, HistoryInfo());
      char tag[16];
      std::snprintf(tag, sizeof tag, "%03d", i);
      if (!store.Append(MakeRecord("0305 TEXT", "FAN/HEATER #2", 1000 + i, tag))) {
        // This flag also ends the reader's loop, which would otherwise wait for a count of 60 that
        // never comes.
        writer_failed = true;
        return;
      }
      ++written;
    }
  });

  bool torn = false;
  std::uint32_t last_count = 0;
  bool count_went_back = false;
  {
    // Holds the database open, mid-listing, while the writer works.
    auto volume = RecordVolume::Mount(path_);
    ASSERT_TRUE(volume);
    auto opened = (*volume)->Open("ShutdownHistoryDB", 2, true);
    ASSERT_TRUE(opened);
    RecordDatabase& db = **opened;
    reader_has_it_open = true;
    while (written.load() < kRecords && !writer_failed.load()) {
      // Records are only added here, so as many as counted now must be readable in the pass below,
      // even if more arrive meanwhile. A missing one, or one without its four properties, counts
      // as torn.
      const auto info = db.ReadInfo();
      ASSERT_TRUE(info);
      count_went_back |= info->record_count < last_count;
      last_count = info->record_count;
      // Fails while the database is still empty; the reader then simply looks again.
      if (!db.SeekFirst()) continue;
      for (std::uint32_t i = 0; i < info->record_count; ++i) {
        const auto r = db.ReadCurrent();
        if (!r || r->size() != 4) torn = true;
      }
    }
  }
  writer.join();
  EXPECT_FALSE(writer_failed.load());
  EXPECT_FALSE(torn);
  EXPECT_FALSE(count_went_back);
  const auto all = ReadAll(2);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kRecords));
  for (int i = 0; i < kRecords; ++i) {
    // Order 2 sorts by time and record i was written with time 1000 + i, so position and time must
    // run in step without gaps or repeats.
    EXPECT_EQ(FindProperty(all[i], kTime3)->file_time, 1000u + i);
  }
}

// A clear on one thread while the other writes: every record written after
// the clear is kept, every one before it is gone, none is half there.
TEST_F(RecordStoreTest, ClearWhileAnotherThreadWritesKeepsLaterRecords) {
  ASSERT_TRUE(Prepared());
  constexpr int kRecords = 40;
  std::atomic<int> written{0};
  std::atomic<bool> cleared{false};
  // The start value kRecords means "not set yet", since real indexes end at 39.
  std::atomic<int> first_after_clear{kRecords};

  std::thread writer([&] {
    for (int i = 0; i < kRecords; ++i) {
      // The last few records always follow the clear, however the two
      // threads are scheduled.
      if (i == kRecords - 5) {
        while (!cleared.load()) std::this_thread::yield();
      }
      // Notes the first record that is begun after the clear has surely returned. Only this thread
      // writes the value, so testing and then setting it needs no lock.
      if (cleared.load() && first_after_clear.load() == kRecords) first_after_clear = i;
      RecordStore store(path_, HistoryInfo());
      char tag[16];
      std::snprintf(tag, sizeof tag, "%03d", i);
      (void)store.Append(MakeRecord("0102 TEXT", "DISPLAY I/O", 500 + i, tag));
      ++written;
    }
  });
  while (written.load() < kRecords / 2) std::this_thread::yield();
  {
    RecordStore store(path_, HistoryInfo());
    // Runs only after at least 20 of the 40 records have been written. The writer may pass this
    // point freely, but it stops before record 35 until the clear is done.
    const Status status = store.Clear();
    EXPECT_TRUE(status) << status;
    cleared = true;
  }
  writer.join();

  const auto left = ReadAll(2);
  // Records 35 to 39 always follow the clear, so an empty list means that they were lost. The
  // check must stop the test because left.front() is used next.
  ASSERT_FALSE(left.empty()) << "records written after the clear were lost";
  // A contiguous run up to the last record, each whole.
  const int first = static_cast<int>(FindProperty(left.front(), kTime3)->file_time) - 500;
  // The 20 records written before the clear began must be gone.
  EXPECT_GE(first, kRecords / 2);
  // A record written after the deletion but before the flag was set may survive too, so the run
  // can start earlier than the noted index, but never later.
  EXPECT_LE(first, first_after_clear.load());
  // No gap is allowed: if the run starts at 23, there must be 17 records, with times 523 to 539.
  ASSERT_EQ(left.size(), static_cast<std::size_t>(kRecords - first));
  for (std::size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i].size(), 4u);
    EXPECT_EQ(FindProperty(left[i], kTime3)->file_time, 500u + first + i);
  }
}

}  // namespace
}  // namespace platform
