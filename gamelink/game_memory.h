// The one seam through which everything reads the game's memory: the live process on Windows,
// or an in-memory image (tests, snapshots, benchmarks, the simulated world).
#pragma once

#include <cstddef>
#include <cstdint>

class GameMemory {
public:
    virtual ~GameMemory() = default;

    // Reads `size` bytes at the game address `address` into `buffer`. True exactly when the
    // read succeeded; on false the content of `buffer` is undefined.
    virtual bool Read(std::uint32_t address, void* buffer, std::size_t size) = 0;

    // Releases what the source holds open (the process handle). Reads fail afterwards.
    virtual void Close() {}
};
