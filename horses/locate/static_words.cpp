// Reading the static words of the game's image, block by block, looking at the progress between
// blocks.
#include "horses/locate/static_words.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "gamelink/program_image.h"
#include "horses/game_layout.h"

namespace locate {

namespace {

// The image is read in blocks of this size.
constexpr std::uint32_t kReadBlock = 256 * 1024;

// Adds to a list only while the lists fit their budget.
template <class T>
void Append(std::vector<T>& list, const T& item, std::uint64_t bytes, std::uint64_t maxBytes) {
    // The list doubles, starting at 16 entries, and the added room is weighed against the budget
    // before it is reserved, so a refused growth leaves the list as it was. A full list of 16
    // eight-byte words asks for 128 bytes more on top of `bytes`.
    if (list.size() == list.capacity()) {
        const std::size_t more = std::max<std::size_t>(16, list.capacity());
        if (bytes + more * sizeof(T) > maxBytes) throw OverBudget{};
        list.reserve(list.capacity() + more);
    }
    list.push_back(item);
}

}  // namespace

// Counts capacity rather than size, because reserved room takes memory whether or not it is
// filled.
std::uint64_t StaticWords::Bytes() const {
    return (pointers_.capacity() + counts_.capacity()) * sizeof(StaticWord) +
           countValues_.capacity() * sizeof(std::uint32_t);
}

void StaticWords::Note(const GameMemoryMap& map, std::uint32_t address, std::uint32_t value) {
    // Both tests are made on every word, so one value can enter both lists. Zero is never a count.
    if (value >= 1 && value <= kFirstFreeNamePiece)
        Append(counts_, {value, address}, Bytes(), maxBytes_);
    if (value % 4 == 0 && map.Readable(value, 1))
        Append(pointers_, {value, address}, Bytes(), maxBytes_);
}

void StaticWords::Read(GameMemory& memory, const GameMemoryMap& map, SearchPace& pace,
                       std::uint32_t shareOfProgress, std::uint64_t maxBytes) {
    maxBytes_ = maxBytes;
    // The program's variables lie in its writable sections; where the headers cannot be read,
    // the whole image is searched.
    std::vector<ImageRange> statics;
    for (const ImageRange& image : map.image) {
        std::vector<ImageRange> sections;
        if (WritableSections(memory, image, sections) && !sections.empty()) {
            statics.insert(statics.end(), sections.begin(), sections.end());
        } else {
            statics.push_back(image);
        }
        pace.Tick();
    }
    std::uint64_t imageBytes = 0, done = 0;
    for (const ImageRange& r : statics) imageBytes += r.end - r.start;
    std::vector<std::uint8_t> block;
    std::size_t next = 0;  // the first readable range that may still meet a static range
    const std::vector<MemoryRange>& readable = map.readable;
    const auto endOf = [](const MemoryRange& r) { return std::uint64_t{r.address} + r.length; };
    for (const ImageRange& image : statics) {
        while (next < readable.size() && endOf(readable[next]) <= image.start) ++next;
        // `next` stays put here, since one readable range may reach into the following static
        // range too.
        for (std::size_t r = next; r < readable.size() && readable[r].address < image.end; ++r) {
            const std::uint64_t start = std::max<std::uint64_t>(image.start, readable[r].address);
            const std::uint64_t end = std::min<std::uint64_t>(image.end, endOf(readable[r]));
            // The start is rounded up to a multiple of 4, so 0x1001 becomes 0x1004, and the block
            // size keeps later blocks aligned. The 64-bit sums cannot wrap at the top of the
            // address space.
            for (std::uint64_t at = (start + 3) / 4 * 4; at + 4 <= end; at += kReadBlock) {
                const auto size =
                    static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock, end - at));
                block.resize(size);
                const std::size_t got =
                    ReadMappedPrefix(memory, static_cast<std::uint32_t>(at), block.data(), size);
                // Only the bytes just read count: after a short read the rest of the buffer may
                // still hold the previous block.
                for (std::size_t i = 0; i + 4 <= got; i += 4) {
                    Note(map, static_cast<std::uint32_t>(at + i), ByteReader(block).U32(i));
                }
                wordsRead_ += got / 4;
                // Adds the full size even after a short read, so progress moves on past what could
                // not be read.
                done += size;
                pace.Advance(static_cast<std::uint32_t>(done * shareOfProgress / imageBytes));
            }
        }
    }
    // Holding searches these lists by halves, and the loop below drops repeats by looking only at
    // the last value; both need this order.
    std::sort(pointers_.begin(), pointers_.end());
    std::sort(counts_.begin(), counts_.end());
    for (const StaticWord& word : counts_) {
        if (countValues_.empty() || countValues_.back() != word.value)
            countValues_.push_back(word.value);
    }
}

std::vector<std::uint32_t> StaticWords::Holding(std::uint32_t value) const {
    std::vector<std::uint32_t> words;
    for (const std::vector<StaticWord>* list : {&pointers_, &counts_}) {
        // Compares values alone, so the range takes in every address holding the value; the type's
        // own order would also compare addresses.
        const auto [first, last] = std::equal_range(
            list->begin(), list->end(), StaticWord{value, 0},
            [](const StaticWord& a, const StaticWord& b) { return a.value < b.value; });
        for (auto w = first; w != last; ++w) words.push_back(w->address);
        // The counts are consulted only when no pointer matched, so a word in both lists is not
        // returned twice.
        if (!words.empty()) break;
    }
    return words;
}

}  // namespace locate
