/*
 * Drives PanelFs, which resolves panel-style paths (backslashes, any letter case) to host files
 * below a root folder and a separate flash drive folder. The fixture creates both in a temporary
 * directory. The tests act through PanelFs and check the result with std::filesystem, streams or
 * POSIX calls, or set up the host side first and look at it through PanelFs, so an error in path
 * resolution cannot hide itself. Failures come back as values that test false and carry a system
 * error code. The paths "\Hard Disk2" and "USB Storage" both lead to the drive; other paths start
 * at the root.
 */
#include "platform/panel_fs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gtest/gtest.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Copies the characters without a terminator, so Bytes("log") has three elements and Bytes("") is
// an empty vector.
std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// A file that cannot be opened reads as an empty string, just like an empty file. Compare the
// result with non-empty text, or use fs::exists where absence is the point.
std::string HostRead(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening truncates an existing file, and the stream's destructor flushes and closes it, so the
// content is in place on return. Errors are not reported: the parent folder must already exist.
void HostWrite(const fs::path& p, std::string_view s) {
  std::ofstream out(p, std::ios::binary);
  out << s;
}

// A panel root, a flash drive and a folder outside both, in a fresh temporary
// directory.
class PanelFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/panel_fs_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    top_ = tmpl;
    root_ = top_ / "root";
    usb_ = top_ / "usb";
    outside_ = top_ / "outside";
    // Tests rely on this folder being there from the start; CutCopyNeverReplacesAGoodFile even
    // counts it among the entries of "Hard Disk".
    fs::create_directories(root_ / "Hard Disk" / "DataLog");
    fs::create_directories(usb_);
    fs::create_directories(outside_);
    // Bait for the path tests: they try to reach this file from inside the panel and then check
    // that its text is unchanged.
    HostWrite(outside_ / "secret.txt", "secret");
  }
  void TearDown() override { fs::remove_all(top_); }

  // Builds a new object over the same two folders on each call, so the tests share state only
  // through the disk.
  PanelFs Fs() const { return PanelFs(root_, usb_); }

  fs::path top_, root_, usb_, outside_;
};

TEST_F(PanelFsTest, NamesResolveIgnoringCaseAndStartAtTheRoot) {
  HostWrite(root_ / "Hard Disk" / "DataLog" / "LongTermDataLog.dat", "log");
  fs::create_directories(root_ / "Languages" / "EN");
  HostWrite(root_ / "Languages" / "EN" / "EnglishStrings.txt", "strings");
  const PanelFs pfs = Fs();

  // The spellings cover the exact name, changed letter case, forward slashes, and a path with no
  // leading separator that has a doubled separator and a "." component. They must all reach the
  // one host file.
  for (const char* p :
       {"\\Hard Disk\\DataLog\\LongTermDataLog.dat", "\\hard disk\\datalog\\LONGTERMDATALOG.DAT",
        "/Hard Disk/DataLog/longtermdatalog.dat", "Hard Disk\\\\DataLog\\.\\LongTermDataLog.dat"}) {
    auto data = pfs.ReadWholeFile(p);
    ASSERT_TRUE(data) << p;
    EXPECT_EQ(*data, Bytes("log")) << p;
  }
  // A relative path starts at the panel root, whatever the working directory.
  auto strings = pfs.ReadWholeFile("languages\\en\\EnglishStrings.TXT");
  ASSERT_TRUE(strings);
  EXPECT_EQ(*strings, Bytes("strings"));

  // A new name keeps the spelling given; the existing folders keep theirs.
  ASSERT_TRUE(pfs.WriteWholeFile("\\HARD DISK\\datalog\\New.Txt", Bytes("n")));
  // Reading by the exact host spelling shows that "\HARD DISK\datalog" resolved to the existing
  // folders. On a case-sensitive host, a second pair of folders would leave this file missing and
  // the read empty.
  EXPECT_EQ(HostRead(root_ / "Hard Disk" / "DataLog" / "New.Txt"), "n");

  // The code tells which part is absent: a missing folder on the way gives path not found, a
  // missing last component gives file not found.
  EXPECT_EQ(pfs.ReadWholeFile("\\Hard Disk\\Missing\\x.dat").code(), kErrorPathNotFound);
  EXPECT_EQ(pfs.ReadWholeFile("\\Hard Disk\\DataLog\\x.dat").code(), kErrorFileNotFound);
}

