// Kept apart from the benchmarks: the standard <chrono> header holds a narrow literal ("µs") that
// code page 932 cannot encode, so this file is compiled with the default narrow character set.
#include "bench/bench_clock.h"

#include <chrono>

double BenchSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
