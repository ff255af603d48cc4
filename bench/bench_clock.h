// A monotonic clock in seconds for the benchmarks, and the best time of a few rounds of work.
#pragma once

double BenchSeconds();

// The shortest time `work` took over `rounds` rounds, in seconds.
template <class Work>
double BestOfRounds(int rounds, Work work) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const double start = BenchSeconds();
        work();
        const double seconds = BenchSeconds() - start;
        if (seconds < best) best = seconds;
    }
    return best;
}