TEST_F(PanelFsTest, FlashDriveFoldersMapToTheDriveAtEveryAccess) {
  const PanelFs pfs = Fs();
  // Written under one name of the drive and looked up below under the other, which shows that both
  // names mean the same host folder.
  ASSERT_TRUE(pfs.WriteWholeFile("\\Hard Disk2\\DryerShutdownHistory.txt", Bytes("a")));
  EXPECT_EQ(HostRead(usb_ / "DryerShutdownHistory.txt"), "a");
  EXPECT_TRUE(pfs.Exists("USB Storage\\dryershutdownhistory.TXT"));
  EXPECT_TRUE(pfs.IsFolder("\\hard disk2"));
  // The root must not gain a real folder of this name, or data meant for the drive would end up on
  // the panel's own disk.
  EXPECT_FALSE(fs::exists(root_ / "Hard Disk2"));

  // The drive is pulled: the same PanelFs no longer finds it...
  fs::remove_all(usb_);
  // The same object found the drive a moment ago, so the answer has to come from the disk at each
  // call and not from something remembered at construction.
  EXPECT_FALSE(pfs.IsFolder("\\Hard Disk2"));
  EXPECT_FALSE(pfs.Exists("USB Storage\\DryerShutdownHistory.txt"));
  // With the drive gone the write has to fail. Creating the missing folder instead would make the
  // panel believe its data was saved on a drive.
  EXPECT_FALSE(pfs.WriteWholeFile("\\Hard Disk2\\x.txt", Bytes("x")));
  EXPECT_FALSE(fs::exists(root_ / "Hard Disk2"));
  // ...and finds it again once it is back.
  fs::create_directories(usb_);
  EXPECT_TRUE(pfs.IsFolder("\\Hard Disk2"));

  // An empty drive path stands for a panel without a drive: the name then leads to no folder at
  // all.
  EXPECT_FALSE(PanelFs(root_, "").IsFolder("\\Hard Disk2"));
}

TEST_F(PanelFsTest, PathsLeavingTheRootAreRefused) {
  // Links inside the panel: one that leads out, one that dangles (creating
  // through it would land wherever it points), one that stays inside.
  fs::create_directory_symlink(outside_, root_ / "Hard Disk" / "out");
  fs::create_symlink(outside_ / "new.txt", root_ / "Hard Disk" / "dangling.txt");
  // A link stored on the drive is held to the same rule as one on the panel disk. It is reached
  // below as "\Hard Disk2\secret.txt".
  fs::create_symlink(outside_ / "secret.txt", usb_ / "secret.txt");
  HostWrite(root_ / "a.txt", "a");
  const PanelFs pfs = Fs();

  // The list covers climbing with "..", control characters, links that lead out, and wildcards in
  // a plain file name. "USB Storage\..\outside" matters because the drive and the outside folder
  // are siblings on the host, so a literal ".." would arrive there. The literal with \x01 is split
  // in two because a hex escape takes in all following hex digits: \x01b would be the single
  // character 0x1b.
  const char* refused[] = {
      "..",
      "\\..\\outside\\secret.txt",
      "\\Hard Disk\\..\\..\\outside\\secret.txt",
      "USB Storage\\..\\outside\\secret.txt",
      "\\Hard Disk\\a\x01"
      "b.txt",
      "\\Hard Disk\\tab\there.txt",
      "\\Hard Disk\\out\\secret.txt",
      "\\hard disk\\OUT\\secret.txt",
      "\\Hard Disk\\out\\new.txt",
      "\\Hard Disk\\dangling.txt",
      "\\Hard Disk2\\secret.txt",
      "\\Hard Disk\\*.txt",
      "\\Hard Disk\\file?.txt",
  };
  for (const char* p : refused) {
    // Adds the path to each failure message inside the loop; without it a failure would not tell
    // which entry caused it.
    SCOPED_TRACE(p);
    // Only the resolver's code is pinned here. The operations below have to fail, but this loop
    // leaves open with which code.
    EXPECT_EQ(pfs.HostPath(p).code(), kErrorInvalidName);
    EXPECT_FALSE(pfs.ReadWholeFile(p));
    EXPECT_FALSE(pfs.WriteWholeFile(p, Bytes("x")));
    EXPECT_FALSE(pfs.AppendToFile(p, Bytes("x")));
    // The source exists and is allowed, so only the refused destination can make this copy fail.
    // The next call turns it round: "b.txt" is a fine destination, so the source must be the
    // reason.
    EXPECT_FALSE(pfs.CopyFile("a.txt", p, false));
    EXPECT_FALSE(pfs.CopyFile(p, "b.txt", false));
    EXPECT_FALSE(pfs.CreateFolder(p));
    EXPECT_FALSE(pfs.DeleteFile(p));
  }
  // Unchanged text shows that none of the writes, appends, copies and deletes above went through a
  // link to the real file.
  EXPECT_EQ(HostRead(outside_ / "secret.txt"), "secret");
  // This would exist if a write had followed the dangling link, or had created the file through
  // the "out" folder link.
  EXPECT_FALSE(fs::exists(outside_ / "new.txt"));

  // A refused source must not leave an empty destination behind.
  EXPECT_FALSE(fs::exists(root_ / "b.txt"));
  // A copy from inside to a destination through a link out is refused too.
  EXPECT_FALSE(pfs.CopyFile("a.txt", "\\Hard Disk\\out\\a.txt", false));
  EXPECT_FALSE(fs::exists(outside_ / "a.txt"));
  // The whole tree of a folder that holds a link out goes, the target stays.
  EXPECT_TRUE(pfs.RemoveFolderTree("\\Hard Disk"));
  EXPECT_EQ(HostRead(outside_ / "secret.txt"), "secret");

  // A link that stays inside the root is fine.
  fs::create_directories(root_ / "Real");
  fs::create_directory_symlink(root_ / "Real", root_ / "Inside");
  // The link is found without regard to case and then followed, which is allowed because its
  // target is below the root. The host check reads the file under the target folder's own name.
  EXPECT_TRUE(pfs.WriteWholeFile("\\inside\\x.txt", Bytes("x")));
  EXPECT_EQ(HostRead(root_ / "Real" / "x.txt"), "x");
  // The root itself cannot be removed.
  EXPECT_FALSE(pfs.RemoveFolderTree("\\"));
  // The drive's folder is a root of its own and is protected in the same way; the host check after
  // it confirms that it is still there.
  EXPECT_FALSE(pfs.RemoveFolderTree("USB Storage"));
  EXPECT_TRUE(fs::exists(usb_));
}

