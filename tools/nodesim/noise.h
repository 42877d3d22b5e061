// The simulator's noise: a xorshift generator on a state the model keeps,
// so a seed gives the same noise on every machine and build.
#pragma once

#include <cstdint>

namespace nodesim {

// A generator state from a seed mixed with a constant of the model's own
// (models that mix in different constants draw different streams).
inline std::uint64_t NoiseState(std::uint64_t mixed_seed) {
  return mixed_seed == 0 ? 1 : mixed_seed;
}

// Symmetric, triangular noise in -amplitude..amplitude; advances `state`.
inline double TriangularNoise(std::uint64_t& state, double amplitude) {
  auto next = [&state] {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<double>((state * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
  };
  return (next() + next() - 1.0) * amplitude;
}

}  // namespace nodesim
