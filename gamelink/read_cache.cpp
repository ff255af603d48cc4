// The read cache's work: fetching table pieces in large reads, keeping the spans in address order,
// and, where a fetch fails, halving it down to the failing page, so that only records touching
// that page fall back to the exact read.
#include "gamelink/read_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gamelink/game_link.h"

bool readCacheEnabled = true;

namespace {
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
// Spans kept at most; each fetch adds one or two.
constexpr std::size_t kMaxSpans = std::size_t{1} << 16;
// Fetches in a row after failed ones before a record is left to the exact read.
constexpr int kMaxFetchRounds = 16;

FetchObserver fetchObserver = nullptr;
void* fetchObserverContext = nullptr;
}  // namespace

void SetReadCacheFetchObserver(FetchObserver observer, void* context) {
    fetchObserver = observer;
    fetchObserverContext = context;
}

ReadCache::ReadCache(GameMemory& source, std::uint64_t maxBytes, bool refill)
    : source_(source), refill_(refill), maxBytes_(maxBytes) {}

ReadCache::~ReadCache() {
    DropSpans();
}

void ReadCache::SetExtents(const CacheExtent* extents, std::size_t count) {
    haveExtents_ = true;
    extentCount_ = 0;
    for (std::size_t n = 0; n < count && extentCount_ < kMaxExtents; ++n) {
        CacheExtent e = extents[n];
        if (e.length == 0) continue;
        if (std::uint64_t{e.address} + e.length > kAddressSpace) {
            e.length = static_cast<std::uint32_t>(kAddressSpace - e.address);
        }
        extents_[extentCount_++] = e;
    }
}

void ReadCache::DropSpans() {
    for (std::size_t n = 0; n < spanCount_; ++n) std::free(spans_[n].bytes);
    std::free(spans_);
    spans_ = nullptr;
    spanCount_ = 0;
    spanCapacity_ = 0;
    lastHit_ = 0;
    bytesHeld_ = 0;
}

void ReadCache::Close() {
    DropSpans();
    closed_ = true;  // a closed cache serves nothing more
    source_.Close();
}

std::ptrdiff_t ReadCache::Find(std::uint32_t address) {
    const auto holds = [address](const Span& s) {
        return s.address <= address && address - s.address < s.length;
    };
    // Records are read mostly in runs from the same table.
    if (lastHit_ < spanCount_ && holds(spans_[lastHit_])) {
        return static_cast<std::ptrdiff_t>(lastHit_);
    }
    Span* const end = spans_ + spanCount_;
    Span* const after = std::upper_bound(
        spans_, end, address, [](std::uint32_t a, const Span& s) { return a < s.address; });
    if (after == spans_ || !holds(after[-1])) return -1;
    lastHit_ = static_cast<std::size_t>(after - 1 - spans_);
    return static_cast<std::ptrdiff_t>(lastHit_);
}

bool ReadCache::Insert(const Span& span) {
    if (spanCount_ == spanCapacity_) {
        if (spanCapacity_ >= kMaxSpans) return false;
        const std::size_t capacity = spanCapacity_ == 0 ? 64 : spanCapacity_ * 2;
        auto* grown = static_cast<Span*>(std::realloc(spans_, capacity * sizeof(Span)));
        if (grown == nullptr) return false;
        spans_ = grown;
        spanCapacity_ = capacity;
    }
    Span* end = spans_ + spanCount_;
    Span* at = std::upper_bound(spans_, end, span.address,
                                [](std::uint32_t a, const Span& s) { return a < s.address; });
    std::memmove(at + 1, at, static_cast<std::size_t>(end - at) * sizeof(Span));
    *at = span;
    ++spanCount_;
    return true;
}

