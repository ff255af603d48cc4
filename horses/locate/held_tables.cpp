// Holding, letting go of and dropping the candidates' table images.
#include "horses/locate/held_tables.h"

namespace locate {

using data_check::TableImage;

TableImage* HeldTables::Find(int key, int index) {
    if (static_cast<std::size_t>(index) >= slotOf_[key].size()) return nullptr;
    const std::int32_t slot = slotOf_[key][index];
    if (slot < 0) return nullptr;
    Held& h = held_[slot];
    // The entry in idle_ stays behind; Release skips it later, as idle is false or idleAt has
    // changed.
    if (h.idle) {
        h.idle = false;
        idleBytes_ -= h.bytes;
    }
    return &h.image;
}

TableImage& HeldTables::Keep(int key, int index, TableImage image) {
    if (static_cast<std::size_t>(index) >= slotOf_[key].size()) {
        slotOf_[key].resize(static_cast<std::size_t>(index) + 1, -1);
    }
    if (slotOf_[key][index] >= 0) Drop(slotOf_[key][index]);
    std::int32_t slot = -1;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // Growth can move the elements of held_, so references from an earlier Find or Keep end
        // here.
        held_.emplace_back();
        slot = static_cast<std::int32_t>(held_.size() - 1);
    }
    Held& h = held_[slot];
    // Noted before the move empties the image; later sums use it because Assemble moves the image
    // out while it is held.
    h.bytes = image.bytes.size();
    h.image = std::move(image);
    h.key = key;
    h.index = index;
    h.idle = false;
    heldBytes_ += h.bytes;
    slotOf_[key][index] = slot;
    return h.image;
}

void HeldTables::Release(int key, int index) {
    if (static_cast<std::size_t>(index) >= slotOf_[key].size()) return;
    const std::int32_t slot = slotOf_[key][index];
    if (slot < 0 || held_[slot].idle) return;
    Held& h = held_[slot];
    h.idle = true;
    h.idleAt = ++clock_;
    idleBytes_ += h.bytes;
    idle_.push_back({slot, h.idleAt});
    // With a limit of 8 MB, letting go of 5 and then 4 makes 9: the 5 is dropped and 4 stays. An
    // image above the limit goes at once, so its reference ends at Release.
    while (idleBytes_ > idleLimit_ && !idle_.empty()) {
        const auto [oldest, at] = idle_.front();
        idle_.pop_front();
        if (held_[oldest].idle && held_[oldest].idleAt == at) Drop(oldest);
    }
}

void HeldTables::Drop(std::int32_t slot) {
    Held& h = held_[slot];
    if (h.idle) idleBytes_ -= h.bytes;
    heldBytes_ -= h.bytes;
    // Reads key and index before the reset below sets index to -1, the mark of a free place.
    slotOf_[h.key][h.index] = -1;
    h = Held{};
    free_.push_back(slot);
}

void HeldTables::DropAll() {
    for (std::size_t slot = 0; slot < held_.size(); ++slot) {
        // Dropping a free place again would use index -1 and list it in free_ twice.
        if (held_[slot].index >= 0) Drop(static_cast<std::int32_t>(slot));
    }
    idle_.clear();
}

std::uint64_t HeldTables::Bytes() const {
    std::uint64_t places = held_.capacity() * sizeof(Held);
    for (const auto& slots : slotOf_) places += slots.capacity() * sizeof(std::int32_t);
    return heldBytes_ + places;
}

}  // namespace locate
