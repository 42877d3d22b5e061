// The copy worker and the language installation against real folders:
// a good set, an AB panel, hostile and damaged drive contents, a full disk,
// Cancel in the middle, and the languages' order, texts and swap.
#include "installer/copy_worker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "installer/language_install.h"
#include "installer_fixture.h"

namespace installer_test {
namespace {

// Names the source folder on the drive as well as the folder expected on the disk, and is what
// Copy() passes to the worker.
constexpr const char* kSet = "CAN_DRYER_P123";
// These lie directly in the set folder. Cancelling at the third "Copying " line needs more than
// three of them, and the refusal test relies on DI.HEX and MI.HEX being here.
const std::vector<std::string> kTopFiles = {"Dryer.exe",     "Kickoff.exe", "TellanDryer.exe",
                                            "Nodeflash.exe", "DI.HEX",      "MI.HEX"};

// Builds a set on the flash drive, runs the worker on the test's own thread, then compares the
// disk and the recorded view with what was expected.
class CopyWorkerTest : public InstallerTest {
 protected:
  fs::path UsbSet() const { return Usb() / kSet; }

  // File contents start with "new " so that a copy can be told from the "old ..." files some tests
  // put on the disk first. Without languages the worker takes another ending: it shows a message
  // box and leaves its window open.
  void MakeSet(bool languages = true) {
    for (const std::string& f : kTopFiles) Write(UsbSet() / f, "new " + f);
    Write(UsbSet() / "SystemFiles" / "nk.bin", "kernel");
    Write(UsbSet() / "SystemFiles" / "config.sys", "config");
    Write(UsbSet() / "WarningBitmaps" / "NID_01_WARNING_ID_01.bmp", "bmp");
    Write(UsbSet() / "Manuals" / "Manual.pdf", "pdf");
    if (languages) {
      // Two languages are enough: the others have no folder on the drive, which lets a test check
      // what the installation makes of an absent language.
      for (const char* code : {"EN", "DE"}) {
        const fs::path lang = UsbSet() / "Languages" / code;
        Write(lang / (std::string(code) == "EN" ? "EnglishStrings.txt" : "GermanStrings.txt"),
              code);
        Write(lang / "Bitmaps" / "GRAPHIC_001_MAIN_TIMERS_BUTTON.BMP", code);
        Write(lang / "WarningBitmaps" / "NID_01_WARNING_ID_01.txt", code);
      }
    }
  }
  // OLD.BMP has no counterpart on the drive, so it shows whether the old language folder was
  // replaced, merged into or left alone.
  void MakeOldLanguages() {
    Write(Disk() / "Languages" / "EN" / "EnglishStrings.txt", "old");
    Write(Disk() / "Languages" / "EN" / "Bitmaps" / "OLD.BMP", "old");
  }

  // The free space is a fixed figure whatever path the worker asks about. The default, 1 << 40
  // bytes, is 1 TiB, so tests that pass nothing never run short of space.
  installer::CopyOutcome Copy(std::uint64_t free_bytes = 1ull << 40) {
    return installer::CopyProgramSet(Fs(), kSet, view_, stop_, [free_bytes](std::string_view) {
      return platform::Result<std::uint64_t>(free_bytes);
    });
  }

