// The burner mode (dialog 177) and burner differential (dialog 170)
// dialogs: their rules, apart from their windows, and their servers.
//
// Both edit fields whose elements run in reverse order: `fh_config` at
// offset 106 is fan/heater 1 (item 39) down to 101 for fan/heater 6, and
// `plenum_diff` at 100 is plenum 1 (item 33) down to 95 for plenum 6.
#pragma once

#include <array>
#include <cstdint>

#include "link/link_state.h"
#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kFanHeaters = 6;
inline constexpr int kPlenums = 6;

// The element of `fh_config` (and of `plenum_diff`) for fan/heater (plenum)
// `n`, 1..6.
constexpr int ReverseElement(int n) {
  return 6 - n;
}

// Bits 0 and 1 of a fan/heater's `fh_config` byte.
enum class BurnerMode : std::uint8_t { kHiLo = 0, kOnOff = 1, kNone = 2, kAuto = 3 };
inline constexpr std::uint8_t kBurnerModeBits = 0x03;

// One working mode per fan/heater: the dialog's three marks show it, so
// they can never disagree.
class BurnerModes {
 public:
  // Opening: the requests start from the `fh_config` bytes.
  explicit BurnerModes(dryer_link::LinkState& state);

  BurnerMode Mode(int fan_heater) const { return modes_[fan_heater - 1]; }
  // SELECT: HI / LO, then ON / OFF, then AUTO, then HI / LO again; a
  // fan/heater with no mode keeps none.
  void Select(int fan_heater);
  // A mark pressed by itself: its mode, or none when it was the marked one.
  void Press(int fan_heater, BurnerMode mode);
  void SetAll(BurnerMode mode);
  // ACCEPT: each request gets its mode in bits 0 and 1 (none counts as
  // HI / LO); the items whose request differs from the status copy go out.
  void Accept();

 private:
  dryer_link::LinkState& state_;
  std::array<BurnerMode, kFanHeaters> modes_{};
};

class BurnerDifferentials {
 public:
  // Opening: the requests start from the `plenum_diff` bytes; plenum 1 is
  // selected.
  explicit BurnerDifferentials(dryer_link::LinkState& state);

  int selected() const { return selected_; }
  void SelectPlenum(int plenum) { selected_ = plenum; }
  // The requested differential of `plenum`.
  int Differential(int plenum) const;
  // A differential button: stored at once for the selected plenum.
  void SetDifferential(int degrees);
  // ACCEPT: the items whose request differs from the status copy go out.
  void Accept();

 private:
  dryer_link::LinkState& state_;
  int selected_ = 1;
};

int ServeBurnerMode(const shell::DialogRequest& request);
int ServeBurnerDifferential(const shell::DialogRequest& request);

}  // namespace setup
