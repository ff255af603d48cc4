// The filter check boxes of the four pages (the one list of every box, its control and caption)
// and the HorseFilter their states build. Shared by the pages, which show the boxes and give them
// their captions, and the command-line tool, which takes them as options.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "horses/horse_row.h"
#include "resources/resource.h"

// The boxes are the controls IDC_CHK1 to IDC_CHK9; box IDC_CHKn has the settings key "CHKn".
constexpr std::int32_t kFirstFilterBoxId = IDC_CHK1;
constexpr std::int32_t kLastFilterBoxId = IDC_CHK9;
constexpr int kFilterBoxCount = kLastFilterBoxId - kFirstFilterBoxId + 1;

// The boxes by their control; IDC_CHK5 to IDC_CHK7 stand for different boxes on the first two
// pages (see FilterBoxKind).
constexpr std::int32_t kJapanBoxId = IDC_CHK1;
constexpr std::int32_t kAmericaBoxId = IDC_CHK2;
constexpr std::int32_t kEuropeBoxId = IDC_CHK3;
constexpr std::int32_t kOwnBoxId = IDC_CHK4;
constexpr std::int32_t kAgeBox1Id = IDC_CHK5;  // age 0 young horses, age 2 racehorses
constexpr std::int32_t kAgeBox2Id = IDC_CHK6;  // age 1 young horses, age 3 racehorses
constexpr std::int32_t kBox7Id = IDC_CHK7;  // the selected owner's young horses, older racehorses
constexpr std::int32_t kGrowthBoxId = IDC_CHK8;
constexpr std::int32_t kKanaBoxId = IDC_CHK9;

// Every box that some page shows, by what it stands for. The command line names its options
// after these.
enum class FilterBoxKind : std::uint8_t {
    Japan,
    America,
    Europe,
    Own,
    Age0,
    Age1,
    Age2,
    Age3,
    Older,
    SelectedOwner,
    Growth,
    Kana,
};

// The field of HorseFilter that a box sets.
enum class FilterField : std::uint8_t {
    AgeMask,
    RegionMask,
    OwnerMask,
    ApplyGrowth,
    KanaForeignNames,
};

struct FilterBox {
    FilterBoxKind kind;
    std::int32_t controlId;
    // UTF-8: the window hands it to the system as UTF-16 and the command line prints it as it
    // is, so neither needs the code page 932 converter for it.
    const char8_t* caption;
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
// order): the owner's box first, then the three regions, then the page's age boxes and switches.
// Empty for a value that is not one of the four categories.
std::span<const FilterBox> PageFilterBoxes(HorseCategory category);

// The box `controlId` of the page of `category`, or null when the page has no such box.
const FilterBox* FindFilterBox(HorseCategory category, std::int32_t controlId);

// The box of `kind` on the page of `category`, or null when the page has no such box.
const FilterBox* FindFilterBoxOfKind(HorseCategory category, FilterBoxKind kind);

// The box of `kind` as the page that has it shows it.
const FilterBox& FilterBoxOf(FilterBoxKind kind);

// A box's caption as the UTF-8 bytes that the text calls take.
std::string_view FilterBoxCaption(const FilterBox& box);

// The settings key of a box, "CHK1" to "CHK9"; null for any other id.
const char* FilterBoxKey(std::int32_t controlId);

// The filter that a refresh of the page of `category` hands to its reader. A box counts when it
// is checked, whether it is enabled or not; boxes the page lacks are ignored. Every field starts
// at 0, each checked box adds its bit, and a group without a checked box gets its default:
// ageMask kEveryAge (young horses and racehorses only), regionMask kNoRegionTest, ownerMask
// kNoOwnerTest. The stallion and broodmare pages always pass kNoAgeBoxes and kGrowthOff.
HorseFilter BuildHorseFilter(HorseCategory category, const FilterBoxStates& states);

// Whether `box` narrows which horses a page lists (the owner, region and age boxes), as against a
// switch that changes how every horse is read (the growth and kana boxes).
bool SelectsHorses(const FilterBox& box);

// `states` with every box of the page of `category` that selects horses cleared: the switches
// alone, under which the page lists its category's whole table.
FilterBoxStates SwitchesOnly(HorseCategory category, const FilterBoxStates& states);

// Whether a box of the page of `category` that selects horses is checked.
bool SelectsAnyHorses(HorseCategory category, const FilterBoxStates& states);

// Whether box `controlId` takes input: on the young-horse page a checked selected-owner box
// disables the region, owner and age boxes (their states stay and still reach the filter). Every
// other box of every page is always enabled.
bool IsFilterBoxEnabled(HorseCategory category, std::int32_t controlId,
                        const FilterBoxStates& states);