  // Must stay above stop_, which is constructed from it: members are initialised in the order they
  // are declared.
  JumpClock clock_;
  installer::StopSignal stop_{clock_};
  RecordingView view_;
};

// The full run on a panel with a hard disk: the set goes into its own folder, while the loader,
// system files, warning bitmaps and manuals are installed at the top of the disk.
TEST_F(CopyWorkerTest, AGoodSetIsCopiedAndInstalled) {
  MakeSet();
  MakeOldLanguages();
  const installer::CopyOutcome outcome = Copy();
  EXPECT_TRUE(outcome.failures.empty()) << ::testing::PrintToString(outcome.failures);
  for (const std::string& f : kTopFiles) {
    EXPECT_EQ(Read(Disk() / kSet / f), "new " + f) << f;
    EXPECT_TRUE(view_.Has(std::string("Copying ") + kSet + "\\" + f +
                          " to Hard Disk of Dryer.  Please wait."));
  }
  EXPECT_FALSE(fs::exists(Disk() / kSet / "SystemFiles")) << "subfolders are not entered";
  EXPECT_EQ(Read(Disk() / "Nodeflash.exe"), "new Nodeflash.exe");
  EXPECT_EQ(Read(Disk() / "nk.bin"), "kernel");
  EXPECT_EQ(Read(Disk() / "config.sys"), "config");
  EXPECT_EQ(Read(Disk() / "WarningBitmaps" / "NID_01_WARNING_ID_01.bmp"), "bmp");
  EXPECT_EQ(Read(Disk() / "Manuals" / "Manual.pdf"), "pdf");
  // Every announced file is followed by a second's pause: eight files.
  EXPECT_GE(clock_.NowMs(), 8 * 1000);

  // Comparing the last four lines also fixes the order: the completion text has to come after the
  // language installation's lines.
  const std::vector<std::string> tail(view_.lines.end() - 4, view_.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"       ",
                                            "       Dryer program transfer is complete.  PRESS OK.",
                                            "       ", "NOTE:  Remove USB flash drive!"}));
  EXPECT_TRUE(view_.Has("Installing Nodeflash.exe to Hard Disk"));
  EXPECT_TRUE(view_.Has("Installing \\Hard Disk\\nk.bin"));
  EXPECT_TRUE(view_.Has("\\Hard Disk\\config.sys"));
  // With languages installed there is nothing to tell the operator, so no box appears and the
  // window closes itself exactly once.
  EXPECT_TRUE(view_.told.empty());
  EXPECT_EQ(view_.closed, 1);
  // Programs stay runnable, data stays plain.
  EXPECT_EQ(fs::status(Disk() / kSet / "DI.HEX").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  EXPECT_FALSE(fs::exists(Disk() / (std::string(kSet) + ".PARTIAL")));
}

TEST_F(CopyWorkerTest, CopiedFilesKeepOnlyOrdinaryPermissionBits) {
  MakeSet(false);
  // 06777 is set-user-ID and set-group-ID plus read, write and execute for everyone. The copy must
  // come out as 0755, without the two special bits and without write access for group and others.
  ASSERT_EQ(::chmod((UsbSet() / "Dryer.exe").c_str(), 06777), 0);
  Copy();
  struct stat st {};
  ASSERT_EQ(::stat((Disk() / kSet / "Dryer.exe").c_str(), &st), 0);
  // The mask 07777 keeps the special bits in the comparison; masking with 0777 would hide a
  // set-user-ID bit that came across.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
}

TEST_F(CopyWorkerTest, AnAbPanelGetsNoSystemFiles) {
  // A panel without the hard disk folder is treated as an AB panel, so the set and Nodeflash.exe
  // land directly under the root.
  fs::remove_all(Disk());
  MakeSet(false);
  const installer::CopyOutcome outcome = Copy();
  EXPECT_TRUE(outcome.failures.empty()) << ::testing::PrintToString(outcome.failures);
  EXPECT_TRUE(fs::exists(Root() / kSet / "Dryer.exe"));
  EXPECT_TRUE(fs::exists(Root() / "Nodeflash.exe"));
  // The announcement still appears; what must be missing are the lines and files of the actual
  // installation.
  EXPECT_TRUE(view_.Has("Attempting to Install System Files."));
  // The backslash matters: "Installing Nodeflash.exe to Hard Disk" does not begin with this prefix
  // and so is not counted.
  EXPECT_EQ(view_.CountStartingWith("Installing \\Hard Disk"), 0);
  EXPECT_FALSE(view_.Has("\\Hard Disk\\config.sys"));
  EXPECT_FALSE(fs::exists(Root() / "nk.bin"));
  EXPECT_FALSE(fs::exists(Root() / "config.sys"));
  EXPECT_TRUE(view_.Has("Languages not present on USB Flash drive."));
  ASSERT_EQ(view_.told.size(), 1u);
  EXPECT_EQ(view_.told[0].caption, " LANGUAGE IS MISSING...");
  EXPECT_EQ(view_.closed, 0) << "without languages the window waits for the operator";
}

// Five entries must fail: Escape.exe, Alias.HEX, the two names containing backslashes, and the
// held MI.HEX. Deeper is not among them, because skipping a subfolder of the set is normal
// behaviour and no failure.
TEST_F(CopyWorkerTest, HostileDriveContentsAreRefusedAndCounted) {
  MakeSet(false);
  const fs::path outside = fs::path(root_.Dir()) / "outside.txt";
  Write(outside, "secret");
  fs::create_symlink(outside, UsbSet() / "Escape.exe");             // leads out of the drive
  fs::create_symlink(UsbSet() / "DI.HEX", UsbSet() / "Alias.HEX");  // stays inside: still a link
  // To the host a backslash is an ordinary character, so this creates one oddly named file inside
  // the set. Read as a panel path, the same name would climb two folders up.
  Write(UsbSet() / "..\\..\\Evil.exe", "evil");  // a name that is a path on the panel
  Write(UsbSet() / "Deeper" / "Nested.exe", "nested");
  Write(UsbSet() / "WarningBitmaps" / "..\\..\\..\\Evil.bmp", "evil");
  // A file another program holds for itself cannot be read.
  const platform::PanelFs fs = Fs();
  platform::OpenOptions hold;
  hold.exclusive = true;
  // The handle has to stay open until Copy() returns, as the exclusive hold lasts only as long as
  // it does. \Hard Disk2 is the panel's path for the flash drive folder.
  auto held = fs.Open(std::string("\\Hard Disk2\\") + kSet + "\\MI.HEX", hold);
  ASSERT_TRUE(held) << held.status().message();

  const installer::CopyOutcome outcome = Copy();
  EXPECT_EQ(outcome.failures.size(), 5u) << ::testing::PrintToString(outcome.failures);
  EXPECT_FALSE(fs::exists(Disk() / kSet / "Escape.exe"));
  EXPECT_FALSE(fs::exists(Disk() / kSet / "Alias.HEX"));
  EXPECT_FALSE(fs::exists(Disk() / kSet / "MI.HEX"));
  EXPECT_FALSE(fs::exists(Disk() / kSet / "Deeper"));
  EXPECT_FALSE(fs::exists(Root() / "Evil.exe"));
  EXPECT_FALSE(fs::exists(Disk() / "Evil.exe"));
  EXPECT_FALSE(fs::exists(Root() / "Evil.bmp"));
  EXPECT_EQ(Read(outside), "secret");
  // One refused file does not stop the rest: ordinary files of the same set are still copied.
  EXPECT_EQ(Read(Disk() / kSet / "Dryer.exe"), "new Dryer.exe");
  EXPECT_FALSE(view_.Has("       Dryer program transfer is complete.  PRESS OK."));
  EXPECT_TRUE(view_.Has("       Dryer program transfer FAILED: 5 file(s) not copied."));
}

TEST_F(CopyWorkerTest, AFullDiskCopiesNothing) {
  MakeSet();
  // Replaces the small Dryer.exe with 65536 bytes, far more than the 8192 bytes reported free
  // below.
  Write(UsbSet() / "Dryer.exe", std::string(64 * 1024, 'x'));
  Write(Disk() / "Nodeflash.exe", "old loader");
  const installer::CopyOutcome outcome = Copy(8 * 1024);
  // The shortage counts as a single failure for the whole set, not one per file, and leaves
  // neither a set folder nor a changed loader behind.
  EXPECT_EQ(outcome.failures.size(), 1u);
  EXPECT_FALSE(fs::exists(Disk() / kSet));
  EXPECT_EQ(Read(Disk() / "Nodeflash.exe"), "old loader");
  ASSERT_EQ(view_.told.size(), 1u);
  EXPECT_EQ(view_.told[0].caption, " HARD DISK FULL");
  EXPECT_NE(view_.told[0].text.find("8 kB free"), std::string::npos) << view_.told[0].text;
  EXPECT_FALSE(view_.Has("       Dryer program transfer is complete.  PRESS OK."));
}

TEST_F(CopyWorkerTest, CancelBetweenFilesLeavesTheOldSetWhole) {
  MakeSet();
  Write(Disk() / kSet / "Dryer.exe", "old dryer");
  Write(Disk() / "Nodeflash.exe", "old loader");
  int copying = 0;
  // Runs inside Append, so the stop arrives after the third file is announced but before its copy
  // has finished. That file is completed, which is why copied is 3 and not 2.
  view_.on_line = [&](const std::string& line) {
    if (line.rfind("Copying ", 0) == 0 && ++copying == 3) stop_.Stop();
  };
  const installer::CopyOutcome outcome = Copy();
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(outcome.copied, 3) << "the file under way is finished, the next never started";
  EXPECT_EQ(Read(Disk() / kSet / "Dryer.exe"), "old dryer");
  // The old set held only Dryer.exe. A Kickoff.exe beside it would mean that new files had been
  // mixed into the old folder before the new set was complete.
  EXPECT_FALSE(fs::exists(Disk() / kSet / "Kickoff.exe"));
  EXPECT_FALSE(fs::exists(Disk() / (std::string(kSet) + ".PARTIAL")));
  EXPECT_EQ(Read(Disk() / "Nodeflash.exe"), "old loader");
  EXPECT_FALSE(view_.Has("Installing Nodeflash.exe to Hard Disk"));
  EXPECT_EQ(view_.closed, 0);
}

TEST_F(CopyWorkerTest, LanguagesInTheirOrderWithTheirTexts) {
  MakeSet();
  MakeOldLanguages();
  Copy();
  std::vector<std::string> language_lines;
  bool started = false;
  for (const std::string& line : view_.lines) {
    // Program files are announced with "Copying " too, so lines are collected only once the
    // language part has begun.
    started = started || line == "Creating main language directory...";
    if (started && line.rfind("Copying ", 0) == 0) language_lines.push_back(line);
  }
  // Thirteen languages with three lines each make 39. This is an ASSERT because the loop indexes
  // up to 12 * 3 + 2 = 38.
  ASSERT_EQ(language_lines.size(), 39u);
  for (std::size_t i = 0; i < installer::kLanguages.size(); ++i) {
    const std::string name = installer::kLanguages[i].name;
    EXPECT_EQ(language_lines[i * 3], "Copying " + name + " graphic files...");
    EXPECT_EQ(language_lines[i * 3 + 1], "Copying " + name + " shutdown help files...");
    EXPECT_EQ(language_lines[i * 3 + 2], "Copying " + name + " root language files...");
  }
  EXPECT_EQ(view_.language_shown, 1);
  EXPECT_TRUE(view_.Has("Languages Installation Complete..."));
  // Thirteen folders, filled only where the drive had them; old files gone.
  for (const auto& language : installer::kLanguages) {
    EXPECT_TRUE(fs::is_directory(Disk() / "Languages" / language.code / "Bitmaps"));
    EXPECT_TRUE(fs::is_directory(Disk() / "Languages" / language.code / "WarningBitmaps"));
  }
  EXPECT_EQ(Read(Disk() / "Languages" / "EN" / "EnglishStrings.txt"), "EN");
  EXPECT_EQ(Read(Disk() / "Languages" / "DE" / "Bitmaps" / "GRAPHIC_001_MAIN_TIMERS_BUTTON.BMP"),
            "DE");
  // French is not on the drive, so the recursive count finds just its two empty folders, Bitmaps
  // and WarningBitmaps.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(Disk() / "Languages" / "FR"),
                          fs::recursive_directory_iterator()),
            2);
  EXPECT_FALSE(fs::exists(Disk() / "Languages" / "EN" / "Bitmaps" / "OLD.BMP"));
  EXPECT_FALSE(fs::exists(Disk() / "Languages.STAGING"));
  // The bar ends each folder full.
  ASSERT_FALSE(view_.bar.empty());
  // Each entry pairs the position with the upper end, so equal values mean a full bar.
  EXPECT_EQ(view_.bar.back().first, view_.bar.back().second);
}

