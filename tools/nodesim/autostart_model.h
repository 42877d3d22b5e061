// The dryer's own start-up sequence (auto-start) as the panel's status
// window reads it. When the panel's request sets bit 0 of
// `auto_start_flags` and the dryer is not running, the model lays out the
// sequence table (heat start and end of each fan/heater, the length T, the
// unload start U), reports it in progress, starts the fans and lights the
// burners one after the other (bits 0 and 1 of the fan/heater state bytes
// 131 to 136), starts the unload last (bit 0 of `status_flags_b`), counts
// the time left R down by the simulator's clock and reports it finished.
// Clearing bit 0 cancels it. While the dryer runs, the request is refused:
// the bit is cleared again, as the dryer would not take it.
//
// The control command "autostart" shows the sequence and steers it:
//   autostart request        what the panel sent: `auto_start_flags`, the
//                            grain (`auto_start_aux`), `auto_start_moisture`
//   autostart offer on|off   bit 6 of `auto_start_state` (the setup menu's
//                            auto-start button shows only while it is set)
//   autostart start          set bit 0 as the panel's request would
//   autostart pause|resume   hold the count (bit 2 of the state)
//   autostart at SECONDS     jump to that point of a sequence under way
//   autostart length SECONDS T of the next sequence (1 to 65535)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nodesim {

class AutoStartModel {
 public:
  // Ticks of the dryer model (100 ms) in a second of the sequence.
  static constexpr int kTicksPerSecond = 10;
  static constexpr int kDefaultLength = 600;

  enum class Phase : std::uint8_t { kIdle, kRunning, kFinished };

  // After each tick of the dryer model.
  void Tick(std::uint8_t* image);
  // "autostart ...": the reply starts with "ok" or "error".
  std::string Command(const std::vector<std::string>& words, std::uint8_t* image);

  Phase CurrentPhase() const { return phase_; }
  int Elapsed() const { return elapsed_; }

 private:
  // When each part of fan/heater n (1-based, at [n - 1]) starts, in seconds.
  struct Plan {
    int fans = 1;
    int total = kDefaultLength;
    int unload_start = 0;
    std::array<int, 6> fan_start{};
    std::array<int, 6> heat_start{};
    std::array<int, 6> heat_end{};  // 0: heats to the end
  };
  static Plan MakePlan(int fans, int total);

  void Begin(std::uint8_t* image);
  void Cancel(std::uint8_t* image);
  void Write(std::uint8_t* image) const;
  std::string Describe() const;

  Phase phase_ = Phase::kIdle;
  Plan plan_;
  bool offered_ = false;
  bool paused_ = false;
  int length_ = kDefaultLength;
  int elapsed_ = 0;  // seconds
  int ticks_ = 0;    // towards the next second
};

}  // namespace nodesim
