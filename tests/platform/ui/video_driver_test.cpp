// The SDL video driver the panel opens its display with, for each kind of
// machine it starts on. Test machines have no console to draw on, so these
// cases check the choice, not the driver.
#include "platform/ui/video_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/sdl_display.h"

namespace platform::ui {
namespace {

struct Case {
  const char* name;
  std::map<std::string, std::string> env;
  std::vector<std::string> drivers;
};

const Case kCases[] = {
    {"ConsoleWithoutDisplayServer", {}, {"kmsdrm"}},
    {"EmptyValuesCountAsUnset",
     {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
     {"kmsdrm"}},
    {"X11Desktop", {{"DISPLAY", ":0"}}, {"x11"}},
    {"WaylandWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {"wayland"}},
    {"WaylandFirstThenXWayland",
     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
     {"wayland", "x11"}},
    {"UserChoiceWinsOverDisplayServers",
     {{"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
     {"x11"}},
    {"UserChoiceWinsOnTheConsole", {{"SDL_VIDEODRIVER", "offscreen"}}, {"offscreen"}},
    {"UserListInOrderWithoutBlanksOrEmptyNames",
     {{"SDL_VIDEODRIVER", " wayland, ,x11 ,"}},
     {"wayland", "x11"}},
    {"UserListOfNothingIsNoChoice", {{"SDL_VIDEODRIVER", " , "}, {"DISPLAY", ":1"}}, {"x11"}},
};

class VideoDriverTest : public ::testing::TestWithParam<Case> {};

TEST_P(VideoDriverTest, ChoosesDriversFromTheEnvironment) {
  const Case& c = GetParam();
  const auto choice = ChooseVideoDrivers([&](const char* name) -> const char* {
    const auto it = c.env.find(name);
    return it == c.env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(choice.drivers, c.drivers);
  EXPECT_FALSE(choice.reason.empty());
}

INSTANTIATE_TEST_SUITE_P(Environments, VideoDriverTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A driver that cannot start gives way to the next; SDL's "dummy" driver
// opens without any screen, so the way through the list runs here.
TEST(SdlDisplayTest, TriesTheNextDriverAndNamesEveryFailure) {
  {
    SdlDisplay display("t", {{"no-such-driver", "dummy"}, "test"});
    ASSERT_TRUE(display.Ok()) << display.Error();
    EXPECT_EQ(display.Driver(), "dummy");
  }
  SdlDisplay display("t", {{"no-such-driver", "nor-this"}, "the reason"});
  EXPECT_FALSE(display.Ok());
  EXPECT_TRUE(display.Driver().empty());
  for (const char* part : {"no-such-driver: ", "nor-this: ", "tried as the reason"}) {
    EXPECT_NE(display.Error().find(part), std::string::npos) << display.Error();
  }
}

}  // namespace
}  // namespace platform::ui