// Whether the languages fail or are cancelled, the old folder stays complete, the staging folder
// is removed and the window stays open.
TEST_F(CopyWorkerTest, LanguagesThatFailOrAreCancelledLeaveTheOldOnes) {
  struct Case {
    const char* what;
    bool english_missing;
    bool cancel;
  };
  for (const Case c : {Case{"no English strings", true, false}, Case{"cancelled", false, true}}) {
    SCOPED_TRACE(c.what);
    // Both cases share one panel root, so each starts from empty folders. MakeOldLanguages() then
    // brings the hard disk folder back; without it the panel would count as an AB panel.
    fs::remove_all(Disk());
    fs::remove_all(UsbSet());
    MakeSet();
    MakeOldLanguages();
    if (c.english_missing) fs::remove(UsbSet() / "Languages" / "EN" / "EnglishStrings.txt");
    // Also drops the previous on_line callback, not just the recorded lines.
    view_ = RecordingView();
    if (c.cancel) {
      view_.on_line = [&](const std::string& line) {
        // Stops in the middle of the language installation, when the program files have already
        // been announced.
        if (line == "Copying German graphic files...") stop_.Stop();
      };
    }
    installer::StopSignal stop(clock_);
    // The cancelled case gets stop_, the signal its callback stops; the other gets a fresh one
    // that nothing stops, so its failure comes from the missing strings alone.
    const installer::CopyOutcome outcome = installer::CopyProgramSet(
        Fs(), kSet, view_, c.cancel ? stop_ : stop,
        [](std::string_view) { return platform::Result<std::uint64_t>(1ull << 40); });
    EXPECT_FALSE(outcome.languages_installed);
    EXPECT_EQ(Read(Disk() / "Languages" / "EN" / "EnglishStrings.txt"), "old");
    EXPECT_TRUE(fs::exists(Disk() / "Languages" / "EN" / "Bitmaps" / "OLD.BMP"));
    EXPECT_FALSE(fs::exists(Disk() / "Languages.STAGING"));
    EXPECT_FALSE(view_.Has("Languages Installation Complete..."));
    EXPECT_EQ(view_.closed, 0);
  }
}

TEST(LanguageCode, NamesAndTheFallback) {
  struct Case {
    const char* name;
    const char* code;
  };
  // Codes are not simply the first two letters: Czech gives CS and Dutch NL. An unknown name falls
  // back to EN, and so does "german", because the match is case-sensitive.
  for (const Case c : {Case{"English", "EN"}, Case{"Czech", "CS"}, Case{"Dutch", "NL"},
                       Case{"Spanish", "ES"}, Case{"Klingon", "EN"}, Case{"german", "EN"}}) {
    EXPECT_EQ(installer::LanguageCode(c.name), c.code) << c.name;
  }
}

}  // namespace
}  // namespace installer_test