TEST(WildcardTest, MatchesLikeThePanel) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"CAN_DRYER_P???", "CAN_DRYER_P001", true},
      {"CAN_DRYER_P???", "can_dryer_p001", true},
      {"CAN_DRYER_P???", "CAN_DRYER_P01", false},
      {"CAN_DRYER_P???", "CAN_DRYER_P0011", false},
      {"DATA_LOG_24HR??_??_??_??_??_??.DAT", "DATA_LOG_24HR15_11_13_16_23_59.DAT", true},
      {"DATA_LOG_24HR??_??_??_??_??_??.DAT", "DATA_LOG_24HR15_11_13_16_23_5.DAT", false},
      {"*.DAT", "x.dat", true},
      {"*.DAT", ".DAT", true},
      {"*.DAT", "x.dat.bak", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "abcbc", true},
      {"a*b*c", "aXXbYY", false},
      {"*", "", true},
      {"?", "", false},
      {"*.*", "noextension", true},
      {"*.*", "a.b", true},
      {"NID_01_*", "NID_01_WARNING_ID_02.bmp", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

// Creates `name` and waits until the file system's clock has moved past its
// birth, so the next file is born strictly later.
void CreateInOrder(const PanelFs& pfs, const std::string& folder, const std::string& name,
                   std::string_view content) {
  // A failed ASSERT in a helper leaves only the helper; the calling test goes on and fails later
  // on its own checks.
  ASSERT_TRUE(pfs.WriteWholeFile(folder + "\\" + name, Bytes(content)));
  const std::uint64_t born = pfs.GetAttributes(folder + "\\" + name)->creation_time;
  // Each turn creates a fresh file and uses its birth time as a reading of the file system's
  // clock, which may tick more coarsely than the system clock. With 1 ms between turns the loop
  // gives up after at least a second.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(pfs.WriteWholeFile(folder + "\\probe", Bytes("")));
    const std::uint64_t now = pfs.GetAttributes(folder + "\\probe")->creation_time;
    // Deleting the probe makes the next one a new file with its own birth time, and leaves no
    // extra entry in the folder for the searches.
    ASSERT_TRUE(pfs.DeleteFile(folder + "\\probe"));
    // Strictly later is needed: two files with equal birth times would have no defined creation
    // order to test.
    if (now > born) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FAIL() << "birth times do not advance";
}

TEST_F(PanelFsTest, SearchListsMatchesInCreationOrder) {
  const PanelFs pfs = Fs();
  const std::string dir = "\\Hard Disk\\GraphDataLog";
  ASSERT_TRUE(pfs.CreateFolder(dir));
  // Born in the reverse of name order, so creation order is visible.
  CreateInOrder(pfs, dir, "GRAPH_DATA_LOG_24HR15_11_13_16_23_59.DAT", "333");
  CreateInOrder(pfs, dir, "GRAPH_DATA_LOG_24HR15_11_12_00_00_00.DAT", "22");
  CreateInOrder(pfs, dir, "graph_data_log_24hr14_01_01_00_00_00.dat", "1");
  // A folder whose name fits the pattern is listed as well. CreateInOrder has already waited after
  // the third file, so this one is born last and must come fourth.
  ASSERT_TRUE(pfs.CreateFolder(dir + "\\GRAPH_DATA_LOG_24HR99_99_99_99_99_99.DAT"));
  HostWrite(root_ / "Hard Disk" / "GraphDataLog" / "GRAPH_DATA_LOG_24HR1_11_12_00_00_00.DAT", "");
  HostWrite(root_ / "Hard Disk" / "GraphDataLog" / "other.txt", "");

  // An older file rewritten later keeps its place: order is by birth.
  ASSERT_TRUE(pfs.AppendToFile(dir + "\\GRAPH_DATA_LOG_24HR15_11_13_16_23_59.DAT", Bytes("3")));

  // A failed search becomes an empty list here, so it shows up as a wrong size below and not as
  // access to a missing value.
  const std::vector<FileInfo> found =
      pfs.FindFiles("\\hard disk\\graphdatalog\\GRAPH_DATA_LOG_24HR??_??_??_??_??_??.DAT")
          .value_or({});
  // Three files and the folder. This has to stop the test on a mismatch because the checks below
  // index up to found[3].
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].name, "GRAPH_DATA_LOG_24HR15_11_13_16_23_59.DAT");
  EXPECT_EQ(found[0].size, 4u);
  EXPECT_EQ(found[1].name, "GRAPH_DATA_LOG_24HR15_11_12_00_00_00.DAT");
  EXPECT_EQ(found[2].name, "graph_data_log_24hr14_01_01_00_00_00.dat");
  EXPECT_EQ(found[2].size, 1u);
  EXPECT_EQ(found[3].name, "GRAPH_DATA_LOG_24HR99_99_99_99_99_99.DAT");
  EXPECT_TRUE(found[3].is_folder);
  EXPECT_FALSE(found[0].is_folder);
  EXPECT_LT(found[0].creation_time, found[1].creation_time);
  EXPECT_LT(found[1].creation_time, found[2].creation_time);
  // A file time near now (100 ns units since 1601): between 2020 and 2100.
  EXPECT_GT(found[0].creation_time, 132223104000000000ull);
  // The bound is the Unix time of 2100, 4102444800 s, plus the 11644473600 s between 1601 and
  // 1970, times 10,000,000 units per second.
  EXPECT_LT(found[0].creation_time, 157469184000000000ull);

  // A search without matches succeeds with an empty list; only a missing folder is an error.
  // Callers can therefore tell "no files yet" from "wrong place".
  auto none = pfs.FindFiles(dir + "\\*.BMP");
  ASSERT_TRUE(none) << none.status();
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(pfs.FindFiles("\\Hard Disk\\NoSuchFolder\\*").code(), kErrorPathNotFound);
  EXPECT_EQ(pfs.FindFiles("\\Hard Disk\\No\\Such\\*").code(), kErrorPathNotFound);
}

