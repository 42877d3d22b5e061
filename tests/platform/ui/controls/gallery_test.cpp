// The gallery program driven through its automation channel: headless, and
// in an SDL window under Xvfb, whose screen must match the headless frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "automation_client.h"
#include "child_process.h"
#include "platform/draw/surface.h"
#include "reference_image.h"

namespace platform::ui::testing {
namespace {

using test_support::AutomationClient;
using test_support::ChildProcess;

using namespace std::chrono_literals;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("gallery_" + std::to_string(getpid()) + "_" + name))
      .string();
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// The same touches for every run, so frames can be compared.
void DriveTheControls(AutomationClient& c) {
  EXPECT_EQ(c.Ask("click 1"), "ok");
  EXPECT_EQ(c.Ask("click 102"), "ok");
  EXPECT_EQ(c.Ask("click 105"), "ok");
  EXPECT_EQ(c.Ask("click 106"), "ok");
  EXPECT_EQ(c.Ask("click 141"), "ok");
  EXPECT_EQ(c.Ask("tap 580 348"), "ok");  // right arrow of the horizontal bar
  EXPECT_EQ(c.Ask("tap 40 226"), "ok");   // second line of the list box
}

TEST(GalleryTest, HeadlessThroughTheAutomationChannel) {
  const std::string socket = TempPath("headless.sock");
  ChildProcess gallery({GALLERY_PATH, "--headless", "--automation", socket});
  ASSERT_TRUE(gallery.Started());
  AutomationClient c;
  ASSERT_TRUE(c.Connect(socket, 20s));

  EXPECT_EQ(c.Ask("visible GALLERY"), "ok 1");
  EXPECT_EQ(c.Ask("list 120"), "ok -1|Barley|Canola|corn|Flax|Milo|Oats|rice|Rye|Soybean|Wheat");
  EXPECT_EQ(c.Ask("list 121"),
            "ok -1|OUT OF GRAIN\\tMain I/O\\t12:05|HIGH LIMIT\\tFan/Heater #2\\t11:40|"
            "AIR SWITCH\\tFan/Heater #1\\t10:15");
  DriveTheControls(c);
  EXPECT_EQ(c.Ask("text 112"), "ok Pushed 1");
  EXPECT_EQ(c.Ask("state 102"), "ok visible=1 enabled=1 checked=1 pressed=0");
  EXPECT_EQ(c.Ask("state 103"), "ok visible=1 enabled=1 checked=1 pressed=0");  // follows
  EXPECT_EQ(c.Ask("state 104"), "ok visible=1 enabled=1 checked=0 pressed=0");
  EXPECT_EQ(c.Ask("state 105"), "ok visible=1 enabled=1 checked=1 pressed=0");
  EXPECT_EQ(c.Ask("state 106"), "ok visible=1 enabled=1 checked=1 pressed=0");
  EXPECT_EQ(c.Ask("text 132"), "ok Position 1");
  EXPECT_EQ(c.Ask("list 120").substr(0, 11), "ok 1|Barley");

  // Indicators and disabled buttons do nothing when touched.
  EXPECT_EQ(c.Ask("click 103"), "ok");
  EXPECT_EQ(c.Ask("state 103"), "ok visible=1 enabled=1 checked=1 pressed=0");
  EXPECT_EQ(c.Ask("click 111"), "ok");
  EXPECT_EQ(c.Ask("text 112"), "ok Pushed 1");

  // A held button reads as pressed.
  EXPECT_EQ(c.Ask("down 60 54"), "ok");
  EXPECT_EQ(c.Ask("state 1"), "ok visible=1 enabled=1 checked=0 pressed=1");
  EXPECT_EQ(c.Ask("up"), "ok");

  EXPECT_EQ(c.Ask("click 122"), "ok");  // delete the last line
  EXPECT_EQ(c.Ask("list 120"), "ok 1|Barley|Canola|corn|Flax|Milo|Oats|rice|Rye|Soybean");

  // The message box behind button 3.
  EXPECT_EQ(c.Ask("click 3"), "ok");
  EXPECT_EQ(c.Ask("box"),
            "ok  GALLERY QUESTION|Save the settings?\\nThe dryer keeps running.|Yes,No,Cancel");
  EXPECT_EQ(c.Ask("answer no"), "ok");
  EXPECT_EQ(c.Ask("box"), "err no message box");
  EXPECT_EQ(c.Ask("text 112"), "ok Answer: No");

  // Help > About through the command bar.
  EXPECT_EQ(c.Ask("tap 60 14"), "ok");
  EXPECT_EQ(c.Ask("tap 80 44"), "ok");
  EXPECT_EQ(c.Ask("box"), "ok About|Control gallery of the panel's window layer.|OK");
  EXPECT_EQ(c.Ask("answer OK"), "ok");
  EXPECT_EQ(c.Ask("quit"), "ok");
  EXPECT_EQ(gallery.Wait(10s), std::optional<int>(0));
}

TEST(GalleryTest, FileExitEndsTheProgramAndTheTapAnswersAtOnce) {
  const std::string socket = TempPath("exit.sock");
  ChildProcess gallery({GALLERY_PATH, "--headless", "--automation", socket});
  ASSERT_TRUE(gallery.Started());
  AutomationClient c;
  ASSERT_TRUE(c.Connect(socket, 20s));
  ASSERT_EQ(c.Ask("visible GALLERY"), "ok 1");
  EXPECT_EQ(c.Ask("tap 20 14"), "ok");  // File
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(c.Ask("tap 30 44"), "ok");  // Exit
  // The answer comes when the loop ends, not after an idle wait that can
  // never end (ten seconds); the program is gone soon after.
  EXPECT_EQ(gallery.Wait(5s), std::optional<int>(0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(GalleryTest, SdlWindowUnderXvfbShowsTheHeadlessFrame) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb";
  if (!OnPath("import")) GTEST_SKIP() << "no ImageMagick";

  // Xvfb picks a free display and writes its number to the pipe.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const std::string fd_text = std::to_string(pipe_fds[1]);
  ChildProcess xvfb({"/usr/bin/env", "Xvfb", "-displayfd", fd_text, "-screen", "0", "640x480x24",
                     "-nolisten", "tcp"});
  close(pipe_fds[1]);
  ASSERT_TRUE(xvfb.Started());
  std::string display_number;
  char ch = 0;
  while (read(pipe_fds[0], &ch, 1) == 1 && ch != '\n') display_number += ch;
  close(pipe_fds[0]);
  ASSERT_FALSE(display_number.empty()) << "Xvfb did not start";
  const std::string display = ":" + display_number;

  const std::string window_socket = TempPath("window.sock");
  const std::string headless_socket = TempPath("frame.sock");
  // SDL's video part opens D-Bus, whose library keeps global buffers to the
  // end of the process by design; under AddressSanitizer the windowed run
  // skips the leak check (the headless runs keep it for the program's own
  // code). Elsewhere the option is ignored.
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  const std::string no_leak_check = std::string("ASAN_OPTIONS=") +
                                    (asan_options ? std::string(asan_options) + ":" : "") +
                                    "detect_leaks=0";
  // Under Xvfb, SDL's video part runs Mesa's llvmpipe threads, which are not
  // instrumented: ThreadSanitizer reports their locking as races with ours.
  // The windowed child therefore reports none; the headless run keeps the
  // thread checks for the program's own code. Elsewhere the option is ignored.
  const char* tsan_options = std::getenv("TSAN_OPTIONS");
  const std::string no_race_reports = std::string("TSAN_OPTIONS=") +
                                      (tsan_options ? std::string(tsan_options) + ":" : "") +
                                      "report_bugs=0";
  ChildProcess window({GALLERY_PATH, "--automation", window_socket},
                      {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                       no_leak_check, no_race_reports});
  ChildProcess headless({GALLERY_PATH, "--headless", "--automation", headless_socket});
  AutomationClient w;
  AutomationClient h;
  ASSERT_TRUE(w.Connect(window_socket, 20s));
  ASSERT_TRUE(h.Connect(headless_socket, 20s));
  DriveTheControls(w);
  DriveTheControls(h);

  const std::string frame_png = TempPath("frame.png");
  ASSERT_EQ(h.Ask("shot " + frame_png), "ok");
  const std::optional<draw::Surface> frame = test_support::ReadPng(frame_png);
  std::remove(frame_png.c_str());
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->Dimensions(), (draw::Size{640, 480}));

  // The X server may show the last frame a moment after the program drew
  // it: look again for a while before giving up.
  const std::string screen_png = TempPath("screen.png");
  std::optional<draw::Surface> screen;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string cmd =
        "import -display " + display + " -window root '" + screen_png + "' 2>/dev/null";
    if (std::system(cmd.c_str()) == 0) screen = test_support::ReadPng(screen_png);
    if (screen && *screen == *frame) break;
    std::this_thread::sleep_for(200ms);
  }
  std::remove(screen_png.c_str());
  ASSERT_TRUE(screen) << "no screenshot of " << display;
  EXPECT_TRUE(*screen == *frame) << "the window differs from the headless frame";
  EXPECT_EQ(w.Ask("quit"), "ok");
  EXPECT_EQ(h.Ask("quit"), "ok");
  EXPECT_EQ(window.Wait(10s), std::optional<int>(0));
  EXPECT_EQ(headless.Wait(10s), std::optional<int>(0));
}

}  // namespace
}  // namespace platform::ui::testing
