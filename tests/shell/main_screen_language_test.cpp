// The main screen in the language the configuration file names: every
// picture of the button bar and the texts of the dryer picture, the status
// bar and the plenum view follow it, and English comes back when the file
// names English again. The main display's windows are still growing: when
// one changes on purpose, regenerate the three references with
// scripts/update-references and review them in all three languages.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dryer_session.h"
#include "platform/draw/surface.h"
#include "reference_image.h"

namespace {

namespace draw = platform::draw;

// As for the other screens: small against a changed text, large enough for
// antialiased edges rounded a little differently by another FreeType build.
constexpr int kChannelTolerance = 16;

struct LanguageCase {
  const char* name;       // the configuration file's content
  const char* reference;  // the main screen as it must look
};
const LanguageCase kCases[] = {
    {"English", "shell/references/main_screen_en.png"},
    {"Russian", "shell/references/main_screen_ru.png"},
    {"Czech", "shell/references/main_screen_cs.png"},
};

std::optional<draw::Surface> MainScreenIn(const std::string& language) {
  test_support::DryerSession::Options options;
  options.language = language;
  test_support::DryerSession session(options);
  EXPECT_TRUE(session.Start());
  EXPECT_EQ(session.Panel().Ask("visible BUTTON_BAR_WINDOW"), "ok 1");
  std::optional<draw::Surface> shot = session.Shot();
  EXPECT_TRUE(session.Quit());
  return shot;
}

// How many pixels of `area` differ between two shots.
int ChangedPixels(const draw::Surface& a, const draw::Surface& b, const draw::Rect& area) {
  int changed = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) changed += a.At(x, y) == b.At(x, y) ? 0 : 1;
  }
  return changed;
}

TEST(MainScreenLanguageTest, EveryPictureAndTextFollowsTheConfiguredLanguage) {
  std::optional<draw::Surface> english;
  for (const LanguageCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<draw::Surface> shot = MainScreenIn(c.name);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(test_support::MatchesReference(*shot, c.reference, kChannelTolerance));
    if (!english) {
      english = shot;
      continue;
    }
    ASSERT_EQ(shot->Dimensions(), english->Dimensions());
    // The five pictures of the button bar along the bottom, one by one.
    const int bar_top = shot->Height() - 45;
    const int fifth = shot->Width() / 5;
    for (int button = 0; button < 5; ++button) {
      const draw::Rect picture{button * fifth, bar_top, (button + 1) * fifth, shot->Height()};
      EXPECT_GT(ChangedPixels(*shot, *english, picture), 50) << "button " << button;
    }
    // The windows above the bar that draw texts of the language.
    const struct {
      const char* window;
      draw::Rect area;
    } kTextWindows[] = {
        {"dryer picture", {0, 0, 240, 420}},
        {"right status bar", {240, 0, 640, 40}},
        {"plenum view", {240, 245, 640, 420}},
    };
    for (const auto& w : kTextWindows) {
      EXPECT_GT(ChangedPixels(*shot, *english, w.area), 50) << w.window;
    }
  }
  // Back in English: the English picture again.
  const std::optional<draw::Surface> again = MainScreenIn("English");
  ASSERT_TRUE(again);
  EXPECT_EQ(ChangedPixels(*again, *english, {0, 0, again->Width(), again->Height()}), 0);
}

}  // namespace