TEST_F(PanelFsTest, SearchOfTheRootAndTheDriveUsesRelativePatterns) {
  const PanelFs pfs = Fs();
  // The same pattern fits one folder on the drive and two entries in the root, so the counts below
  // show which of the two places was searched.
  fs::create_directories(usb_ / "CAN_DRYER_P107");
  fs::create_directories(root_ / "CAN_DRYER_P100");
  HostWrite(root_ / "CAN_DRYER_P101", "a file matches too");
  const std::vector<FileInfo> usb = pfs.FindFiles("USB Storage\\CAN_DRYER_P???").value_or({});
  ASSERT_EQ(usb.size(), 1u);
  EXPECT_EQ(usb[0].name, "CAN_DRYER_P107");
  EXPECT_EQ(pfs.FindFiles("\\Hard Disk2\\can_dryer_p???")->size(), 1u);
  // With or without a leading separator the search runs in the root and finds the folder and the
  // file; the drive's P107 must not appear among them.
  EXPECT_EQ(pfs.FindFiles("\\CAN_DRYER_P???")->size(), 2u);
  EXPECT_EQ(pfs.FindFiles("CAN_DRYER_P???")->size(), 2u);
}

TEST_F(PanelFsTest, FailIfExistsCopyLeavesTheDestinationAlone) {
  const PanelFs pfs = Fs();
  HostWrite(root_ / "Hard Disk" / "DataLog" / "LongTermDataLog.dat", "new data");
  HostWrite(usb_ / "LongTermDataLog15_11_13_16_23_59.DAT", "earlier copy");

  // The last argument asks to fail if the destination exists. The destination is spelled in lower
  // case, so the check has to find the existing file without regard to case; a plain host lookup
  // would miss it and create a second file.
  EXPECT_EQ(pfs.CopyFile("\\Hard Disk\\DataLog\\LongTermDataLog.dat",
                         "\\Hard Disk2\\longtermdatalog15_11_13_16_23_59.dat", true)
                .code(),
            kErrorFileExists);
  EXPECT_EQ(HostRead(usb_ / "LongTermDataLog15_11_13_16_23_59.DAT"), "earlier copy");

  // Ends in 60 where the existing file ends in 59, so nothing is in the way and the same flag lets
  // the copy through.
  ASSERT_TRUE(pfs.CopyFile("\\Hard Disk\\DataLog\\LongTermDataLog.dat",
                           "\\Hard Disk2\\LongTermDataLog15_11_13_16_23_60.DAT", true));
  EXPECT_EQ(HostRead(usb_ / "LongTermDataLog15_11_13_16_23_60.DAT"), "new data");

  // Overwriting replaces; copying a missing file or into a missing folder fails.
  ASSERT_TRUE(pfs.CopyFile("\\Hard Disk\\DataLog\\LongTermDataLog.dat",
                           "\\Hard Disk2\\LONGTERMDATALOG15_11_13_16_23_59.DAT", false));
  // The copy was asked for in capitals, yet the new text is found under the old spelling: the
  // existing file was replaced and kept its name.
  EXPECT_EQ(HostRead(usb_ / "LongTermDataLog15_11_13_16_23_59.DAT"), "new data");
  EXPECT_EQ(pfs.CopyFile("\\Hard Disk\\nothing.dat", "\\Hard Disk2\\x.dat", false).code(),
            kErrorFileNotFound);
  EXPECT_EQ(pfs.CopyFile("\\Hard Disk\\DataLog\\LongTermDataLog.dat",
                         "\\Hard Disk2\\NoFolder\\x.dat", false)
                .code(),
            kErrorPathNotFound);

  // No temporary file is left behind or listed.
  for (const auto& entry : fs::directory_iterator(usb_)) {
    EXPECT_EQ(entry.path().filename().string().find(".~panel"), std::string::npos);
  }
}

