// A read cache in front of the game memory for the length of one refresh. Reading the game's
// memory costs one system call per read, so the cache fetches the game's tables in large pieces
// and serves the records out of them.
//
// When the cache is told where the game's tables lie (their extents), a record inside a table
// brings in that table, in reads of at most 4 MiB that never run past the table's end; a read
// outside every table goes to the game as asked. Without extents the cache fetches aligned
// 64 KiB blocks. Where a fetch cannot be read whole, the readable part in front of the record is
// found by halving at page boundaries (a few reads), and the page that could not be read is
// remembered: a record that touches it is read exactly as asked. So the same records are used as
// without the cache, and a record that cannot be read still fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gamelink/game_memory.h"

// Turns the cache of the readers off (one read of the game per record); for comparisons.
extern bool readCacheEnabled;

// Called with the address of a table piece (or block) just before the cache reads it from the
// game, once for every such read.
using FetchObserver = void (*)(std::uint32_t address, void* context);

// Lets a test act between the fetches of one refresh, for example end the game after some
// tables were read and before the others. The program sets none; then a fetch costs one test of
// a null pointer. Null turns it off again.
void SetReadCacheFetchObserver(FetchObserver observer, void* context);

// A stretch of the game's memory that holds one table: `length` bytes from `address`.
struct CacheExtent {
    std::uint32_t address = 0;
    std::uint32_t length = 0;
};

class ReadCache final : public GameMemory {
public:
    static constexpr std::uint32_t kBlockSize = 0x10000;       // fetches where no extent is known
    static constexpr std::uint32_t kPageSize = kGamePageSize;  // the unit in which memory is mapped
    static constexpr std::uint32_t kMaxFetch = 0x400000;       // the largest single read of a table
    static constexpr std::size_t kMaxExtents = 32;
    // Bytes kept at most (64 MiB); beyond that reads go straight to the source.
    static constexpr std::uint64_t kDefaultMaxBytes = std::uint64_t{64} << 20;

    // What the cache did, for tests and benchmarks.
    struct Stats {
        std::uint64_t fetchReads = 0;  // reads of a whole table piece or block
        std::uint64_t probeReads = 0;  // reads that look for the readable part of a failed fetch
        std::uint64_t exactReads = 0;  // reads passed to the source as asked
        std::uint64_t served = 0;      // reads served from fetched bytes
        std::uint64_t bytesFetched = 0;
    };

    // `refill`: when the cache is full, what it holds is let go of and fetching goes on (for a
    // search that reads far more than it can keep); otherwise reads beyond it go to the source
    // one by one, as asked (a refresh, which reads each table once).
    explicit ReadCache(GameMemory& source, std::uint64_t maxBytes = kDefaultMaxBytes,
                       bool refill = false);
    ~ReadCache() override;
    ReadCache(const ReadCache&) = delete;
    ReadCache& operator=(const ReadCache&) = delete;

    // Tells the cache where the tables lie (at most kMaxExtents are kept; empty ones are left
    // out; an extent that would run past the 32-bit address space ends there). From then on it
    // fetches only inside them. Meant to be called before the first read.
    void SetExtents(const CacheExtent* extents, std::size_t count);

    bool Read(std::uint32_t address, void* buffer, std::size_t size) override;

    // Drops every fetched piece and closes the source.
    void Close() override;

    const Stats& GetStats() const { return stats_; }

private:
    // A fetched stretch of memory; `bytes` is null for a stretch that could not be read.
    struct Span {
        std::uint32_t address;
        std::uint32_t length;
        std::uint8_t* bytes;
    };

    // The index of the span that holds `address`, or -1.
    std::ptrdiff_t Find(std::uint32_t address);
    // Fetches the memory around `address`, which no span holds. The span that then holds it
    // (readable or not), or -1 when nothing could be fetched.
    std::ptrdiff_t Fetch(std::uint32_t address);
    // Inserts a span in address order; false when there is no room.
    bool Insert(const Span& span);
    void DropSpans();

    GameMemory& source_;
    bool refill_ = false;
    std::uint64_t maxBytes_;
    std::uint64_t bytesHeld_ = 0;
    CacheExtent extents_[kMaxExtents] = {};
    std::size_t extentCount_ = 0;
    bool haveExtents_ = false;
    // Spans in ascending address order, never overlapping.
    Span* spans_ = nullptr;
    std::size_t spanCount_ = 0;
    std::size_t spanCapacity_ = 0;
    std::size_t lastHit_ = 0;
    bool closed_ = false;
    Stats stats_;
};

// Puts a read cache in front of the open game link for the lifetime of the scope and takes it
// away again at its end, on every path. Does nothing when the link is closed or the cache is
// turned off. The extents, when given, tell the cache where the game's tables lie.
class ReadCacheScope {
public:
    ReadCacheScope() : ReadCacheScope(nullptr, 0) {}
    ReadCacheScope(const CacheExtent* extents, std::size_t count);
    ~ReadCacheScope();
    ReadCacheScope(const ReadCacheScope&) = delete;
    ReadCacheScope& operator=(const ReadCacheScope&) = delete;

private:
    GameMemory* source_ = nullptr;
    std::optional<ReadCache> cache_;
};
