// What the dryer picture writes beside the drawing: the choice of picture,
// each fan's image, and the status lines (mode, state, stage, meter roll,
// unload rate, total, grain temperature, moisture out, notice). Pure
// functions of one snapshot, the units and the language's texts, so that
// every rule can be checked without a window.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "look/palette.h"
#include "look/units.h"
#include "screens/frame_reading.h"

namespace screens {

// The language's text of a string id (lang::GetText in the program).
using Texts = std::function<std::u16string(int)>;

enum class PictureVariant { kSingleModule, kTwoModule, kThreeModule, kBin };
PictureVariant ChoosePictureVariant(const Snapshot& s);

enum class FanImage { kOff, kFan, kBurnerOn, kFlame };
// The image of fan/heater `n` (1..6) from its two state bytes.
FanImage FanImageOf(const Snapshot& s, int n);

// A line of text, with the colour it sets itself (none: the caller's).
struct Line {
  std::u16string text;
  std::optional<look::Color> color;
};

// "%d.%1d" of a value in tenths.
std::u16string Tenths(int value);

Line ModeLine(const Snapshot& s, const Texts& texts);
Line StateLine(const Snapshot& s, const Texts& texts);
Line StageLine(const Snapshot& s, const Texts& texts);
// In batch mode the meter roll line gives way to the batch count.
Line MeterRollLine(const Snapshot& s, const Texts& texts);
// "QX SERIES" dryers report the meter roll speed in hundredths, the others
// in tenths.
bool MeterRollInHundredths(const Snapshot& s);
// The meter roll speed the line shows, in percent; nothing where the line
// shows something else (the batch count, the notice that the sensor is off).
std::optional<double> MeterRollPercent(const Snapshot& s);

// How a picture labels and converts the unload figures: the two-module
// picture swaps the total's labels and divides before converting; the bin
// picture shows bushels only.
enum class UnloadForm { kStandard, kTwoModule, kBin };
Line UnloadRateLine(const Snapshot& s, const Texts& texts, look::Units units,
                    UnloadForm form = UnloadForm::kStandard);
Line TotalLine(const Snapshot& s, const Texts& texts, look::Units units,
               UnloadForm form = UnloadForm::kStandard);

Line GrainTemperatureLine(const Snapshot& s, look::Units units);
Line MoistureOutLine(const Snapshot& s);
Line NoticeLine(const Snapshot& s, const Texts& texts);
// "%s: %d.%1d%%" with the setpoint label and the moisture setpoint.
Line MoistureSetpointLine(const Snapshot& s, const Texts& texts);

// Temperature regulation as the single-module and two-module pictures
// read it; the three-module picture leaves out the temperature scheme.
bool TemperatureRegulation(const Snapshot& s);
bool TemperatureRegulationThreeModule(const Snapshot& s);

// The batch notice's condition: unload switch, staged batch, dryer running.
bool BatchNoticeCondition(const Snapshot& s);

}  // namespace screens
