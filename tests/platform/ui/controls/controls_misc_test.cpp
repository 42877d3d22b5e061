// The command bar's menus, built-in pictures and static pictures.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/text.h"
#include "platform/ui/controls/command_bar.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/resource_pictures.h"

namespace platform::ui::testing {
namespace {

using CommandBarTest = ControlsTest;

// Each menu has one item with its own command, so the id that arrives tells which menu was used.
std::vector<Menu> FileAndHelp() {
  return {{u"File", {{u"Exit", 40002}}}, {u"Help", {{u"About", 40003}}}};
}

TEST_F(CommandBarTest, ChoosingAnItemPostsItsCommandAndClosesTheMenu) {
  const Window bar = h_.Gui([&] { return CreateCommandBar(parent_, FileAndHelp()); });
  ASSERT_TRUE(bar);
  EXPECT_EQ(h_.Gui([&] { return GetWindowRect(bar); }),
            (draw::Rect{0, 0, kScreenWidth, kCommandBarHeight}));
  // "Help" is the second title, right of "File" (titles are padded by 10
  // pixels each side and 2 apart).
  const int help_x = 2 + draw::MeasureText(look::LabelFont(), u"File").width + 20 + 2 + 5;
  // If "File" measures 30 pixels, help_x is 2 + 30 + 20 + 2 + 5 = 59, five pixels into the second
  // title.
  h_.Tap(help_x, kCommandBarHeight / 2);
  ASSERT_TRUE(h_.Gui([] { return OpenCommandMenu(); }));
  // The menu lies below the title; its first item is About.
  h_.Tap(help_x + 10, kCommandBarHeight + 15);
  EXPECT_FALSE(h_.Gui([] { return OpenCommandMenu(); }));
  // Taking the events also empties the record, so the check at the end sees only what the File
  // menu caused.
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{Command(40003)}));

  // File, then a touch away from the menu: closed, nothing chosen.
  h_.Tap(10, kCommandBarHeight / 2);
  EXPECT_TRUE(h_.Gui([] { return OpenCommandMenu(); }));
  h_.Tap(500, 400);
  EXPECT_FALSE(h_.Gui([] { return OpenCommandMenu(); }));
  EXPECT_TRUE(TakeEvents().empty());
}

TEST(ResourcePictureTest, DecodedOnceAndCachedBrokenOnesGiveNothing) {
  // The registered pictures are shared beyond this test, so they are cleared before and after it.
  ClearResourcePictures();
  draw::Surface blue(4, 3, {0, 0, 255});
  static const std::vector<std::uint8_t> bmp = draw::EncodeBmp24(blue);
  // Has the bitmap signature but is only 5 bytes long, shorter than the 14-byte file header.
  static const std::uint8_t broken[] = {'B', 'M', 1, 2, 3};
  RegisterResourcePicture(595, bmp);
  RegisterResourcePicture(596, broken);
  const auto first = ResourcePicture(595);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, blue);
  // Compares addresses, not pixels: the second request must return the same decoded object.
  EXPECT_EQ(ResourcePicture(595).get(), first.get());
  EXPECT_EQ(ResourcePicture(596), nullptr);
  EXPECT_FALSE(ResourcePictureError(596).empty());
  // This id was never registered, and it gives null just as the broken picture does.
  EXPECT_EQ(ResourcePicture(597), nullptr);
  ClearResourcePictures();
}

using StaticPictureTest = ControlsTest;

TEST_F(StaticPictureTest, ShowsTheResourceNamedInItsText) {
  ClearResourcePictures();
  RegisterResourcePicture(254, draw::Surface(20, 10, {255, 255, 0}));
  Make(kStaticClass, u"#254", {50, 50, 100, 100}, kStaticPicture, 1);
  const Window other = Make(kStaticClass, u"", {150, 50, 200, 100}, kStaticPicture, 2);
  h_.Gui([&] {
    SetStaticPicture(other, std::make_shared<const draw::Surface>(2, 2, draw::Color{0, 0, 255}));
  });
  h_.Settle();
  EXPECT_EQ(h_.Pixel(50, 50), (draw::Color{255, 255, 0}));
  // The 20 by 10 picture starts at (50, 50), so (69, 59) is its last pixel and (70, 60) lies just
  // outside.
  EXPECT_EQ(h_.Pixel(69, 59), (draw::Color{255, 255, 0}));
  EXPECT_NE(h_.Pixel(70, 60), (draw::Color{255, 255, 0}));  // outside the picture
  // The last pixel of the 2 by 2 picture placed at (150, 50).
  EXPECT_EQ(h_.Pixel(151, 51), (draw::Color{0, 0, 255}));
  ClearResourcePictures();
}

}  // namespace
}  // namespace platform::ui::testing
