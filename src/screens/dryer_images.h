// The dryer picture's built-in images, by the resource numbers the picture
// screens name them with, at their catalogue sizes. The panel draws them
// itself (no artwork files to lose): each is painted once, the first time
// it is asked for, and kept.
#pragma once

#include "platform/draw/surface.h"
#include "screens/status_lines.h"

namespace screens {

// The image of number `number`; an empty surface for a number that is not
// in the catalogue.
const platform::draw::Surface& DryerImage(int number);

enum class FanSize { kLarge, kMedium, kSmall };
// The number of a fan image; a phase outside 0..2 gives phase 0.
int FanImageNumber(FanSize size, FanImage image, int phase);

// Rotor and meter roll images of each tower picture, phase 0 (the two
// further phases follow: rotor 310, 311, 316 of the single module are the
// one exception).
enum class Tower { kSingle, kTwo, kThree };
int RotorImageNumber(Tower tower, int phase);
int MeterRollImageNumber(Tower tower, int phase);

// Catalogue numbers.
inline constexpr int kSingleTowerImage = 367;
inline constexpr int kTwoModuleTowerImage = 324;
inline constexpr int kThreeModuleTowerImage = 323;
inline constexpr int kBinImage = 406;
inline constexpr int kBinFlameImage = 408;
inline constexpr int kBinDrumImage = 418;
inline constexpr int kBinSpoutImage = 422;
inline constexpr int kBinHopperImage = 425;
inline constexpr int kBinPipeImage = 430;
inline constexpr int kGreenLampImage = 428;
inline constexpr int kRedLampImage = 429;
inline constexpr int kGreenArrowLampImage = 433;
inline constexpr int kRedArrowLampImage = 434;
inline constexpr int kLogoOneGreyImage = 485;
inline constexpr int kLogoOneBlackImage = 490;
inline constexpr int kLogoTwoGreyImage = 487;
inline constexpr int kLogoTwoBlackImage = 489;
inline constexpr int kTelephoneImage = 462;

// A phase outside 0..2 is drawn as phase 0.
constexpr int ShownPhase(int phase) {
  return phase >= 0 && phase <= 2 ? phase : 0;
}

}  // namespace screens
