/*
 * Holds the editing rules behind the two burner dialogs, using the link's request slots as the
 * place where edits wait. Each constructor loads the slots with start values, and Accept sends the
 * items whose slot differs from the status copy. Modes are kept apart in `modes_` and merged into
 * the slots on Accept, while differentials are written to the slots as they are picked.
 */
#include "setup/burner_settings.h"

#include <array>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"

namespace setup {

namespace f = dryer_link;

namespace {

// Copies the field's start values (requested while pending, else the
// status copy) into its request slots, without raising anything.
void StartRequests(f::LinkState& state, f::Field field) {
  for (int i = 0; i < field.count; ++i) {
    state.requested.Set(field.At(i), static_cast<std::uint8_t>(f::StartValue(state, field, i)));
  }
}

// Raises each element's item whose request differs from the status copy.
void SendDiffering(f::LinkState& state, f::Field field) {
  // One snapshot serves the whole loop, so all elements are compared with the same status.
  const f::StatusSnapshot s = state.status.Snapshot();
  for (int i = 0; i < field.count; ++i) {
    const std::uint8_t request = state.requested.Get(field.At(i));
    if (request != s.Byte(field, i)) {
      const std::array<std::uint8_t, 1> bytes{request};
      f::CommitItem(state, f::ItemFor(field, i), bytes);
    }
  }
}

}  // namespace

BurnerModes::BurnerModes(f::LinkState& state) : state_(state) {
  StartRequests(state_, f::kFhConfig);
  for (int n = 1; n <= kFanHeaters; ++n) {
    // Only the two mode bits are taken; the rest of the byte stays in the slot for Accept to
    // preserve.
    const std::uint8_t request = state_.requested.Get(f::kFhConfig.At(ReverseElement(n)));
    modes_[n - 1] = static_cast<BurnerMode>(request & kBurnerModeBits);
  }
}

void BurnerModes::Select(int fan_heater) {
  BurnerMode& mode = modes_[fan_heater - 1];
  switch (mode) {
    case BurnerMode::kHiLo:
      mode = BurnerMode::kOnOff;
      break;
    case BurnerMode::kOnOff:
      mode = BurnerMode::kAuto;
      break;
    case BurnerMode::kAuto:
      mode = BurnerMode::kHiLo;
      break;
    case BurnerMode::kNone:
      break;
  }
}

void BurnerModes::Press(int fan_heater, BurnerMode mode) {
  BurnerMode& current = modes_[fan_heater - 1];
  // Pressing AUTO while AUTO is set gives kNone; pressing it in any other mode gives AUTO.
  current = current == mode ? BurnerMode::kNone : mode;
}

void BurnerModes::SetAll(BurnerMode mode) {
  modes_.fill(mode);
}

void BurnerModes::Accept() {
  for (int n = 1; n <= kFanHeaters; ++n) {
    const int offset = f::kFhConfig.At(ReverseElement(n));
    const BurnerMode mode = modes_[n - 1] == BurnerMode::kNone ? BurnerMode::kHiLo : modes_[n - 1];
    const std::uint8_t request = state_.requested.Get(offset);
    // Replaces bits 0 and 1 and keeps the other six: a request of 0x44 with AUTO becomes 0x47.
    state_.requested.Set(offset, static_cast<std::uint8_t>((request & ~kBurnerModeBits) |
                                                           static_cast<std::uint8_t>(mode)));
  }
  // Must follow the loop, because it compares the finished slots with the status.
  SendDiffering(state_, f::kFhConfig);
}

BurnerDifferentials::BurnerDifferentials(f::LinkState& state) : state_(state) {
  StartRequests(state_, f::kPlenumDiff);
}

int BurnerDifferentials::Differential(int plenum) const {
  return state_.requested.Get(f::kPlenumDiff.At(ReverseElement(plenum)));
}

void BurnerDifferentials::SetDifferential(int degrees) {
  // The value is narrowed to a byte with no range check here; the dialog's buttons pass 1 to 5.
  state_.requested.Set(f::kPlenumDiff.At(ReverseElement(selected_)),
                       static_cast<std::uint8_t>(degrees));
}

void BurnerDifferentials::Accept() {
  SendDiffering(state_, f::kPlenumDiff);
}

}  // namespace setup
