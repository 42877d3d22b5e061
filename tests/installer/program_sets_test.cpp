// Which sets the installer sees and offers: the flash drive's list, the
// list window's order, the search window's 90 seconds and the cleanup of
// old sets on the disk.
#include "installer/program_sets.h"

#include <gtest/gtest.h>

#include "installer/cleanup.h"
#include "installer/usb_choice.h"
#include "installer_fixture.h"

namespace installer_test {
namespace {

using installer::Answer;

// Keeps the given order, which matters to callers: {"P101", "P099"} becomes CAN_DRYER_P101, then
// CAN_DRYER_P099.
std::vector<std::string> Sets(std::initializer_list<const char*> suffixes) {
  std::vector<std::string> names;
  for (const char* s : suffixes) names.push_back(std::string("CAN_DRYER_") + s);
  return names;
}

class ProgramSetsTest : public InstallerTest {
 protected:
  // Makes the sets on the flash drive in this order (the file system lists
  // them in the order they were made).
  void MakeUsbSets(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      // The wait in MakeInOrder gives each folder a later birth time than the one before; without
      // it two sets could share a time and their listed order would be uncertain.
      MakeInOrder(Usb() / name);
      Write(Usb() / name / "Dryer.exe");
    }
  }
  // Two files per set, so deleting a set means removing more than one file.
  void MakeDiskSets(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      MakeInOrder(Disk() / name);
      Write(Disk() / name / "Dryer.exe");
      Write(Disk() / name / "DI.HEX");
    }
  }
};

TEST_F(ProgramSetsTest, TheNewestIsTheLastListedAndTheListWindowSortsIt) {
  // P099 is made after P101, so the order of making and the order of names disagree, and the
  // checks can tell which one each function uses.
  MakeUsbSets(Sets({"P101", "P099"}));
  const auto listed = installer::UsbProgramList(Fs());
  EXPECT_EQ(listed, Sets({"P101", "P099"}));
  EXPECT_EQ(installer::MostRecent(listed), "CAN_DRYER_P099");
  // The list window shows P099 above P101 and highlights the bottom: P101.
  EXPECT_EQ(installer::SortedForList(listed), Sets({"P099", "P101"}));

  const installer::Question q = installer::CopySetQuestion(listed);
  EXPECT_EQ(q.caption, " COPY PROGRAM FILE FROM USB FLASH DRIVE?");
  EXPECT_EQ(q.buttons, installer::Buttons::kYesNoCancel);
  EXPECT_NE(q.text.find("Multiple (2) program files"), std::string::npos) << q.text;
  EXPECT_NE(q.text.find("MOST RECENT PROGRAM FOUND: CAN_DRYER_P099 \n"), std::string::npos);
}

TEST_F(ProgramSetsTest, SeventeenSetsKeepTheFirstSixteen) {
  std::vector<std::string> names;
  // Names run downwards from P200 to P184. The sixteenth, names[15], is P185 and counts as most
  // recent; the seventeenth, P184, is dropped although it was made last.
  for (int i = 0; i < 17; ++i) names.push_back("CAN_DRYER_P" + std::to_string(200 - i));
  MakeUsbSets(names);
  const auto listed = installer::UsbProgramList(Fs());
  ASSERT_EQ(listed.size(), 16u);
  EXPECT_EQ(installer::MostRecent(listed), names[15]);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), names[16]), 0);
}

TEST_F(ProgramSetsTest, WhatCountsAsAProgramSet) {
  // A file that matches the pattern counts; other names do not.
  Write(Usb() / "CAN_DRYER_P777");
  // Four digits, two digits and another prefix: each of these three differs from the pattern in
  // one way and must be left out.
  Write(Usb() / "CAN_DRYER_P1234" / "Dryer.exe");
  Write(Usb() / "CAN_DRYER_P12" / "Dryer.exe");
  Write(Usb() / "OTHER_P123" / "Dryer.exe");
  const auto listed = installer::UsbProgramList(Fs());
  EXPECT_EQ(listed, Sets({"P777"}));
  const installer::Question q = installer::CopySetQuestion(listed);
  EXPECT_NE(q.text.find("One program file was found"), std::string::npos);
  EXPECT_NE(q.text.find("ONLY PROGRAM FOUND: CAN_DRYER_P777 \n\n "), std::string::npos);
}

