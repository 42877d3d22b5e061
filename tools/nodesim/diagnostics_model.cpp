#include "nodesim/diagnostics_model.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "link/status_frame.h"

namespace nodesim {
namespace {

namespace f = dryer_link;

constexpr int kOutputMaximumDefault = 190;
constexpr int kOutputMinimumDefault = 32;

// The lights by output, J1-01 first: which fan/heater's fan or burner lights
// it (0: none). The fan/heater state bytes run from fan/heater 6.
struct LightSource {
  int fan_heater;
  bool burner;
};
constexpr std::array<LightSource, 16> kLightSources = {{
    {0, false},  // J1-01 spare
    {6, true},
    {6, false},
    {5, true},
    {5, false},
    {4, true},
    {4, false},
    {3, true},
    {3, false},  // J2-01 fan 3
    {2, true},
    {2, false},
    {1, true},
    {1, false},
    {0, false},  // J2-06 load
    {0, false},  // J2-07 unload
    {0, false},  // J2-08 start
}};
constexpr std::uint8_t kStateAFanRunning = 0x01;
constexpr std::uint8_t kStateABurnerOn = 0x02;

// The bit of output `index` in its byte: J1 bits 0 to 7, J2 bits 7 down to 0.
int LightBit(int index) {
  return index < 8 ? index : 15 - index;
}

struct Correction {
  f::Field reading;
  f::Field offset;
  int index;
};
// Moistures and grain temperatures, both in tenths, with the offsets of
// `sensor_cal_a` (dry, wet moisture) and `sensor_cal_b` (dry, wet
// temperature).
constexpr std::array<Correction, 4> kCorrections = {{
    {f::kMoistureOut, f::kSensorCalA, 0},
    {f::kMoistureIn, f::kSensorCalA, 1},
    {f::kGrainTempOut, f::kSensorCalB, 0},
    {f::kGrainTempIn, f::kSensorCalB, 1},
}};

// The air-switch test per fan/heater. Its bytes run from fan/heater 6, like
// the state bytes, so fan/heater n is element 6 - n of each group.
constexpr std::uint8_t kConfigTestDisabled = 0x04;
constexpr std::uint8_t kStateCTestPassed = 0x01;
constexpr std::uint8_t kStateCTestFailed = 0x02;
constexpr std::uint8_t kStateCTestDisabled = 0x04;
constexpr std::uint8_t kStateCAirSwitchBits = 0x07;
// Offset 148 (fan/heater 1's byte) also carries the dryer-wide state in
// which the test cannot be switched on or off.
constexpr std::uint8_t kStateCTestLocked = 0x08;
constexpr std::uint8_t kAuxCheckDryer = 0x20;
constexpr std::uint8_t kAdjustZeroBushels = 0x08;
// Fan/heaters present by `fh_count_code`; another code has none.
constexpr std::array<int, 5> kPresentByCode = {1, 2, 3, 4, 6};

int FanHeatersPresent(const std::uint8_t* image) {
  const auto code = static_cast<std::size_t>(f::DecodeField(image, f::kFhCountCode));
  return code < kPresentByCode.size() ? kPresentByCode[code] : 0;
}

std::uint8_t WithBits(std::uint8_t byte, std::uint8_t bits, bool on) {
  return static_cast<std::uint8_t>(on ? byte | bits : byte & ~bits);
}

// The value that `word` names in `table`.
template <typename T, std::size_t N>
bool ParseWord(const std::string& word, const std::array<std::pair<std::string_view, T>, N>& table,
               T& out) {
  for (const auto& [name, value] : table) {
    if (word == name) {
      out = value;
      return true;
    }
  }
  return false;
}

bool ParseNumber(const std::string& word, int low, int high, int& out) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(word, &used);
    if (used != word.size() || value < low || value > high) return false;
    out = value;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void DiagnosticsModel::Initialise(std::uint8_t* image) {
  f::EncodeField(image, f::kSensorCalV, kOutputMaximumDefault, 0);
  f::EncodeField(image, f::kSensorCalV, kOutputMinimumDefault, 1);
}

void DiagnosticsModel::Tick(std::uint8_t* image) {
  WriteLights(image);
  ApplyCalibration(image);
  ApplyInputs(image);
  ApplyAirSwitch(image);
  // The dryer model has zeroed the bushel counter in this tick: the request
  // is done, so the next adjustment the panel sends does not zero it again.
  const auto adjust = static_cast<std::uint8_t>(f::DecodeField(image, f::kMrAdjustMode));
  f::EncodeField(image, f::kMrAdjustMode, WithBits(adjust, kAdjustZeroBushels, false));
}

void DiagnosticsModel::WriteLights(std::uint8_t* image) const {
  std::uint8_t active[2] = {0, 0};
  std::uint8_t shorted[2] = {0, 0};
  for (int i = 0; i < 16; ++i) {
    const LightSource& source = kLightSources[i];
    bool lit = false;
    if (source.fan_heater != 0) {
      const auto state =
          static_cast<std::uint8_t>(f::DecodeField(image, f::kFhStateA, 6 - source.fan_heater));
      lit = (state & (source.burner ? kStateABurnerOn : kStateAFanRunning)) != 0;
    }
    const Override o = lights_[i];
    if (o != Override::kAuto) lit = o == Override::kOn;
    const auto bit = static_cast<std::uint8_t>(1u << LightBit(i));
    if (lit) active[i / 8] |= bit;
    if (o == Override::kShorted) shorted[i / 8] |= bit;
  }
  f::EncodeField(image, f::kDioLightActive1, active[0]);
  f::EncodeField(image, f::kDioLightActive2, active[1]);
  f::EncodeField(image, f::kDioLightShorted1, shorted[0]);
  f::EncodeField(image, f::kDioLightShorted2, shorted[1]);
}

void DiagnosticsModel::ApplyCalibration(std::uint8_t* image) {
  for (std::size_t i = 0; i < kCorrections.size(); ++i) {
    const Correction& c = kCorrections[i];
    const std::int64_t now = f::DecodeField(image, c.reading);
    // A value other than the one written here is a fresh reading.
    if (now != written_[i]) raw_[i] = now;
    const std::int64_t offset = f::DecodeField(image, c.offset, c.index);
    written_[i] = std::max<std::int64_t>(0, raw_[i] + offset);
    f::EncodeField(image, c.reading, written_[i]);
  }
}

void DiagnosticsModel::ApplyInputs(std::uint8_t* image) const {
  for (const HeldInput& in : inputs_) {
    const auto bit = static_cast<std::uint8_t>(1u << in.bit);
    image[in.offset] = in.on ? image[in.offset] | bit : image[in.offset] & ~bit;
  }
}

void DiagnosticsModel::ApplyAirSwitch(std::uint8_t* image) const {
  const int present = FanHeatersPresent(image);
  for (int n = 1; n <= 6; ++n) {
    const int g = 6 - n;
    auto config = static_cast<std::uint8_t>(f::DecodeField(image, f::kFhConfig, g));
    // In the locked state the dryer tests every air switch again unless it
    // asks for a check of itself first.
    if (n <= present && air_switch_locked_ && !check_dryer_ && (config & kConfigTestDisabled)) {
      config = WithBits(config, kConfigTestDisabled, false);
      f::EncodeField(image, f::kFhConfig, config, g);
    }
    const bool disabled = n <= present && (config & kConfigTestDisabled) != 0;
    // A result shows only when one is set: the plenum view puts it above
    // every other state, and a dryer shows it while it tests.
    std::uint8_t result = 0;
    if (n <= present && !disabled) {
      const Override o = air_switch_results_[static_cast<std::size_t>(n - 1)];
      if (o == Override::kOn) result = kStateCTestPassed;
      if (o == Override::kOff) result = kStateCTestFailed;
    }
    if (disabled) result |= kStateCTestDisabled;
    auto c = static_cast<std::uint8_t>(f::DecodeField(image, f::kFhStateC, g));
    c = static_cast<std::uint8_t>((c & ~kStateCAirSwitchBits) | result);
    if (n == 1) c = WithBits(c, kStateCTestLocked, air_switch_locked_);
    f::EncodeField(image, f::kFhStateC, c, g);
  }
  const auto aux = static_cast<std::uint8_t>(f::DecodeField(image, f::kAuxFlags));
  f::EncodeField(image, f::kAuxFlags, WithBits(aux, kAuxCheckDryer, check_dryer_));
}

std::string DiagnosticsModel::DescribeAirSwitch(const std::uint8_t* image) const {
  std::string line = "ok airswitch locked=" + std::string(air_switch_locked_ ? "on" : "off") +
                     " check=" + (check_dryer_ ? "on" : "off") + " disabled=";
  const int present = FanHeatersPresent(image);
  for (int n = 1; n <= present; ++n) {
    line += (f::DecodeField(image, f::kFhConfig, 6 - n) & kConfigTestDisabled) ? '1' : '0';
  }
  line += " results=";
  for (int n = 1; n <= present; ++n) {
    const auto c = static_cast<std::uint8_t>(f::DecodeField(image, f::kFhStateC, 6 - n));
    line += (c & kStateCTestFailed) ? 'F' : (c & kStateCTestPassed) ? 'P' : '-';
  }
  return line;
}

std::string DiagnosticsModel::AirSwitch(const std::vector<std::string>& a, std::uint8_t* image) {
  static const char* const kUsage =
      "error usage: airswitch [locked on|off | check on|off | FAN_HEATER(1-6) ok|failed|auto]";
  if (a.size() == 1) return DescribeAirSwitch(image);
  if (a.size() != 3) return kUsage;
  int fan_heater = 0;
  if (a[1] == "locked" || a[1] == "check") {
    if (a[2] != "on" && a[2] != "off") return kUsage;
    (a[1] == "locked" ? air_switch_locked_ : check_dryer_) = a[2] == "on";
  } else if (ParseNumber(a[1], 1, 6, fan_heater)) {
    static constexpr std::array<std::pair<std::string_view, Override>, 3> kResults = {
        {{"ok", Override::kOn}, {"failed", Override::kOff}, {"auto", Override::kAuto}}};
    Override o;
    if (!ParseWord(a[2], kResults, o)) return kUsage;
    air_switch_results_[static_cast<std::size_t>(fan_heater - 1)] = o;
  } else {
    return kUsage;
  }
  ApplyAirSwitch(image);
  return DescribeAirSwitch(image);
}

std::string DiagnosticsModel::Light(const std::vector<std::string>& a, std::uint8_t* image) {
  static const char* const kUsage = "error usage: light J1-01..J2-08 on|off|short|auto";
  if (a.size() != 3 || a[1].size() != 5 || a[1][0] != 'J' || a[1][2] != '-') return kUsage;
  int connector = 0, pin = 0;
  if (!ParseNumber(a[1].substr(1, 1), 1, 2, connector) || !ParseNumber(a[1].substr(3), 1, 8, pin)) {
    return kUsage;
  }
  static constexpr std::array<std::pair<std::string_view, Override>, 4> kStates = {
      {{"on", Override::kOn},
       {"off", Override::kOff},
       {"short", Override::kShorted},
       {"auto", Override::kAuto}}};
  Override o;
  if (!ParseWord(a[2], kStates, o)) return kUsage;
  lights_[(connector - 1) * 8 + pin - 1] = o;
  WriteLights(image);
  return "ok light " + a[1] + " " + a[2];
}

std::string DiagnosticsModel::Input(const std::vector<std::string>& a, std::uint8_t* image) {
  static const char* const kUsage = "error usage: input OFFSET(179-183, 225) BIT(0-7) on|off|auto";
  int offset = 0, bit = 0;
  if (a.size() != 4 || !ParseNumber(a[1], 179, 225, offset) || (offset > 183 && offset != 225) ||
      !ParseNumber(a[2], 0, 7, bit) || (a[3] != "on" && a[3] != "off" && a[3] != "auto")) {
    return kUsage;
  }
  std::erase_if(inputs_, [&](const HeldInput& in) { return in.offset == offset && in.bit == bit; });
  if (a[3] != "auto") inputs_.push_back({offset, bit, a[3] == "on"});
  ApplyInputs(image);
  return "ok input " + a[1] + " bit " + a[2] + " " + a[3];
}

}  // namespace nodesim