TEST_F(PanelFsTest, CopiedProgramStaysRunnable) {
  const PanelFs pfs = Fs();
  fs::create_directories(root_ / "Hard Disk" / "CAN_DRYER_P107");
  const fs::path program = root_ / "Hard Disk" / "CAN_DRYER_P107" / "Dryer.exe";
  HostWrite(program, "#!/bin/sh\n");
  fs::permissions(program, fs::perms::owner_all);
  // The old destination has no execute permission, so the check at the end passes only if the copy
  // takes that bit from the source and not from the file it replaces.
  HostWrite(root_ / "Hard Disk" / "Dryer.exe", "old");
  ASSERT_TRUE(
      pfs.CopyFile("\\Hard Disk\\CAN_DRYER_P107\\Dryer.exe", "\\Hard Disk\\Dryer.exe", false));
  EXPECT_EQ(HostRead(root_ / "Hard Disk" / "Dryer.exe"), "#!/bin/sh\n");
  EXPECT_EQ(::access((root_ / "Hard Disk" / "Dryer.exe").c_str(), X_OK), 0);
}

// A copy cut short (here: the file-size limit makes writes fail half-way, as
// a full disk would) must leave the good destination as it was.
TEST_F(PanelFsTest, CutCopyNeverReplacesAGoodFile) {
  const PanelFs pfs = Fs();
  HostWrite(root_ / "Hard Disk" / "Dryer.exe", "good program");
  // 256 KiB, four times the limit set below, so the copy is sure to fail after part of the data
  // has been written.
  HostWrite(usb_ / "Dryer.exe", std::string(256 * 1024, 'n'));

  // The limit applies to a whole process, and an unprivileged process cannot raise a lowered hard
  // limit again. A child takes it on, and the test process stays able to write.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once the signal is
  // ignored, the write returns an error instead and the copy can report it.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The child reports by exit status: 0 for the expected disk-full code, 1 if the copy claims
    // success, 2 for another error. It leaves with _exit so that it does not run the test
    // program's exit handlers a second time.
    const Status copied = pfs.CopyFile("\\Hard Disk2\\Dryer.exe", "\\Hard Disk\\Dryer.exe", false);
    ::_exit(copied ? 1 : (copied.code() == kErrorDiskFull ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(HostRead(root_ / "Hard Disk" / "Dryer.exe"), "good program");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Hard Disk"), fs::directory_iterator()),
            2);  // DataLog and Dryer.exe: no temporary left
}

TEST_F(PanelFsTest, ExclusiveOpenKeepsOthersOut) {
  const PanelFs pfs = Fs();
  const std::string path = "\\Hard Disk2\\DryerShutdownHistory.txt";
  OpenOptions exclusive;
  exclusive.write = true;
  exclusive.exclusive = true;
  exclusive.disposition = Disposition::kOpenAlways;
  // The file does not exist yet; open-always creates it. The exclusive hold lasts until holder is
  // closed further down, so the attempts in between all meet it.
  Result<File> holder = pfs.Open(path, exclusive);
  ASSERT_TRUE(holder) << holder.status();
  ASSERT_TRUE(holder->Write(Bytes("held data")));

  EXPECT_EQ(pfs.Open(path, exclusive).code(), kErrorSharingViolation);
  EXPECT_EQ(pfs.OpenForRead(path).code(), kErrorSharingViolation);
  // Not exclusive itself, but it would empty the file. The refusal has to come before the
  // truncation, which is why the content is compared right after.
  OpenOptions truncating = exclusive;
  truncating.exclusive = false;
  truncating.disposition = Disposition::kCreateAlways;
  EXPECT_FALSE(pfs.Open(path, truncating));
  EXPECT_EQ(HostRead(usb_ / "DryerShutdownHistory.txt"), "held data");

  // Another process is kept out as well.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // A check that fails in the child would not reach the parent's test result, so the child passes
  // its finding on as an exit status.
  if (child == 0) {
    Result<File> f = pfs.Open(path, exclusive);
    ::_exit(f.code() == kErrorSharingViolation ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  holder->Close();
  // Both readers are open at the same time, which shows that plain reads share the file. They also
  // keep the exclusive open below out until both are closed.
  Result<File> shared1 = pfs.OpenForRead(path);
  Result<File> shared2 = pfs.OpenForRead(path);
  EXPECT_TRUE(shared1 && shared2);
  EXPECT_FALSE(pfs.Open(path, exclusive));  // not while others read it
  shared1->Close();
  shared2->Close();
  EXPECT_TRUE(pfs.Open(path, exclusive));
}

TEST_F(PanelFsTest, OpenModesCreateTruncateAndAppendAsAsked) {
  const PanelFs pfs = Fs();
  const std::string path = "\\Hard Disk\\DataLog\\LongTermDataLog.dat";
  // Default options open an existing file only; nothing is created when it is missing.
  OpenOptions existing;
  EXPECT_EQ(pfs.Open(path, existing).code(), kErrorFileNotFound);

  {
    // The inner scope closes the file at its end, so the next block starts from what is on disk.
    Result<File> f = pfs.OpenOrCreate(path);
    ASSERT_TRUE(f) << f.status();
    ASSERT_TRUE(f->Write(Bytes("0123456789")));
  }
  {
    // Open-or-create keeps the content; writes land where the position is.
    Result<File> f = pfs.OpenOrCreate(path);
    ASSERT_TRUE(f) << f.status();
    EXPECT_EQ(f->Size().value_or(0), 10u);
    // Two before the end of 10 bytes is position 8, so "AB" replaces "89" and the file stays 10
    // bytes long.
    EXPECT_EQ(f->Seek(-2, SeekFrom::kEnd).value_or(0), 8u);
    ASSERT_TRUE(f->Write(Bytes("AB")));
    // The fallback is 1 because the expected position is 0: a failed seek must not look like the
    // right answer.
    EXPECT_EQ(f->Seek(0).value_or(1), 0u);
    std::uint8_t buf[4];
    EXPECT_EQ(f->Read(buf).value_or(0), 4u);
    EXPECT_EQ(std::string(buf, buf + 4), "0123");
  }
  EXPECT_EQ(HostRead(root_ / "Hard Disk" / "DataLog" / "LongTermDataLog.dat"), "01234567AB");

  // Two separate calls, each of which has to find the current end of the file: "+2" follows "+1"
  // and does not overwrite it.
  ASSERT_TRUE(pfs.AppendToFile(path, Bytes("+1")));
  ASSERT_TRUE(pfs.AppendToFile(path, Bytes("+2")));
  EXPECT_EQ(HostRead(root_ / "Hard Disk" / "DataLog" / "LongTermDataLog.dat"), "01234567AB+1+2");

  OpenOptions create_new;
  create_new.write = true;
  create_new.disposition = Disposition::kCreateNew;
  EXPECT_EQ(pfs.Open(path, create_new).code(), kErrorFileExists);

  OpenOptions truncate;
  truncate.write = true;
  truncate.disposition = Disposition::kCreateAlways;
  // The returned File is a temporary and is closed at the end of the statement; opening alone has
  // to reduce the size to 0.
  EXPECT_TRUE(pfs.Open(path, truncate));
  EXPECT_EQ(pfs.GetAttributes(path)->size, 0u);

  EXPECT_EQ(pfs.OpenForRead("\\Hard Disk\\DataLog").code(), kErrorAccessDenied);
  EXPECT_TRUE(pfs.DeleteFile(path));
  EXPECT_FALSE(pfs.Exists(path));
  EXPECT_EQ(pfs.DeleteFile(path).code(), kErrorFileNotFound);
}

TEST_F(PanelFsTest, FoldersAreMadeOneLevelAtATimeAndRemoved) {
  const PanelFs pfs = Fs();
  EXPECT_TRUE(pfs.CreateFolder("\\Hard Disk\\WarningBitmaps"));
  EXPECT_TRUE(pfs.CreateFolder("\\hard disk\\warningbitmaps"));  // existing: no error
  EXPECT_TRUE(fs::is_directory(root_ / "Hard Disk" / "WarningBitmaps"));
  // The second call used another spelling, and it must accept the existing folder without making a
  // twin on a case-sensitive host.
  EXPECT_FALSE(fs::exists(root_ / "Hard Disk" / "warningbitmaps"));
  // Folder A is missing and is not created on the way to B.
  EXPECT_EQ(pfs.CreateFolder("\\Hard Disk\\A\\B").code(), kErrorPathNotFound);
  HostWrite(root_ / "Hard Disk" / "plain", "");
  // An existing folder is accepted, but a file of that name is not, since the caller would then
  // try to put files into it.
  EXPECT_FALSE(pfs.CreateFolder("\\Hard Disk\\plain"));

  auto attributes = pfs.GetAttributes("\\Hard Disk\\WarningBitmaps");
  ASSERT_TRUE(attributes);
  EXPECT_TRUE(attributes->is_folder);
  EXPECT_FALSE(pfs.IsFolder("\\Hard Disk\\plain"));
  EXPECT_TRUE(pfs.Exists("\\Hard Disk\\plain"));

  HostWrite(root_ / "Hard Disk" / "WarningBitmaps" / "x.bmp", "");
  EXPECT_EQ(pfs.RemoveFolder("\\Hard Disk\\WarningBitmaps").code(), kErrorDirNotEmpty);
  EXPECT_TRUE(pfs.RemoveFolderTree("\\Hard Disk\\WarningBitmaps"));
  EXPECT_FALSE(pfs.Exists("\\Hard Disk\\WarningBitmaps"));
  EXPECT_TRUE(pfs.CreateFolder("\\Hard Disk\\Empty"));
  EXPECT_TRUE(pfs.RemoveFolder("\\Hard Disk\\EMPTY"));
  EXPECT_FALSE(pfs.DeleteFile("\\Hard Disk\\DataLog"));

  auto free_bytes = pfs.FreeSpace("\\Hard Disk");
  ASSERT_TRUE(free_bytes) << free_bytes.status();
  EXPECT_GT(*free_bytes, 0u);
}

TEST_F(PanelFsTest, WholeFileWriteReplacesAndReadStopsAtTheLimit) {
  const PanelFs pfs = Fs();
  ASSERT_TRUE(pfs.WriteWholeFile("\\Hard Disk\\TellanLangConfig.txt", Bytes("English")));
  // "German" is one letter shorter than "English", so a write that did not drop the old content
  // would leave "Germanh".
  ASSERT_TRUE(pfs.WriteWholeFile("\\hard disk\\tellanlangconfig.TXT", Bytes("German")));
  EXPECT_EQ(HostRead(root_ / "Hard Disk" / "TellanLangConfig.txt"), "German");
  // The limit cuts the result short without an error; a caller that needs the whole file cannot
  // tell from success alone that it has it.
  auto head = pfs.ReadWholeFile("\\Hard Disk\\TellanLangConfig.txt", 3);
  ASSERT_TRUE(head);
  EXPECT_EQ(*head, Bytes("Ger"));
}

// Copies and rewrites never carry set-id or sticky bits, nor write rights
// for others, onto the panel disk; a program stays runnable, data stays data.
TEST_F(PanelFsTest, CopiesAndRewritesKeepOnlyPlainPermissionBits) {
  const PanelFs pfs = Fs();
  struct Case {
    mode_t source;
    mode_t kept;
  };
  // Each kept value is the source mode masked with 0755: 06755 loses its set-id bits, 0666 loses
  // write for group and others and becomes 0644, and 0600 passes through without gaining anything.
  const Case cases[] = {
      {06755, 0755}, {04755, 0755}, {01777, 0755}, {0777, 0755},
      {0666, 0644},  {0644, 0644},  {0600, 0600},  {0700, 0700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.source);
    const fs::path source = usb_ / "Dryer.exe";
    HostWrite(source, "program");
    // chmod sets the mode exactly, whereas a mode given at creation would be reduced by the
    // process's umask.
    ASSERT_EQ(::chmod(source.c_str(), c.source), 0);
    struct stat st;
    ASSERT_EQ(::stat(source.c_str(), &st), 0);
    ASSERT_EQ(st.st_mode & 07777, c.source) << "the host keeps the bits the case needs";

    const fs::path copy = root_ / "Hard Disk" / "Dryer.exe";
    ASSERT_TRUE(pfs.CopyFile("\\Hard Disk2\\Dryer.exe", "\\Hard Disk\\Dryer.exe", false));
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.kept) << "copy";

    // A whole-file write over a file with those bits.
    ASSERT_EQ(::chmod(copy.c_str(), c.source), 0);
    // Here the unwanted bits sit on the file being replaced, so the write must filter the old mode
    // and not simply carry it over.
    ASSERT_TRUE(pfs.WriteWholeFile("\\Hard Disk\\Dryer.exe", Bytes("new")));
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.kept) << "rewrite";
    // Removes the destination so that the next case copies to a free name and its result depends
    // on the source mode alone.
    ASSERT_EQ(::unlink(copy.c_str()), 0);
  }
  ASSERT_TRUE(pfs.WriteWholeFile("\\Hard Disk\\new.txt", Bytes("n")));
  struct stat st;
  ASSERT_EQ(::stat((root_ / "Hard Disk" / "new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u) << "a new file";
}

TEST_F(PanelFsTest, AFileNameEndingInASeparatorIsRefused) {
  const PanelFs pfs = Fs();
  HostWrite(root_ / "Hard Disk" / "ok.txt", "ok");
  // Both kinds of separator are tried on an existing file. The third name does not exist, so
  // creating a file by dropping its separator is ruled out as well.
  for (const char* p :
       {"\\Hard Disk\\ok.txt\\", "\\Hard Disk\\ok.txt/", "\\Hard Disk\\new.txt\\"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(pfs.ReadWholeFile(p).code(), kErrorInvalidName);
    EXPECT_EQ(pfs.OpenOrCreate(p).code(), kErrorInvalidName);
    EXPECT_EQ(pfs.WriteWholeFile(p, Bytes("x")).code(), kErrorInvalidName);
    EXPECT_EQ(pfs.AppendToFile(p, Bytes("x")).code(), kErrorInvalidName);
    EXPECT_EQ(pfs.CopyFile("\\Hard Disk\\ok.txt", p, false).code(), kErrorInvalidName);
    EXPECT_EQ(pfs.CopyFile(p, "\\Hard Disk\\b.txt", false).code(), kErrorInvalidName);
    EXPECT_EQ(pfs.DeleteFile(p).code(), kErrorInvalidName);
  }
  // Exists can only answer false here; GetAttributes gives the reason for the same path.
  EXPECT_FALSE(pfs.Exists("\\Hard Disk\\ok.txt\\"));
  EXPECT_EQ(pfs.GetAttributes("\\Hard Disk\\ok.txt\\").code(), kErrorInvalidName);
  EXPECT_EQ(HostRead(root_ / "Hard Disk" / "ok.txt"), "ok");
  EXPECT_FALSE(fs::exists(root_ / "Hard Disk" / "new.txt"));
  EXPECT_FALSE(fs::exists(root_ / "Hard Disk" / "b.txt"));

  // A folder may be named with its separator, and so may the drive.
  EXPECT_TRUE(pfs.IsFolder("\\Hard Disk\\"));
  EXPECT_TRUE(pfs.IsFolder("\\Hard Disk2\\"));
  // The trailing separator is dropped for folders, and the write below shows that the new folder
  // is usable under its plain name.
  EXPECT_TRUE(pfs.CreateFolder("\\Hard Disk\\Manuals\\"));
  EXPECT_TRUE(pfs.WriteWholeFile("\\Hard Disk\\Manuals\\x.txt", Bytes("x")));
}

}  // namespace
}  // namespace platform
