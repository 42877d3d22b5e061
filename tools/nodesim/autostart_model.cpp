/*
 * Runs a timed start-up against the dryer's status image, with the request bit in that image as
 * its trigger. A tick reads the bit, moves the phase between idle, running and finished, then
 * writes the outcome back. The plan is computed once, when a sequence begins, and the image is
 * derived from it and the elapsed seconds. Commands that steer the sequence change the same state
 * and write the image at once, without waiting for the next tick.
 */
#include "nodesim/autostart_model.h"

#include <algorithm>

#include "link/status_frame.h"
#include "nodesim/scenario.h"

namespace nodesim {

namespace f = dryer_link;

namespace {

constexpr int kFansByCode[] = {1, 2, 3, 4, 6};  // by `fh_count_code`

constexpr std::uint8_t kRequested = 0x01;  // bit 0 of `auto_start_flags`
constexpr std::uint8_t kCounting = 0x02;   // `auto_start_state` bits
constexpr std::uint8_t kPaused = 0x04;
constexpr std::uint8_t kOffered = 0x40;
constexpr std::uint8_t kFinished = 0x80;
constexpr std::uint8_t kFanOn = 0x01;  // fan/heater state byte (131 to 136) bits
constexpr std::uint8_t kBurnerOn = 0x02;
constexpr std::uint8_t kUnloadOn = 0x01;      // bit 0 of `status_flags_b`
constexpr std::uint8_t kDryerRunning = 0x40;  // bit 6 of `run_flags`
constexpr int kSequenceLengthOffset = 318;    // T, then R and U, low byte first
// The bytes run downwards: fan/heater 1 is at 136, fan/heater 6 at 131.
constexpr int StateByte(int fan_heater) {
  return 137 - fan_heater;
}

void PutWord(std::uint8_t* image, int offset, int value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// With 3 fans and 600 seconds the step is 600 / 8 = 75: burners light at 75, 150 and 225, fans
// start at 38, 113 and 188, the first two burners stop at 375 and 450, and the unload starts at
// 450.
AutoStartModel::Plan AutoStartModel::MakePlan(int fans, int total) {
  // The burners light one after the other, bottom first, half a step after
  // their fans; each heats for half the sequence, the top one to the end,
  // and the unload follows at three quarters.
  Plan p;
  p.fans = fans;
  p.total = total;
  p.unload_start = total * 3 / 4;
  const int step = total / (2 * (fans + 1));
  for (int n = 1; n <= fans; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    p.heat_start[i] = step * n;
    p.fan_start[i] = p.heat_start[i] - step / 2;
    p.heat_end[i] = n == fans ? 0 : std::min(total, p.heat_start[i] + total / 2);
  }
  return p;
}

void AutoStartModel::Tick(std::uint8_t* image) {
  const bool requested = (image[f::kAutoStartFlags.offset] & kRequested) != 0;
  if (phase_ == Phase::kIdle) {
    // The run flag is looked at only while idle; a sequence under way no longer depends on it.
    if (requested && (image[f::kRunFlags.offset] & kDryerRunning) != 0) {
      image[f::kAutoStartFlags.offset] &= static_cast<std::uint8_t>(~kRequested);
    } else if (requested) {
      Begin(image);
    }
  } else if (!requested) {
    Cancel(image);
  } else if (phase_ == Phase::kRunning && !paused_ && ++ticks_ >= kTicksPerSecond) {
    // A pause stops the tick count as well, so the part of a second already counted is kept for
    // the resume.
    ticks_ = 0;
    if (++elapsed_ >= plan_.total) phase_ = Phase::kFinished;
  }
  Write(image);
}

void AutoStartModel::Begin(std::uint8_t* image) {
  // A code above 4 is treated as 4, which keeps the table index in range and gives six fans.
  const int code = std::min<int>(image[f::kFhCountCode.offset], 4);
  plan_ = MakePlan(kFansByCode[code], length_);
  phase_ = Phase::kRunning;
  paused_ = false;
  elapsed_ = 0;
  ticks_ = 0;
}

// Write leaves the outputs alone once idle, so they are switched off here, for all six fan/heaters
// whatever the plan held. Only the time left is zeroed; the rest of the sequence table stays as
// last written.
void AutoStartModel::Cancel(std::uint8_t* image) {
  phase_ = Phase::kIdle;
  paused_ = false;
  for (int n = 1; n <= 6; ++n) {
    image[StateByte(n)] &= static_cast<std::uint8_t>(~(kFanOn | kBurnerOn));
  }
  image[f::kStatusFlagsB.offset] &= static_cast<std::uint8_t>(~kUnloadOn);
  image[f::kAutoStartState.offset] &= static_cast<std::uint8_t>(~(kCounting | kPaused | kFinished));
  PutWord(image, kSequenceLengthOffset + 2, 0);
}

void AutoStartModel::Write(std::uint8_t* image) const {
  // Idle, the state byte is left to the rest of the dryer (and to the
  // control channel's "set").
  std::uint8_t& state = image[f::kAutoStartState.offset];
  if (offered_) state |= kOffered;
  if (phase_ == Phase::kIdle) return;
  state = static_cast<std::uint8_t>(state & ~(kCounting | kPaused | kFinished));
  state |= phase_ == Phase::kFinished ? kFinished : kCounting;
  if (paused_) state |= kPaused;

  PutWord(image, kSequenceLengthOffset, plan_.total);
  PutWord(image, kSequenceLengthOffset + 2, plan_.total - elapsed_);
  PutWord(image, kSequenceLengthOffset + 4, plan_.unload_start);
  for (int n = 1; n <= 6; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const bool present = n <= plan_.fans;
    // Start times fill offsets 294 to 305 and end times 306 to 317, two bytes each with fan/heater
    // 6 first; absent ones read zero.
    PutWord(image, 306 - 2 * n, present ? plan_.heat_start[i] : 0);
    PutWord(image, 318 - 2 * n, present ? plan_.heat_end[i] : 0);
    if (!present) continue;
    std::uint8_t bits = 0;
    if (elapsed_ >= plan_.fan_start[i]) bits |= kFanOn;
    // An end of 0 is not above the start, so the top burner never counts as over; a burner with an
    // end of 375 goes out at 375.
    const bool heat_over = plan_.heat_end[i] > plan_.heat_start[i] && elapsed_ >= plan_.heat_end[i];
    if (elapsed_ >= plan_.heat_start[i] && !heat_over) bits |= kBurnerOn;
    image[StateByte(n)] =
        static_cast<std::uint8_t>((image[StateByte(n)] & ~(kFanOn | kBurnerOn)) | bits);
  }
  if (elapsed_ >= plan_.unload_start) image[f::kStatusFlagsB.offset] |= kUnloadOn;
}

std::string AutoStartModel::Describe() const {
  const char* phase = phase_ == Phase::kIdle       ? "idle"
                      : phase_ == Phase::kFinished ? "finished"
                      : paused_                    ? "paused"
                                                   : "running";
  std::string text = std::string("ok autostart ") + phase;
  if (phase_ != Phase::kIdle) {
    text += " elapsed " + std::to_string(elapsed_) + " of " + std::to_string(plan_.total);
  }
  text += ", length " + std::to_string(length_) + ", offered " + (offered_ ? "yes" : "no");
  return text;
}

std::string AutoStartModel::Command(const std::vector<std::string>& words, std::uint8_t* image) {
  const std::string what = words.size() > 1 ? words[1] : "";
  long value = 0;
  if (what.empty()) return Describe();
  // What the panel last sent: bit 0 of the flags, the grain and the
  // moisture target, as the dryer holds them.
  if (what == "request" && words.size() == 2) {
    const int moisture =
        image[f::kAutoStartMoisture.offset] | image[f::kAutoStartMoisture.offset + 1] << 8;
    return "ok autostart request flags " + std::to_string(image[f::kAutoStartFlags.offset]) +
           " grain " + std::to_string(image[f::kAutoStartAux.offset]) + " moisture " +
           std::to_string(moisture);
  }
  if (what == "offer" && words.size() == 3 && (words[2] == "on" || words[2] == "off")) {
    offered_ = words[2] == "on";
    // Write can set this bit but not clear it, so withdrawing the offer does it here.
    if (!offered_) image[f::kAutoStartState.offset] &= static_cast<std::uint8_t>(~kOffered);
  } else if (what == "start" && words.size() == 2) {
    image[f::kAutoStartFlags.offset] |= kRequested;
    // Ticking at once settles the request in this call: a running dryer refuses it and the reply
    // says idle. Outside idle, a tick would only push the count on.
    if (phase_ == Phase::kIdle) Tick(image);
  } else if ((what == "pause" || what == "resume") && words.size() == 2) {
    if (phase_ != Phase::kRunning) return "error autostart: no sequence counting";
    paused_ = what == "pause";
  } else if (what == "at" && words.size() == 3 && ParseNumber(words[2], value) && value >= 0) {
    if (phase_ == Phase::kIdle) return "error autostart: no sequence under way";
    // A point past the end is clamped, so 700 of 600 finishes the sequence; an earlier point sets
    // a finished one running again.
    elapsed_ = static_cast<int>(std::min<long>(value, plan_.total));
    ticks_ = 0;
    phase_ = elapsed_ >= plan_.total ? Phase::kFinished : Phase::kRunning;
  } else if (what == "length" && words.size() == 3 && ParseNumber(words[2], value) && value >= 1 &&
             value <= 0xFFFF) {
    // The upper limit is what PutWord's two bytes can hold.
    length_ = static_cast<int>(value);
  } else {
    return "error autostart: request, offer on|off, start, pause, resume, at SECONDS, length "
           "SECONDS";
  }
  Write(image);
  return Describe();
}

}  // namespace nodesim