TEST_F(ProgramSetsTest, NoDriveOrNoSetIsNotFound) {
  // An empty drive and a missing one both give an empty list, so the list alone does not tell them
  // apart.
  EXPECT_TRUE(installer::UsbProgramList(Fs()).empty());
  fs::remove_all(Usb());
  EXPECT_TRUE(installer::UsbProgramList(Fs()).empty());
  EXPECT_EQ(installer::DriveNotFoundQuestion().caption, " NO USB FLASH DRIVE FOUND");
}

TEST_F(ProgramSetsTest, AnAbPanelLooksInUsbStorageAndAtTheRoot) {
  // Without the hard disk folder, the disk's sets are looked for at the root. The drive's sets
  // must not show up in that list, nor the root's in the drive's.
  fs::remove_all(Disk());
  MakeUsbSets(Sets({"P300"}));
  Write(Root() / "CAN_DRYER_P001" / "Dryer.exe");
  EXPECT_EQ(installer::UsbProgramList(Fs()), Sets({"P300"}));
  EXPECT_EQ(installer::DiskProgramList(Fs()), Sets({"P001"}));
}

// The set listed last is ruled out first, then the smallest name wins. For P120, P050 the last is
// P050, so P120 is offered even though it is the larger.
TEST(CleanupCandidate, SmallestUpperCasedNameExceptTheLastListed) {
  struct Case {
    std::vector<std::string> listed;
    // The name comes back as it was spelled; upper case serves the comparison only. Compared as
    // plain characters, can_dryer_p050 would sort after CAN_DRYER_P100 and lose.
    std::optional<std::string> candidate;
  };
  // With one set or none there is nothing left once the last is ruled out, hence no candidate.
  const Case cases[] = {
      {Sets({"P100", "P050", "P120"}), "CAN_DRYER_P050"},
      {Sets({"P100", "P120"}), "CAN_DRYER_P100"},
      {Sets({"P120", "P050"}), "CAN_DRYER_P120"},  // P050 is listed last
      {{"can_dryer_p200", "CAN_DRYER_P100", "CAN_DRYER_P001"}, "CAN_DRYER_P100"},
      {{"can_dryer_p050", "CAN_DRYER_P100", "CAN_DRYER_P001"}, "can_dryer_p050"},
      {Sets({"P100"}), std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(installer::CleanupCandidate(c.listed), c.candidate)
        << ::testing::PrintToString(c.listed);
  }
}

TEST(UsbSearch, NinetySecondsThenGiveUp) {
  installer::UsbSearch search;
  // Until Start() is called a tick stays idle, even with a drive present.
  EXPECT_EQ(installer::TickSearch(search, [] { return true; }), installer::SearchStep::kIdle);
  search.Start();
  int asked = 0;
  for (int second = 1; second <= 90; ++second) {
    // The comma expression counts the call and then reports no drive, so asked shows how often the
    // search really looked.
    ASSERT_EQ(installer::TickSearch(search, [&] { return ++asked, false; }),
              installer::SearchStep::kWaiting);
    EXPECT_EQ(search.seconds, second);
  }
  // The 91st tick gives up before looking: the drive would be there now, yet asked stays at 90.
  EXPECT_EQ(installer::TickSearch(search, [&] { return ++asked, true; }),
            installer::SearchStep::kTimedOut);
  EXPECT_FALSE(search.searching);
  EXPECT_EQ(asked, 90);
  // Retry starts the window again.
  search.Start();
  // Finding the drive on the first tick shows that Start() also resets the seconds; with 90 still
  // counted this tick would time out again.
  EXPECT_EQ(installer::TickSearch(search, [] { return true; }), installer::SearchStep::kFound);
  EXPECT_FALSE(search.searching);
  EXPECT_EQ(installer::SearchTimedOutQuestion().buttons, installer::Buttons::kRetryCancel);
}

class CleanupTest : public ProgramSetsTest {
 protected:
  // Takes kilobytes, as the questions show them, and hands the cleanup bytes. The default of 1 <<
  // 20 kB is 1 GiB, plenty of memory.
  void Run(std::uint64_t free_kb = 1 << 20) {
    installer::CleanUpOldSets(Fs(), asker_, [free_kb](std::string_view) {
      return platform::Result<std::uint64_t>(free_kb * 1024);
    });
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& q : asker_.asked) out.push_back(q.caption);
    return out;
  }
  ScriptedAsker asker_;
};

