// A monotonic clock in seconds for the benchmarks.
#pragma once

double BenchSeconds();
