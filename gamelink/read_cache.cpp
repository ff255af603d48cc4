#include "gamelink/read_cache.h"

#include <cstdlib>
#include <cstring>

#include "gamelink/game_link.h"

bool readCacheEnabled = true;

namespace {
constexpr std::uint32_t kBlockNumbers = 0x10000;  // 2^32 / 64 KiB
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
}  // namespace

struct ReadCache::Block {
    std::uint32_t readablePages;  // bit p: page p of the block was read
    std::uint8_t bytes[kBlockSize];
};

ReadCache::ReadCache(GameMemory& source, std::uint32_t maxBlocks)
    : source_(source), maxBlocks_(maxBlocks) {}

ReadCache::~ReadCache() {
    DropBlocks();
}

void ReadCache::DropBlocks() {
    if (blocks_ != nullptr) {
        for (std::uint32_t n = 0; n < kBlockNumbers; ++n) std::free(blocks_[n]);
    }
    std::free(blocks_);
    std::free(tried_);
    blocks_ = nullptr;
    tried_ = nullptr;
    blockCount_ = 0;
}

void ReadCache::Close() {
    DropBlocks();
    tableFailed_ = true;  // a closed cache serves nothing more
    source_.Close();
}

ReadCache::Block* ReadCache::Fetch(std::uint32_t number) {
    if (tableFailed_) return nullptr;
    if (blocks_ == nullptr) {
        // The data layer throws nothing: without memory for the table the cache steps aside.
        blocks_ = static_cast<Block**>(std::calloc(kBlockNumbers, sizeof(Block*)));
        tried_ = static_cast<std::uint8_t*>(std::calloc(kBlockNumbers, 1));
        if (blocks_ == nullptr || tried_ == nullptr) {
            DropBlocks();
            tableFailed_ = true;
            return nullptr;
        }
    }
    if (tried_[number] != 0) return blocks_[number];
    tried_[number] = 1;
    if (blockCount_ >= maxBlocks_) return nullptr;

    auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (block == nullptr) return nullptr;
    const std::uint32_t base = number * kBlockSize;
    block->readablePages = 0;
    ++stats_.blockReads;
    if (source_.Read(base, block->bytes, kBlockSize)) {
        block->readablePages = (std::uint32_t{1} << kPagesPerBlock) - 1;
    } else {
        // Memory is mapped by pages: keep the pages that can be read.
        for (std::uint32_t p = 0; p < kPagesPerBlock; ++p) {
            ++stats_.pageReads;
            if (source_.Read(base + p * kPageSize, block->bytes + p * kPageSize, kPageSize)) {
                block->readablePages |= std::uint32_t{1} << p;
            }
        }
    }
    if (block->readablePages == 0) {
        std::free(block);
        return nullptr;
    }
    blocks_[number] = block;
    ++blockCount_;
    return block;
}

bool ReadCache::Read(std::uint32_t address, void* buffer, std::size_t size) {
    const std::uint64_t end = std::uint64_t{address} + size;
    bool cached = size > 0 && size <= kBlockSize && end <= kAddressSpace;
    // A read spans at most two blocks; every page it touches must have been read.
    const std::uint32_t firstBlock = address / kBlockSize;
    const std::uint32_t lastBlock = cached ? static_cast<std::uint32_t>((end - 1) / kBlockSize) : 0;
    Block* blocks[2] = {nullptr, nullptr};
    for (std::uint32_t n = firstBlock; cached && n <= lastBlock; ++n) {
        Block* block = Fetch(n);
        const std::uint64_t blockBase = std::uint64_t{n} * kBlockSize;
        const std::uint64_t from = (n == firstBlock ? address : blockBase) - blockBase;
        const std::uint64_t to = (n == lastBlock ? end : blockBase + kBlockSize) - blockBase;
        const std::uint32_t firstPage = static_cast<std::uint32_t>(from / kPageSize);
        const std::uint32_t lastPage = static_cast<std::uint32_t>((to - 1) / kPageSize);
        const std::uint32_t needed =
            ((std::uint32_t{1} << (lastPage + 1)) - 1) & ~((std::uint32_t{1} << firstPage) - 1);
        if (block == nullptr || (block->readablePages & needed) != needed) cached = false;
        blocks[n - firstBlock] = block;
    }
    if (!cached) {
        ++stats_.exactReads;
        return source_.Read(address, buffer, size);
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::uint32_t offset = address % kBlockSize;
    const std::size_t head = lastBlock == firstBlock ? size : kBlockSize - offset;
    std::memcpy(out, blocks[0]->bytes + offset, head);
    if (head < size) std::memcpy(out + head, blocks[1]->bytes, size - head);
    ++stats_.served;
    return true;
}

ReadCacheScope::ReadCacheScope() {
    if (!readCacheEnabled || gameLink.gameProcess == nullptr) return;
    source_ = gameLink.gameProcess;
    cache_.emplace(*source_);
    gameLink.gameProcess = &*cache_;
}

ReadCacheScope::~ReadCacheScope() {
    // Put the source back only if the link still reads through this cache: a link closed in the
    // meantime stays closed.
    if (cache_.has_value() && gameLink.gameProcess == &*cache_) gameLink.gameProcess = source_;
}
