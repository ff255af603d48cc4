// The simulated game's random numbers: a small generator of our own, so that a world is the same
// with every compiler and library.
#pragma once

#include <cstdint>

class DemoRandom {
public:
    explicit DemoRandom(std::uint32_t seed) : state_(0x5A17C0DE00000000ull ^ seed) {}

    std::uint32_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    // 0 to n - 1.
    std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : Next() % n; }
    // lo to hi inclusive.
    std::uint32_t Between(std::uint32_t lo, std::uint32_t hi) { return lo + Below(hi - lo + 1); }
    // True with the given chance in percent.
    bool Percent(std::uint32_t chance) { return Below(100) < chance; }

private:
    std::uint64_t state_;
};