std::ptrdiff_t ReadCache::Fetch(std::uint32_t address) {
    if (closed_) return -1;
    // A cache that refills starts again when the largest fetch would not fit.
    if (refill_ && bytesHeld_ + (haveExtents_ ? kMaxFetch : kBlockSize) > maxBytes_) DropSpans();
    // The stretch to fetch: the piece of the table that holds the address, or its 64 KiB block
    // when the tables are not known.
    std::uint64_t lo = 0, hi = 0;
    if (haveExtents_) {
        const CacheExtent* table = nullptr;
        for (std::size_t n = 0; n < extentCount_ && table == nullptr; ++n) {
            const CacheExtent& e = extents_[n];
            if (e.address <= address && address - e.address < e.length) table = &e;
        }
        if (table == nullptr) return -1;  // outside every table: read exactly as asked
        lo = table->address + std::uint64_t{(address - table->address) / kMaxFetch} * kMaxFetch;
        hi = std::min<std::uint64_t>(lo + kMaxFetch, std::uint64_t{table->address} + table->length);
    } else {
        lo = address & ~std::uint64_t{kBlockSize - 1};
        hi = lo + kBlockSize;
    }
    // Never fetch what is held already: stop at the neighbouring spans.
    Span* const end = spans_ + spanCount_;
    Span* const after = std::upper_bound(
        spans_, end, address, [](std::uint32_t a, const Span& s) { return a < s.address; });
    if (after != end) hi = std::min<std::uint64_t>(hi, after->address);
    if (after != spans_)
        lo = std::max<std::uint64_t>(lo, std::uint64_t{after[-1].address} + after[-1].length);

    for (int round = 0; round < kMaxFetchRounds && lo <= address; ++round) {
        const std::uint64_t length = hi - lo;
        if (bytesHeld_ + length > maxBytes_) return -1;
        auto* bytes = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(length)));
        if (bytes == nullptr) return -1;
        const auto at = static_cast<std::uint32_t>(lo);
        ++stats_.fetchReads;
        if (fetchObserver != nullptr) fetchObserver(at, fetchObserverContext);
        const std::uint64_t good =
            lo + ReadMappedPrefix(source_, at, bytes, static_cast<std::size_t>(length),
                                  &stats_.probeReads);
        if (good == hi) {
            if (!Insert({at, static_cast<std::uint32_t>(length), bytes})) {
                std::free(bytes);
                return -1;
            }
            bytesHeld_ += length;
            stats_.bytesFetched += length;
            return Find(address);
        }
        // The page behind the readable part could not be read.
        const std::uint64_t bad =
            std::min<std::uint64_t>(hi, (good & ~std::uint64_t{kPageSize - 1}) + kPageSize);
        // [lo, good) is readable; [good, bad) lies within one page and is not. A record that
        // touches the latter is read exactly as asked from now on. The block is cut down to what
        // it holds, so that the bytes counted against the limit are the bytes kept.
        if (good > lo) {
            auto* kept = static_cast<std::uint8_t*>(
                std::realloc(bytes, static_cast<std::size_t>(good - lo)));
            if (kept != nullptr) bytes = kept;
        }
        if (good > lo && Insert({at, static_cast<std::uint32_t>(good - lo), bytes})) {
            bytesHeld_ += good - lo;
            stats_.bytesFetched += good - lo;
        } else {
            std::free(bytes);
        }
        if (!Insert({static_cast<std::uint32_t>(good), static_cast<std::uint32_t>(bad - good),
                     nullptr})) {
            return -1;
        }
        if (address < bad) return Find(address);
        lo = bad;  // the record lies behind the page that failed: fetch from there on
    }
    return -1;
}

bool ReadCache::Read(std::uint32_t address, void* buffer, std::size_t size) {
    const std::uint64_t end = std::uint64_t{address} + size;
    if (size == 0 || end > kAddressSpace) {
        ++stats_.exactReads;
        return source_.Read(address, buffer, size);
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    // A read may span pieces that follow each other; every byte must come from a readable one.
    for (std::uint64_t at = address; at < end;) {
        const auto at32 = static_cast<std::uint32_t>(at);
        std::ptrdiff_t index = Find(at32);
        if (index < 0) index = Fetch(at32);
        if (index < 0 || spans_[index].bytes == nullptr) {
            ++stats_.exactReads;
            return source_.Read(address, buffer, size);
        }
        const Span& span = spans_[index];
        const std::uint64_t spanEnd = std::uint64_t{span.address} + span.length;
        const std::uint64_t count = std::min(end, spanEnd) - at;
        std::memcpy(out + (at - address), span.bytes + (at32 - span.address),
                    static_cast<std::size_t>(count));
        at += count;
    }
    ++stats_.served;
    return true;
}

ReadCacheScope::ReadCacheScope(const CacheExtent* extents, std::size_t count) {
    if (!readCacheEnabled || gameLink.gameProcess == nullptr) return;
    source_ = gameLink.gameProcess;
    cache_.emplace(*source_);
    if (extents != nullptr) cache_->SetExtents(extents, count);
    gameLink.gameProcess = &*cache_;
}

ReadCacheScope::~ReadCacheScope() {
    // Put the source back only if the link still reads through this cache: a link closed in the
    // meantime stays closed.
    if (cache_.has_value() && gameLink.gameProcess == &*cache_) gameLink.gameProcess = source_;
}
