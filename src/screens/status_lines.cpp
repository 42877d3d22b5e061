/*
 * Decodes status bytes at fixed offsets into a picture variant, fan images and finished lines of
 * text. The line functions test the special states first, such as batch mode or replaced unload
 * figures, and then choose a text id by the dryer type or a code byte. A Line without a colour
 * leaves that choice to the caller. MeterRollLine and MeterRollPercent rest on the same tests and
 * the same scale, so the written and the numeric speed agree as long as both are changed together.
 */
#include "screens/status_lines.h"

#include "look/temperature_text.h"

namespace screens {

namespace {

constexpr int kUnitsReplacedText = 281;  // the sensor is off: no unload figures
constexpr int kRateLabel = 280;
constexpr int kRateTonnesLabel = 279;
constexpr int kTotalLabel = 283;
constexpr int kTotalTonnesLabel = 284;
constexpr int kMeterRollLabel = 282;
constexpr int kBatchCountLabel = 296;
constexpr int kSetpointLabel = 288;
constexpr int kAutoText = 34;
constexpr int kManualText = 270;

std::u16string Joined(const std::u16string& label, const std::u16string& value) {
  return label + u" " + value;
}

// This one flag replaces the unload rate, the total and, outside batch mode, the meter roll speed
// with a single text.
bool UnloadFiguresReplaced(const Snapshot& s) {
  return Bit(s, 49, 5);
}

// Consulted for types 1, 4 and 5; StateLine judges the other types by byte 201 or bit 1 of byte
// 179.
bool Automatic(const Snapshot& s) {
  return Bit(s, 187, 7);
}

Line Green(std::u16string text) {
  return {std::move(text), look::kGreen};
}
Line Red(std::u16string text) {
  return {std::move(text), look::kRed};
}

}  // namespace

PictureVariant ChoosePictureVariant(const Snapshot& s) {
  // Codes 1 and 2 settle the picture; the flags in byte 225 matter for the other codes only.
  switch (s.Byte(4)) {
    case 1:
      return PictureVariant::kTwoModule;
    case 2:
      return PictureVariant::kThreeModule;
    default:
      break;
  }
  const bool port = Bit(s, 225, 7);
  const bool qx_series = Bit(s, 225, 5);
  // The bin needs bit 5 set and bit 7 clear: 0x20 gives kBin, 0xA0 gives kSingleModule.
  return !port && qx_series ? PictureVariant::kBin : PictureVariant::kSingleModule;
}

FanImage FanImageOf(const Snapshot& s, int n) {
  // The bytes run downwards: fan 1 is at 130 and 136, fan 6 at 125 and 131. An n of 0 would read
  // fan 6's second byte as its first, so n must stay within 1 to 6.
  const std::uint8_t state_a = s.Byte(131 - n);
  const std::uint8_t state_b = s.Byte(137 - n);
  // Bit 1 outranks bit 0, and the flame bit of the other byte counts only when bit 1 is set.
  if ((state_b & 0x02) != 0) return (state_a & 0x04) != 0 ? FanImage::kFlame : FanImage::kBurnerOn;
  return (state_b & 0x01) != 0 ? FanImage::kFan : FanImage::kOff;
}

// For values from 0 up: 153 gives 15.3 and 7 gives 0.7. A negative value would put a sign on both
// parts.
std::u16string Tenths(int value) {
  return Format("%d.%1d", value / 10, value % 10);
}

Line ModeLine(const Snapshot& s, const Texts& texts) {
  const int mode = s.Byte(8);
  if (mode == 1) return {texts(291), {}};
  // Any code other than 0 and 1 ends here, so the dryer type decides the text for code 0 alone.
  if (mode != 0) return {texts(292), {}};
  switch (McType(s)) {
    case 2:
      return {u"3 SPEED", {}};
    case 4:
      return {texts(77), {}};
    case 3:
      return {texts(79), {}};
    case 1:
      return {texts(265), {}};
    case 5:
      return {texts(289), {}};
    default:
      return {texts(290), {}};
  }
}

Line StateLine(const Snapshot& s, const Texts& texts) {
  if (BatchMode(s)) {
    const std::uint8_t flags = s.Byte(257);
    int id = 268;
    // Bit 5 is tested first, then bit 4, and bit 6 counts only when both are clear: 0x60 gives
    // 265, not 267.
    if ((flags & 0x20) != 0) {
      id = (flags & 0x10) != 0 ? 264 : 265;
    } else if ((flags & 0x10) != 0) {
      id = 266;
    } else if ((flags & 0x40) != 0) {
      id = 267;
    }
    return Green(texts(id));
  }
  switch (const int type = McType(s)) {
    case 1:
      if (!Automatic(s)) return Red(texts(kManualText));
      return Green(texts(Bit(s, 187, 6) ? 33 : 269));
    case 4:
    case 5:
      if (!Automatic(s)) return Red(texts(kManualText));
      // Text 271 belongs to type 4; type 5 with the same bit set still gets the ordinary automatic
      // text.
      return Green(texts(Bit(s, 224, 7) && type == 4 ? 271 : kAutoText));
    case 2: {
      const int speed = s.Byte(201);
      return speed >= 5 && speed <= 7 ? Green(texts(kAutoText)) : Red(texts(kManualText));
    }
    default: {
      // An even byte 8 needs byte 201 to be exactly 3; an odd one ignores byte 201 and needs bit 1
      // of byte 179 clear.
      const bool running = s.Byte(8) % 2 == 0 ? s.Byte(201) == 3 : !Bit(s, 179, 1);
      return running ? Green(texts(kAutoText)) : Red(texts(kManualText));
    }
  }
}

Line StageLine(const Snapshot& s, const Texts& texts) {
  const int stage = s.Byte(245);
  // Bit 1 of byte 280, under which the right status bar can show its auto-start countdown, comes
  // before every stage label.
  if (Bit(s, 280, 1)) return {Format("AS %d", stage), {}};
  const auto with_stage = [&](int label) {
    return Line{Joined(texts(label), Format("%d", stage)), {}};
  };
  const int type = McType(s);
  if (type == 2) {
    const int speed = s.Byte(201);
    return with_stage(speed == 5 ? 272 : speed == 6 ? 274 : 273);
  }
  if (type == 4 || type == 5) {
    if (!Automatic(s)) return with_stage(274);
    // Only the three low bits count. Codes 2, 5, 6 and 7 share the default label.
    switch (s.Byte(220) & 0x07) {
      case 4:
        return with_stage(272);
      case 3:
        return with_stage(275);
      case 1:
        return with_stage(276);
      case 0:
        return with_stage(274);
      default:
        return with_stage(273);
    }
  }
  const int select = s.Byte(155);
  if (select == 2) return with_stage(272);
  // Any selection other than 0 and 2 gets a two-part number: stage 3 with 1 in byte 223 reads 3.1.
  if (select != 0) return {Joined(texts(273), Format("%d.%d", stage, s.Byte(223))), {}};
  if (Bit(s, 187, 6)) return {texts(277), {}};
  return with_stage(278);
}

Line MeterRollLine(const Snapshot& s, const Texts& texts) {
  // Tested before the sensor flag, so the batch count is shown even when the unload figures are
  // replaced.
  if (BatchMode(s)) return {Joined(texts(kBatchCountLabel), Format("%d", Be16(s, 221))), {}};
  if (UnloadFiguresReplaced(s)) return {texts(kUnitsReplacedText), {}};
  const int speed = Be16(s, 197);
  // The same raw 1205 reads 12.05 in hundredths and 120.5 in tenths; the padding to two digits
  // keeps the zero in 12.05.
  const std::u16string value = MeterRollInHundredths(s)
                                   ? Format("%d.%02d", speed / 100, speed % 100)
                                   : Format("%d.%01d", speed / 10, speed % 10);
  return {Joined(texts(kMeterRollLabel), value), {}};
}

bool MeterRollInHundredths(const Snapshot& s) {
  return Bit(s, 225, 5);
}

std::optional<double> MeterRollPercent(const Snapshot& s) {
  // These are the two cases in which MeterRollLine writes no speed. An empty result differs from
  // 0.0, which is a real reading.
  if (BatchMode(s) || UnloadFiguresReplaced(s)) return std::nullopt;
  return Be16(s, 197) / (MeterRollInHundredths(s) ? 100.0 : 10.0);
}

Line UnloadRateLine(const Snapshot& s, const Texts& texts, look::Units units, UnloadForm form) {
  if (UnloadFiguresReplaced(s)) return {texts(kUnitsReplacedText), {}};
  const int rate = Be16(s, 173);
  // kCelsius stands for metric units as a whole here, so it also switches the rate to tonnes; the
  // bin form keeps bushels regardless.
  if (units == look::Units::kCelsius && form != UnloadForm::kBin) {
    return {Joined(texts(kRateTonnesLabel),
                   Format("%lld", static_cast<long long>(look::BushelsToMetricTonnes(rate)))),
            {}};
  }
  return {Joined(texts(kRateLabel), Format("%d", rate)), {}};
}

Line TotalLine(const Snapshot& s, const Texts& texts, look::Units units, UnloadForm form) {
  if (UnloadFiguresReplaced(s)) return {texts(kUnitsReplacedText), {}};
  const std::int64_t total = Le32(s, 164);
  constexpr int kUnitsPerBushel = 3600;
  // The raw total counts 3600ths of a bushel and the fraction is dropped: 7199 gives 1, 7200 gives
  // 2.
  long long shown = total / kUnitsPerBushel;
  int label = kTotalLabel;
  if (form == UnloadForm::kBin) {
    label = kTotalTonnesLabel;
  } else if (units == look::Units::kCelsius) {
    label = form == UnloadForm::kTwoModule ? kTotalLabel : kTotalTonnesLabel;
    // The order of the steps matters for rounding. From a raw 7199 the two-module form converts a
    // single whole bushel, while the standard form converts all 7199 and divides afterwards.
    shown = form == UnloadForm::kTwoModule ? look::BushelsToMetricTonnes(total / kUnitsPerBushel)
                                           : look::BushelsToMetricTonnes(total) / kUnitsPerBushel;
  } else if (form == UnloadForm::kTwoModule) {
    label = kTotalTonnesLabel;
  }
  return {Joined(texts(label), Format("%lld", shown)), {}};
}

Line GrainTemperatureLine(const Snapshot& s, look::Units units) {
  // Read as signed, so that a temperature below zero keeps its sign.
  return {look::FormatTemperature("%d %cF", look::ShowTenths(Be16Signed(s, 193), units)), {}};
}

Line MoistureOutLine(const Snapshot& s) {
  return {Tenths(Be16(s, 189)) + u"%", {}};
}

Line NoticeLine(const Snapshot& s, const Texts& texts) {
  // Bit 0 wins when both bits are set.
  if (Bit(s, 292, 0)) return {texts(285), {}};
  if (Bit(s, 292, 1)) return {texts(286), {}};
  return {texts(287), {}};
}

Line MoistureSetpointLine(const Snapshot& s, const Texts& texts) {
  return {texts(kSetpointLabel) + u": " + Tenths(Be16(s, 199)) + u"%", {}};
}

bool TemperatureRegulation(const Snapshot& s) {
  // The mask drops bits 6 and 7, which carry separate flags used by StateLine and Automatic.
  return (s.Byte(187) & 0x3F) == 1 || McType(s) == 5 || TemperatureRegulationThreeModule(s);
}

bool TemperatureRegulationThreeModule(const Snapshot& s) {
  // Bits 4 and 5 of byte 257 count in batch mode only; either one is enough.
  return (s.Byte(187) & 0x3F) == 1 || (BatchMode(s) && (s.Byte(257) & 0x30) != 0);
}

bool BatchNoticeCondition(const Snapshot& s) {
  return Bit(s, 179, 1) && BatchMode(s) && Bit(s, 188, 6);
}

}  // namespace screens
