// Replaces the global allocation functions of the benchmark program with
// ones that count, so a benchmark can show that its loop never allocates.
#pragma once

namespace bench {

// Heap allocations made by the program so far.
long AllocationCount();

}  // namespace bench
