// The picture button as a screen's draw request paints it.
#include "look/picture_button.h"

#include <gtest/gtest.h>

#include "look/palette.h"
#include "platform/draw/canvas.h"

namespace {

namespace draw = platform::draw;

class PictureButtonTest : public ::testing::Test {
 protected:
  PictureButtonTest() : screen_(12, 12, kWall), canvas_(screen_) { picture_.Set(0, 0, kCorner); }

  // A 9 x 8 button at (2, 2), held down or not.
  void Draw(const draw::Surface* picture, bool pressed) {
    platform::ui::DrawItem item;
    item.canvas = &canvas_;
    item.rect = draw::Rect::FromSize(2, 2, 9, 8);
    item.pressed = pressed;
    look::DrawPictureButton(item, picture);
  }

  static constexpr draw::Color kWall{255, 255, 255};
  static constexpr draw::Color kCorner{0, 0, 200};
  static constexpr draw::Color kPicture{200, 0, 0};
  // Wider than the button, not as tall.
  draw::Surface picture_{20, 5, kPicture};
  draw::Surface screen_;
  draw::Canvas canvas_;
};

TEST_F(PictureButtonTest, ThePictureIsCutToTheButtonOnBlack) {
  Draw(&picture_, false);
  EXPECT_EQ(screen_.At(2, 2), kCorner);       // picture origin at the button's corner
  EXPECT_EQ(screen_.At(10, 6), kPicture);     // cut at the button's right edge
  EXPECT_EQ(screen_.At(11, 6), kWall);        // nothing beyond it
  EXPECT_EQ(screen_.At(5, 7), look::kBlack);  // below the picture, inside the button
  EXPECT_EQ(screen_.At(1, 1), kWall);
}

TEST_F(PictureButtonTest, AHeldButtonShowsAnInvertedRimOverThePicture) {
  Draw(&picture_, true);
  EXPECT_EQ(screen_.At(2, 2), draw::Rgb(255, 255, 55));  // the corner, inverted
  EXPECT_EQ(screen_.At(4, 4), draw::Rgb(55, 255, 255));  // third pixel of the rim
  EXPECT_EQ(screen_.At(5, 5), kPicture);                 // inside the rim
  EXPECT_EQ(screen_.At(6, 9), look::kWhite);             // black below the picture, inverted
  EXPECT_EQ(screen_.At(11, 11), kWall);
}

TEST_F(PictureButtonTest, AMissingPictureLeavesABlackButton) {
  Draw(nullptr, false);
  EXPECT_EQ(screen_.At(2, 2), look::kBlack);
  EXPECT_EQ(screen_.At(10, 9), look::kBlack);
  EXPECT_EQ(screen_.At(11, 10), kWall);
}

}  // namespace
