// What the installer tests share: a panel root with a flash drive folder,
// a progress view and an asker that record everything, and a clock whose
// waits pass at once while counting the time they stand for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "installer/installer_view.h"
#include "platform/clock.h"
#include "platform/panel_fs.h"
#include "temp_panel_root.h"

namespace installer_test {

namespace fs = std::filesystem;

// Each wait moves the clock to its deadline at once (the worker runs on
// the test's own thread), so a test reads how long the copy would take.
class JumpClock : public platform::Clock {
 public:
  platform::Millis NowMs() const override { return now_; }
  void Sleep(platform::Millis ms) override { now_ += ms; }
  bool WaitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, platform::Millis deadline,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    if (deadline >= 0) now_ = std::max(now_, deadline);
    return ready();
  }
  platform::LocalTime Local() const override { return {}; }
  platform::Status SetLocal(const platform::LocalTime&) override { return {}; }

 private:
  platform::Millis now_ = 0;
};

class RecordingView : public installer::ProgressView {
 public:
  std::vector<std::string> lines;
  std::vector<installer::Question> told;
  std::vector<std::pair<int, int>> bar;
  int language_shown = 0, closed = 0;
  // Called after each appended line (a test's Cancel).
  std::function<void(const std::string&)> on_line;

  void Append(std::string line) override {
    lines.push_back(line);
    if (on_line) on_line(lines.back());
  }
  void ShowLanguageProgress() override { ++language_shown; }
  void SetLanguageBar(int position, int high) override { bar.emplace_back(position, high); }
  void Tell(installer::Question question) override { told.push_back(std::move(question)); }
  void Close() override { ++closed; }

  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int CountStartingWith(const std::string& start) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
};

// Answers from a script, in order; records every question.
class ScriptedAsker : public installer::Asker {
 public:
  std::deque<installer::Answer> answers;
  std::vector<installer::Question> asked;

  installer::Answer Ask(const installer::Question& question) override {
    asked.push_back(question);
    if (answers.empty()) return installer::Answer::kNo;
    const installer::Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.Ok()); }

  platform::PanelFs Fs() const { return platform::PanelFs(root_.PanelRoot(), root_.Usb()); }
  // Writes a file (and its folders) under a host directory.
  static void Write(const fs::path& path, const std::string& data = "data") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
  }
  // Makes a folder and waits until the file system's clock has moved past
  // its birth, so the next one made is born later (sets are listed in the
  // order they were made).
  static void MakeInOrder(const fs::path& folder) {
    fs::create_directories(folder);
    const platform::PanelFs parent(folder.parent_path(), "");
    const std::string name = folder.filename().string();
    const std::uint64_t born = parent.GetAttributes(name)->creation_time;
    for (int i = 0; i < 1000; ++i) {
      Write(folder.parent_path() / ".probe");
      const std::uint64_t now = parent.GetAttributes(".probe")->creation_time;
      fs::remove(folder.parent_path() / ".probe");
      if (now > born) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "birth times do not advance";
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Usb() const { return root_.Usb(); }
  fs::path Disk() const { return root_.Disk(); }
  fs::path Root() const { return root_.PanelRoot(); }

  test_support::TempPanelRoot root_{"installer_test"};
};

}  // namespace installer_test
