// The filter check boxes of the four pages and the HorseFilter their states build. Shared by the
// pages, which show the boxes, and the command-line tool, which takes them as options.
#pragma once

#include <cstdint>
#include <span>

#include "horses/horse_row.h"
#include "resources/resource.h"

// The boxes are the controls IDC_CHK1 to IDC_CHK9; box IDC_CHKn has the settings key "CHKn".
constexpr std::int32_t kFirstFilterBoxId = IDC_CHK1;
constexpr std::int32_t kLastFilterBoxId = IDC_CHK9;
constexpr int kFilterBoxCount = kLastFilterBoxId - kFirstFilterBoxId + 1;

// The boxes by what they are; IDC_CHK5 to IDC_CHK7 mean different ages on the first two pages.
constexpr std::int32_t kJapanBoxId = IDC_CHK1;    // "日"
constexpr std::int32_t kAmericaBoxId = IDC_CHK2;  // "米"
constexpr std::int32_t kEuropeBoxId = IDC_CHK3;   // "欧"
constexpr std::int32_t kOwnBoxId = IDC_CHK4;      // "自"
constexpr std::int32_t kAgeBox1Id = IDC_CHK5;     // "0" young horses, "2" racehorses
constexpr std::int32_t kAgeBox2Id = IDC_CHK6;     // "1" young horses, "3" racehorses
constexpr std::int32_t kBox7Id = IDC_CHK7;        // "セ" young horses, "古" racehorses
constexpr std::int32_t kGrowthBoxId = IDC_CHK8;   // "成長反映"
constexpr std::int32_t kKanaBoxId = IDC_CHK9;     // "海外馬カナ"

// The field of HorseFilter that a box sets.
enum class FilterField : std::uint8_t {
    AgeMask,
    RegionMask,
    OwnerMask,
    ApplyGrowth,
    KanaForeignNames,
};

struct FilterBox {
    std::int32_t controlId;
    const char* caption;  // code page 932
    FilterField field;
    std::uint8_t bit;  // added to the mask; 1 for the two switches
};

// The check states of a page's boxes, by control id; a box the page lacks stays clear.
struct FilterBoxStates {
    bool checked[kFilterBoxCount] = {};

    // False for an id that is not one of the boxes.
    bool Set(std::int32_t controlId, bool isChecked);
    bool IsChecked(std::int32_t controlId) const;
};

// The boxes of the page of `category`, in the order of its template (which is also the tab
// order): "自" first, then "日", "米", "欧", then the page's age boxes and switches. Empty for a
// value that is not one of the four categories.
std::span<const FilterBox> PageFilterBoxes(HorseCategory category);

// The box `controlId` of the page of `category`, or null when the page has no such box.
const FilterBox* FindFilterBox(HorseCategory category, std::int32_t controlId);

// The settings key of a box, "CHK1" to "CHK9"; null for any other id.
const char* FilterBoxKey(std::int32_t controlId);

// The filter that a refresh of the page of `category` hands to its reader. A box counts when it
// is checked, whether it is enabled or not; boxes the page lacks are ignored. Every field starts
// at 0, each checked box adds its bit, and a group without a checked box gets its default:
// ageMask kEveryAge (young horses and racehorses only), regionMask kNoRegionTest, ownerMask
// kNoOwnerTest. The stallion and broodmare pages always pass kNoAgeBoxes and kGrowthOff.
HorseFilter BuildHorseFilter(HorseCategory category, const FilterBoxStates& states);

// Whether `box` narrows which horses a page lists (the owner, region and age boxes), as against a
// switch that changes how every horse is read (成長反映, 海外馬カナ).
bool SelectsHorses(const FilterBox& box);

// `states` with every box of the page of `category` that selects horses cleared: the switches
// alone, under which the page lists its category's whole table.
FilterBoxStates SwitchesOnly(HorseCategory category, const FilterBoxStates& states);

// Whether a box of the page of `category` that selects horses is checked.
bool SelectsAnyHorses(HorseCategory category, const FilterBoxStates& states);

// Whether box `controlId` takes input: on the young-horse page a checked "セ" disables "日",
// "米", "欧", "自", "0" and "1" (their states stay and still reach the filter). Every other box
// of every page is always enabled.
bool IsFilterBoxEnabled(HorseCategory category, std::int32_t controlId,
                        const FilterBoxStates& states);
