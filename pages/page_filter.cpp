// Every filter box and each page's share of them, with their settings keys, and the HorseFilter
// built from the boxes' states.
#include "pages/page_filter.h"

#include <iterator>

namespace {

using enum FilterBoxKind;

// The racehorses of 4 and over, as the game keeps them: two age groups.
constexpr std::uint8_t kFourAndOverBits = kAge4Bit | kAge5AndOverBit;

// Every box, in the order of FilterBoxKind: the one place that says which control shows it, its
// caption and what it sets. The pages' lists below pick from it.
// clang-format off
constexpr FilterBox kEveryBox[] = {
    {Japan,         kJapanBoxId,   u8"日",         FilterField::RegionMask,  kJapanBit},
    {America,       kAmericaBoxId, u8"米",         FilterField::RegionMask,  kAmericaBit},
    {Europe,        kEuropeBoxId,  u8"欧",         FilterField::RegionMask,  kEuropeBit},
    {Own,           kOwnBoxId,     u8"自",         FilterField::OwnerMask,   kPlayerOwnerBit},
    {Age0,          kAgeBox1Id,    u8"0",          FilterField::AgeMask,     kAge0Bit},
    {Age1,          kAgeBox2Id,    u8"1",          FilterField::AgeMask,     kAge1Bit},
    {Age2,          kAgeBox1Id,    u8"2",          FilterField::AgeMask,     kAge2Bit},
    {Age3,          kAgeBox2Id,    u8"3",          FilterField::AgeMask,     kAge3Bit},
    {Older,         kBox7Id,       u8"古",         FilterField::AgeMask,     kFourAndOverBits},
    {SelectedOwner, kBox7Id,       u8"セ",         FilterField::OwnerMask,   kSelectedOwnerBit},
    {Growth,        kGrowthBoxId,  u8"成長反映",   FilterField::ApplyGrowth, kGrowthOn},
    {Kana,          kKanaBoxId,    u8"海外馬カナ", FilterField::KanaForeignNames, kKanaOn},
};
// clang-format on

constexpr bool InKindOrder() {
    // Each entry's kind has to equal its index, which rules out a swapped or repeated row. Growth,
    // for example, has to sit at index 10.
    for (std::size_t i = 0; i < std::size(kEveryBox); ++i) {
        if (static_cast<std::size_t>(kEveryBox[i].kind) != i) return false;
    }
    // The loop alone would pass a table that stops early, so the size is checked too. This covers
    // every kind only while Kana stays the last enumerator.
    return std::size(kEveryBox) == static_cast<std::size_t>(Kana) + 1;
}
static_assert(InKindOrder(), "kEveryBox holds each kind once, at its own place");

// Indexes without a bounds check and relies on the assertion above. In the constexpr page lists a
// kind past the table's end fails to compile; at run time the caller must pass a real enumerator.
constexpr const FilterBox& Box(FilterBoxKind kind) {
    return kEveryBox[static_cast<std::size_t>(kind)];
}

// Each page's boxes in the order of its template.
constexpr FilterBox kYoungHorseBoxes[] = {
    Box(Own),  Box(Japan),         Box(America), Box(Europe), Box(Age0),
    Box(Age1), Box(SelectedOwner), Box(Growth),  Box(Kana),
};

// Age2, Age3 and Older sit on the same controls as Age0, Age1 and SelectedOwner of the young-horse
// page, so a control id means something only together with its category. The page lists hold
// copies of the entries: compare boxes by kind, not by address.
constexpr FilterBox kRacehorseBoxes[] = {
    Box(Own),  Box(Japan), Box(America), Box(Europe), Box(Age2),
    Box(Age3), Box(Older), Box(Growth),  Box(Kana),
};

// Stallions and broodmares.
constexpr FilterBox kBreedingBoxes[] = {
    Box(Own), Box(Japan), Box(America), Box(Europe), Box(Kana),
};

// Guards every index into the state and key arrays, and relies on the nine control ids being
// consecutive.
bool IsBoxId(std::int32_t controlId) {
    return controlId >= kFirstFilterBoxId && controlId <= kLastFilterBoxId;
}

}  // namespace

bool FilterBoxStates::Set(std::int32_t controlId, bool isChecked) {
    if (!IsBoxId(controlId)) return false;
    checked[controlId - kFirstFilterBoxId] = isChecked;
    return true;
}

// The range test comes first, so a foreign id reads as unchecked and never reaches the array.
bool FilterBoxStates::IsChecked(std::int32_t controlId) const {
    return IsBoxId(controlId) && checked[controlId - kFirstFilterBoxId];
}

// The spans view static arrays, so they and pointers to their boxes stay valid for the whole run.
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

// Searching only the page's own list settles the shared controls: kAgeBox1Id finds Age0 for young
// horses, Age2 for racehorses and null for stallions.
const FilterBox* FindFilterBox(HorseCategory category, std::int32_t controlId) {
    for (const FilterBox& box : PageFilterBoxes(category)) {
        if (box.controlId == controlId) return &box;
    }
    return nullptr;
}

const FilterBox* FindFilterBoxOfKind(HorseCategory category, FilterBoxKind kind) {
    for (const FilterBox& box : PageFilterBoxes(category)) {
        if (box.kind == kind) return &box;
    }
    return nullptr;
}

const FilterBox& FilterBoxOf(FilterBoxKind kind) {
    return Box(kind);
}

// The view's length is counted in bytes up to the terminator, not in characters: "日" gives 3.
std::string_view FilterBoxCaption(const FilterBox& box) {
    return reinterpret_cast<const char*>(box.caption);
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
        // Noted before the checked test, so a page whose age boxes are all clear still gets the
        // age default below.
        if (box.field == FilterField::AgeMask) hasAgeBoxes = true;
        if (!states.IsChecked(box.controlId)) continue;
        switch (box.field) {
            case FilterField::AgeMask:
                // Bits add up: Age3 and Older checked together give the bits for 3, 4, and 5 and
                // over. The cast is there because | widens its operands to int.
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
    // An unknown category leaves here with every field 0, without the region and owner defaults.
    if (boxes.empty()) return filter;
    // Set only after the loop; as a starting value the default would be mixed with the bits of the
    // checked boxes.
    if (filter.regionMask == 0) filter.regionMask = kNoRegionTest;
    if (filter.ownerMask == 0) filter.ownerMask = kNoOwnerTest;
    return filter;
}

bool SelectsHorses(const FilterBox& box) {
    return box.field == FilterField::AgeMask || box.field == FilterField::RegionMask ||
           box.field == FilterField::OwnerMask;
}

// Works on a copy, so the caller's states are untouched. Only controls in the page's list are
// cleared; a state set for a box the page lacks is carried along.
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
    // The category test is needed because the same control is the Older box on the racehorse page,
    // where it disables nothing.
    if (category != YoungHorseCategory || !states.IsChecked(kBox7Id)) return true;
    // The disabled ids run from the Japan box to the second age box, with the owner's box between
    // them. Box 7 lies outside that range, so the user can still uncheck it.
    return controlId < kJapanBoxId || controlId > kAgeBox2Id;
}
