// The table of each page's filter boxes with their settings keys, and the HorseFilter built from
// the boxes' states.
#include "pages/page_filter.h"

namespace {

constexpr FilterBox kYoungHorseBoxes[] = {
    {kOwnBoxId, "自", FilterField::OwnerMask, kPlayerOwnerBit},
    {kJapanBoxId, "日", FilterField::RegionMask, kJapanBit},
    {kAmericaBoxId, "米", FilterField::RegionMask, kAmericaBit},
    {kEuropeBoxId, "欧", FilterField::RegionMask, kEuropeBit},
    {kAgeBox1Id, "0", FilterField::AgeMask, kAge0Bit},
    {kAgeBox2Id, "1", FilterField::AgeMask, kAge1Bit},
    {kBox7Id, "セ", FilterField::OwnerMask, kSelectedOwnerBit},
    {kGrowthBoxId, "成長反映", FilterField::ApplyGrowth, kGrowthOn},
    {kKanaBoxId, "海外馬カナ", FilterField::KanaForeignNames, kKanaOn},
};

constexpr FilterBox kRacehorseBoxes[] = {
    {kOwnBoxId, "自", FilterField::OwnerMask, kPlayerOwnerBit},
    {kJapanBoxId, "日", FilterField::RegionMask, kJapanBit},
    {kAmericaBoxId, "米", FilterField::RegionMask, kAmericaBit},
    {kEuropeBoxId, "欧", FilterField::RegionMask, kEuropeBit},
    {kAgeBox1Id, "2", FilterField::AgeMask, kAge2Bit},
    {kAgeBox2Id, "3", FilterField::AgeMask, kAge3Bit},
    {kBox7Id, "古", FilterField::AgeMask, kAge4Bit | kAge5AndOverBit},
    {kGrowthBoxId, "成長反映", FilterField::ApplyGrowth, kGrowthOn},
    {kKanaBoxId, "海外馬カナ", FilterField::KanaForeignNames, kKanaOn},
};

// Stallions and broodmares.
constexpr FilterBox kBreedingBoxes[] = {
    {kOwnBoxId, "自", FilterField::OwnerMask, kPlayerOwnerBit},
    {kJapanBoxId, "日", FilterField::RegionMask, kJapanBit},
    {kAmericaBoxId, "米", FilterField::RegionMask, kAmericaBit},
    {kEuropeBoxId, "欧", FilterField::RegionMask, kEuropeBit},
    {kKanaBoxId, "海外馬カナ", FilterField::KanaForeignNames, kKanaOn},
};

bool IsBoxId(std::int32_t controlId) {
    return controlId >= kFirstFilterBoxId && controlId <= kLastFilterBoxId;
}

}  // namespace

bool FilterBoxStates::Set(std::int32_t controlId, bool isChecked) {
    if (!IsBoxId(controlId)) return false;
    checked[controlId - kFirstFilterBoxId] = isChecked;
    return true;
}

bool FilterBoxStates::IsChecked(std::int32_t controlId) const {
    return IsBoxId(controlId) && checked[controlId - kFirstFilterBoxId];
}

std::span<const FilterBox> PageFilterBoxes(HorseCategory category) {
    switch (category) {
        case YoungHorseCategory:
            return kYoungHorseBoxes;
        case RacehorseCategory:
            return kRacehorseBoxes;
        case StallionCategory:
        case BroodmareCategory:
            return kBreedingBoxes;
        default:
            return {};
    }
}

const FilterBox* FindFilterBox(HorseCategory category, std::int32_t controlId) {
    for (const FilterBox& box : PageFilterBoxes(category)) {
        if (box.controlId == controlId) return &box;
    }
    return nullptr;
}

const char* FilterBoxKey(std::int32_t controlId) {
    static const char* const kKeys[kFilterBoxCount] = {"CHK1", "CHK2", "CHK3", "CHK4", "CHK5",
                                                       "CHK6", "CHK7", "CHK8", "CHK9"};
    return IsBoxId(controlId) ? kKeys[controlId - kFirstFilterBoxId] : nullptr;
}

HorseFilter BuildHorseFilter(HorseCategory category, const FilterBoxStates& states) {
    HorseFilter filter{};
    const std::span<const FilterBox> boxes = PageFilterBoxes(category);
    bool hasAgeBoxes = false;
    for (const FilterBox& box : boxes) {
        if (box.field == FilterField::AgeMask) hasAgeBoxes = true;
        if (!states.IsChecked(box.controlId)) continue;
        switch (box.field) {
            case FilterField::AgeMask:
                filter.ageMask = static_cast<std::uint8_t>(filter.ageMask | box.bit);
                break;
            case FilterField::RegionMask:
                filter.regionMask = static_cast<std::uint8_t>(filter.regionMask | box.bit);
                break;
            case FilterField::OwnerMask:
                filter.ownerMask = static_cast<std::uint8_t>(filter.ownerMask | box.bit);
                break;
            case FilterField::ApplyGrowth:
                filter.applyGrowth = box.bit;
                break;
            case FilterField::KanaForeignNames:
                filter.kanaForeignNames = box.bit;
                break;
        }
    }
    // The defaults of a group with no checked box come last; the breeding pages have no age
    // boxes and pass 0.
    if (hasAgeBoxes && filter.ageMask == 0) filter.ageMask = kEveryAge;
    if (boxes.empty()) return filter;
    if (filter.regionMask == 0) filter.regionMask = kNoRegionTest;
    if (filter.ownerMask == 0) filter.ownerMask = kNoOwnerTest;
    return filter;
}

bool SelectsHorses(const FilterBox& box) {
    return box.field == FilterField::AgeMask || box.field == FilterField::RegionMask ||
           box.field == FilterField::OwnerMask;
}

FilterBoxStates SwitchesOnly(HorseCategory category, const FilterBoxStates& states) {
    FilterBoxStates switches = states;
    for (const FilterBox& box : PageFilterBoxes(category)) {
        if (SelectsHorses(box)) switches.Set(box.controlId, false);
    }
    return switches;
}

bool SelectsAnyHorses(HorseCategory category, const FilterBoxStates& states) {
    for (const FilterBox& box : PageFilterBoxes(category)) {
        if (SelectsHorses(box) && states.IsChecked(box.controlId)) return true;
    }
    return false;
}

bool IsFilterBoxEnabled(HorseCategory category, std::int32_t controlId,
                        const FilterBoxStates& states) {
    if (category != YoungHorseCategory || !states.IsChecked(kBox7Id)) return true;
    return controlId < kJapanBoxId || controlId > kAgeBox2Id;
}
