// The static words of the game's program image: every aligned word of its writable data that
// may lead to a table (it holds the address of readable memory) or may be the dictionary's
// count (a number from 1 to the first free piece number). Only these words keep their place
// from one start of the game to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/game_memory.h"
#include "gamelink/memory_map.h"
#include "horses/locate/search_pace.h"

namespace locate {

struct StaticWord {
    std::uint32_t value;
    std::uint32_t address;
    bool operator<(const StaticWord& o) const {
        return value != o.value ? value < o.value : address < o.address;
    }
};

class StaticWords {
public:
    // Reads the words of the image's writable sections (the whole image where its headers cannot
    // be read), leaving out its imports; the static ranges and the readable ranges are both
    // ascending and walked together, once. `shareOfProgress` thousandths of the progress go to
    // it. Throws OverBudget when the lists would pass `maxBytes`.
    void Read(GameMemory& memory, const GameMemoryMap& map, SearchPace& pace,
              std::uint32_t shareOfProgress, std::uint64_t maxBytes);

    // Words that hold addresses of readable memory, by value, then address.
    const std::vector<StaticWord>& Pointers() const { return pointers_; }
    // Words that may be the dictionary's count, by value, then address.
    const std::vector<StaticWord>& Counts() const { return counts_; }
    // The values those words hold, ascending and once each.
    const std::vector<std::uint32_t>& CountValues() const { return countValues_; }
    // The words holding `value` (an address or a count), ascending.
    std::vector<std::uint32_t> Holding(std::uint32_t value) const;
    std::uint64_t WordsRead() const { return wordsRead_; }
    std::uint64_t Bytes() const;

private:
    void Note(const GameMemoryMap& map, std::uint32_t address, std::uint32_t value);

    std::vector<StaticWord> pointers_;
    std::vector<StaticWord> counts_;
    std::vector<std::uint32_t> countValues_;
    std::uint64_t wordsRead_ = 0;
    std::uint64_t maxBytes_ = 0;
};

}  // namespace locate
