// The members of the check's table images, tallies and evidence: a record of a table as a run of
// bytes it holds, the rule a tally saw broken most often, and a tally found by its tables.
#include "horses/data_check/evidence.h"

#include <cstring>

namespace data_check {

bool TableImage::IsBlankRecord(std::uint32_t index) const {
    // All zero when the first byte is and every byte equals the one before it; the library's
    // comparison runs whole words at a time, and the check asks this of every slot of a table.
    const std::span<const std::uint8_t> record = Record(index);
    return record.empty() || (record[0] == 0 && std::memcmp(record.data(), record.data() + 1,
                                                            record.size() - 1) == 0);
}

void TableImage::NoteBlankRecords() {
    blank_.clear();
    std::vector<std::uint8_t> blank(mapped);
    for (std::uint32_t i = 0; i < mapped; ++i) blank[i] = IsBlankRecord(i) ? 1 : 0;
    blank_ = std::move(blank);
}

DataProblem Tally::Problem() const {
    std::size_t worst = 0;
    for (std::size_t p = 1; p < kProblemCount; ++p) {
        if (byProblem[p] > byProblem[worst]) worst = p;
    }
    return static_cast<DataProblem>(worst);
}

Tally& Evidence::Own(int key) {
    for (OwnTally& t : own) {
        if (t.key == key) return t;
    }
    OwnTally& t = own.emplace_back();
    t.key = key;
    return t;
}

Tally& Evidence::Pointer(int from, int to) {
    const bool indexed = from >= 0 && from < kKeySlots && to >= 0 && to < kKeySlots;
    if (indexed && pointerTally_[from][to] != nullptr) return *pointerTally_[from][to];
    for (PointerTally& t : pointers) {
        if (t.from == from && t.to == to) return t;
    }
    PointerTally& t = pointers.emplace_back();
    t.from = from;
    t.to = to;
    if (indexed) pointerTally_[from][to] = &t;
    return t;
}

}  // namespace data_check
