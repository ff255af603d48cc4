// The one seam through which everything reads the game's memory: the live process on Windows,
// or an in-memory image (tests, snapshots, benchmarks, the simulated world); and the read of the
// part of a stretch that is mapped.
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

// Memory is mapped in whole pages of this size.
constexpr std::uint32_t kGamePageSize = 0x1000;

// Reads the `size` bytes at `address` (a stretch that ends inside the 32-bit address space) into
// `buffer`, or as many of them from the start as can be read. A prefix of a readable stretch is
// readable, so after a failed read of the whole stretch its readable part is found by halving at
// page boundaries and then at bytes: a few reads, each only of bytes not read yet. Returns the
// bytes read: `size`, or exactly as many as are mapped from `address` on, wherever the mapping
// ends (0 when the first byte cannot be read); the bytes of `buffer` behind them are undefined.
// `probes`, when given, counts the reads after the first.
std::size_t ReadMappedPrefix(GameMemory& memory, std::uint32_t address, void* buffer,
                             std::size_t size, std::uint64_t* probes = nullptr);
