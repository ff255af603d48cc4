// A read cache in front of the game memory for the length of one refresh. Reading the game's
// memory costs one system call per read, so the cache fetches the game's tables in 64 KiB blocks
// and serves the records out of them. Where a block cannot be read whole (a table whose unused
// tail runs into unmapped memory) it keeps the pages of the block that can be read; a record
// that touches a page that could not be read is read exactly as asked, so the same records are
// used as without the cache and a record that cannot be read still fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gamelink/game_memory.h"

// Turns the cache of the readers off (one read of the game per record); for comparisons.
extern bool readCacheEnabled;

class ReadCache final : public GameMemory {
public:
    static constexpr std::uint32_t kBlockSize = 0x10000;
    static constexpr std::uint32_t kPageSize = 0x1000;
    static constexpr std::uint32_t kPagesPerBlock = kBlockSize / kPageSize;
    // Blocks kept at most (64 MiB); beyond that reads go straight to the source.
    static constexpr std::uint32_t kDefaultMaxBlocks = 1024;

    // What the cache did, for tests and benchmarks.
    struct Stats {
        std::uint64_t blockReads = 0;  // whole-block reads asked of the source
        std::uint64_t pageReads = 0;   // page reads after a failed block read
        std::uint64_t exactReads = 0;  // reads passed to the source as asked
        std::uint64_t served = 0;      // reads served from cached blocks
    };

    explicit ReadCache(GameMemory& source, std::uint32_t maxBlocks = kDefaultMaxBlocks);
    ~ReadCache() override;
    ReadCache(const ReadCache&) = delete;
    ReadCache& operator=(const ReadCache&) = delete;

    bool Read(std::uint32_t address, void* buffer, std::size_t size) override;

    // Drops every block and closes the source.
    void Close() override;

    const Stats& GetStats() const { return stats_; }

private:
    struct Block;
    // The block of `number` (address >> 16), fetched on first use; null when nothing of it could
    // be read or it could not be kept.
    Block* Fetch(std::uint32_t number);
    void DropBlocks();

    GameMemory& source_;
    std::uint32_t maxBlocks_;
    std::uint32_t blockCount_ = 0;
    // One entry per possible block of the 32-bit address space, allocated on first use.
    Block** blocks_ = nullptr;
    std::uint8_t* tried_ = nullptr;
    bool tableFailed_ = false;
    Stats stats_;
};

// Puts a read cache in front of the open game link for the lifetime of the scope and takes it
// away again at its end, on every path. Does nothing when the link is closed or the cache is
// turned off.
class ReadCacheScope {
public:
    ReadCacheScope();
    ~ReadCacheScope();
    ReadCacheScope(const ReadCacheScope&) = delete;
    ReadCacheScope& operator=(const ReadCacheScope&) = delete;

private:
    GameMemory* source_ = nullptr;
    std::optional<ReadCache> cache_;
};