TEST_F(CleanupTest, YesDeletesAllButTheSetListedLast) {
  MakeDiskSets(Sets({"P100", "P050", "P120"}));
  // The first Yes agrees to the cleanup as a whole, the next two to one deletion each: P050, then
  // P100. P120 is listed last and is never offered.
  asker_.answers = {Answer::kYes, Answer::kYes, Answer::kYes};
  Run();
  ASSERT_EQ(asker_.asked.size(), 3u);
  EXPECT_EQ(asker_.asked[0].caption, " TOO MANY OLD DRYER PROGRAM FILES!");
  EXPECT_EQ(asker_.asked[1].text, "CAN_DRYER_P050");
  EXPECT_EQ(asker_.asked[1].caption, "Delete the following?");
  EXPECT_EQ(asker_.asked[2].text, "CAN_DRYER_P100");
  EXPECT_EQ(installer::DiskProgramList(Fs()), Sets({"P120"}));
}

TEST_F(CleanupTest, NoAtADeletionOffersTheSameSetAgain) {
  MakeDiskSets(Sets({"P100", "P050", "P120"}));
  // Three sets allow two deletion questions, and the No uses up one of them. P050 is offered twice
  // and P100 not at all, so P100 stays beside P120.
  asker_.answers = {Answer::kYes, Answer::kNo, Answer::kYes};
  Run();
  ASSERT_EQ(asker_.asked.size(), 3u);
  EXPECT_EQ(asker_.asked[1].text, "CAN_DRYER_P050");
  EXPECT_EQ(asker_.asked[2].text, "CAN_DRYER_P050");
  EXPECT_EQ(installer::DiskProgramList(Fs()), Sets({"P100", "P120"}));
}

TEST_F(CleanupTest, NoWithLowMemoryAsksAgainWithTheFreeKilobytes) {
  MakeDiskSets(Sets({"P100", "P120"}));
  // The No refuses the first offer, but 5000 kB counts as low, so a second, more pressing question
  // follows. Its Yes leads on to the deletion of P100.
  asker_.answers = {Answer::kNo, Answer::kYes, Answer::kYes};
  Run(5000);
  ASSERT_EQ(asker_.asked.size(), 3u);
  EXPECT_EQ(asker_.asked[1].caption, " REMOVE OLD DRYER FILES?");
  EXPECT_EQ(asker_.asked[1].text.rfind("Memory is low (5000 kB) due to old dryer program", 0), 0u);
  EXPECT_EQ(asker_.asked[2].text, "CAN_DRYER_P100");
  EXPECT_EQ(installer::DiskProgramList(Fs()), Sets({"P120"}));
}

TEST_F(CleanupTest, WhenNothingIsAsked) {
  struct Case {
    const char* what;
    std::vector<std::string> sets;
    std::uint64_t free_kb;
    std::size_t questions;
  };
  // One set asks nothing even with 100 kB free. 6144 kB is enough to accept the No, while 5000 kB
  // in the test above is not. 5 << 32 has its lower 32 bits all zero, so cutting it to 32 bits
  // would read as 0 kB.
  const Case cases[] = {
      {"one set", Sets({"P100"}), 100, 0},
      {"enough memory after No", Sets({"P100", "P120"}), 6144, 1},
      // A free space beyond 32 bits of kilobytes is still plenty.
      {"a huge disk after No", Sets({"P100", "P120"}), 5ull << 32, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Disk());
    fs::create_directories(Disk());
    MakeDiskSets(c.sets);
    asker_.asked.clear();
    // Assigned anew for each case, because the one-set case asks nothing and leaves its answer
    // unused.
    asker_.answers = {Answer::kNo};
    Run(c.free_kb);
    EXPECT_EQ(asker_.asked.size(), c.questions);
    EXPECT_EQ(installer::DiskProgramList(Fs()).size(), c.sets.size());
  }
}

// Cleanup removes the files directly in the set but does not descend into its folders, so a set
// with a subfolder is emptied only in part and its own folder remains.
TEST_F(CleanupTest, ASetHoldingAFolderKeepsTheFolder) {
  MakeDiskSets(Sets({"P100", "P120"}));
  Write(Disk() / "CAN_DRYER_P100" / "Extra" / "keep.txt");
  asker_.answers = {Answer::kYes, Answer::kYes};
  Run();
  EXPECT_FALSE(fs::exists(Disk() / "CAN_DRYER_P100" / "Dryer.exe"));
  EXPECT_TRUE(fs::exists(Disk() / "CAN_DRYER_P100" / "Extra" / "keep.txt"));
}

}  // namespace
}  // namespace installer_test
