// The table images the search holds for its candidates, within a budget. A candidate's image is
// read once and kept while it is in use; once let go of it stays in memory while the images let
// go of hold at most a share of the budget, the oldest dropped first, and is read again when it is
// needed again.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "horses/data_check/evidence.h"

namespace locate {

class HeldTables {
public:
    explicit HeldTables(std::uint64_t idleBytes) : idleLimit_(idleBytes) {}

    // The image held for candidate `index` of `key`, taken up again if it was let go of; null
    // when none is held.
    data_check::TableImage* Find(int key, int index);
    // Holds `image` for the candidate, in use.
    data_check::TableImage& Keep(int key, int index, data_check::TableImage image);
    // Lets go of the candidate's image (see above).
    void Release(int key, int index);
    // Drops every image.
    void DropAll();

    // The bytes of every image held, in use or idle, and of the places kept for them.
    std::uint64_t Bytes() const;

private:
    struct Held {
        data_check::TableImage image;
        std::size_t bytes = 0;
        int key = 0;
        int index = -1;
        bool idle = false;
        std::uint32_t idleAt = 0;  // when it was let go of, to tell stale entries of the queue
    };
    void Drop(std::int32_t slot);

    std::uint64_t idleLimit_;
    std::vector<Held> held_;
    std::vector<std::int32_t> slotOf_[data_check::kKeySlots];  // by candidate, -1 for none
    std::vector<std::int32_t> free_;
    std::deque<std::pair<std::int32_t, std::uint32_t>> idle_;  // oldest first
    std::uint32_t clock_ = 0;
    std::uint64_t idleBytes_ = 0;
    std::uint64_t heldBytes_ = 0;
};

}  // namespace locate
