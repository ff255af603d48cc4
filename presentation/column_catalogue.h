// The 53 list columns by name, and the catalogue that describes each of them in one row: its
// header, the pages that show it, its width and alignment, how its text is made and how it orders.
#pragma once

#include <cstdint>

#include "horses/horse_row.h"

// The list columns in catalogue order. A column's place never changes: the saved width lists
// and the list-view numbering of every page rest on it.
enum class CatalogueColumn : std::int32_t {
    HorseName,
    Age,
    Sex,
    Speed,
    Stamina,
    Power,
    Burst,
    Guts,
    Flexibility,
    Mentality,
    Wisdom,
    Health,
    SubParamTotal,
    Temperament,
    TrackAptitude,
    GrowthType,
    GrowthPower,
    GrowthDegree,
    Longevity,
    Condition,
    ConditionTrend,
    Fatigue,
    Unknown,  // headed "??": kept in the catalogue and the width list, shown on no page
    RaceSense,
    SmallFlag,
    RightFlag,
    LeftFlag,
    LegTrouble,
    ThroatTrouble,
    BackTrouble,
    Stride,
    ProduceRating,
    GrowthLimit,
    DistanceAptitude,
    Factors,
    CoatColor,
    RunningStyle,
    AmuletRank,
    Conception,
    MatedStallion,
    Sire,
    Dam,
    SireLine,
    FemaleLine,
    Price,  // a valuation, on the stallion page the stud fee
    Owner,
    Farm,
    Region,  // kept in the catalogue and the width list, shown on no page
    Historical,
    HorseNumber,
    HorseAddress,
    AbilityNumber,
    AbilityAddress,
};

constexpr int kCatalogueColumnCount = static_cast<int>(CatalogueColumn::AbilityAddress) + 1;

constexpr int IndexOf(CatalogueColumn column) {
    return static_cast<int>(column);
}

// A set of pages: an OR of HorseCategory bits.
using CategoryMask = std::uint16_t;
constexpr CategoryMask kNoPage = 0;
constexpr CategoryMask kAllPages =
    YoungHorseCategory | RacehorseCategory | StallionCategory | BroodmareCategory;

constexpr bool ShowsOn(CategoryMask pages, HorseCategory category) {
    return (pages & category) != 0;
}

// The list view's column format codes.
enum ColumnAlignment : std::int32_t {
    LeftAligned = 0,
    RightAligned = 1,
};

// What a column's text rule is asked for: the page it is shown on and the caller's buffer size,
// which a few rules need to keep a mark or suffix visible when they cut.
struct CellRequest {
    HorseCategory category;
    std::int32_t capacity;
};
struct CellText;

// Writes the whole text of one column of `row` into `cell`.
using CellTextRule = void (*)(const HorseRow& row, const CellRequest& request, CellText& cell);
// The difference of two rows in one column by the column's own order: negative when `a` goes
// first, 0 when the column does not tell them apart. Only the sign matters.
using OrderRule = int (*)(const HorseRow& a, const HorseRow& b, HorseCategory category);

// One row of the catalogue.
struct ColumnDescription {
    CatalogueColumn column;  // the row's own place, checked against its position in the table
    const char* header;      // code page 932
    CategoryMask pages;      // the pages that show the column
    std::int16_t width;      // default width in pixels
    ColumnAlignment alignment;
    CellTextRule text;
    OrderRule order;
};

// The header of the price column on the stallion page, where the price is a stud fee.
inline constexpr const char kStudFeeHeader[] = "種付け料";

// The catalogue: row i describes the column whose IndexOf is i.
extern const ColumnDescription (&kColumnCatalogue)[kCatalogueColumnCount];

// The catalogue row of `column`. A value outside the catalogue is not a column: callers check.
inline const ColumnDescription& DescriptionOf(CatalogueColumn column) {
    return kColumnCatalogue[IndexOf(column)];
}
