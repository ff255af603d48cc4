// The column catalogue: every list column in one row, in catalogue order.
#include "presentation/column_catalogue.h"

#include <iterator>

#include "presentation/cell_texts.h"
#include "presentation/column_orders.h"

namespace {

using C = CatalogueColumn;
using R = HorseRow;

// Short names for the page bits, so that a row's pages read as a set: Young | Race gives a column
// to two pages. The OR of two masks is an int, and a braced initializer accepts it as a
// CategoryMask only because it is a constant that fits; these names must therefore stay constexpr.
constexpr CategoryMask Young = YoungHorseCategory;
// Widening or narrowing the pages of a row changes how many columns InsertColumns shows there and
// renumbers the shown columns after it. An order saved for that page is then tested against the
// new count, and one that is no longer a permutation of 0 to count - 1 is replaced through
// SetCatalogueOrder.
constexpr CategoryMask Race = RacehorseCategory;
// The stallion page shows the 32 rows marked All plus Factors and Price, so its list columns run
// from 0 to 33. Price needs this bit for its other header to be seen: SetUpColumnTable swaps the
// header by category, whether or not the page shows the column.
constexpr CategoryMask Stallion = StallionCategory;
constexpr CategoryMask Mare = BroodmareCategory;
// Being on all four pages does not give a column the same list index on each. SmallFlag is list
// column 17 on the stallion and broodmare pages, 18 on the young horse page, where Longevity comes
// before it, and 23 on the racehorse page, where six more columns do. Code that needs the index
// must ask ListColumnOf for the page's own table.
constexpr CategoryMask All = kAllPages;
// An empty mask shares no bit with a category, so ShowsOn is false on every page and InsertColumns
// leaves the entry at kNoColumn. The row itself must stay, since removing it would shift every
// later column by one; NoText and NoOrder fill its rule fields so that they are not null pointers.
constexpr CategoryMask None = kNoPage;

constexpr ColumnAlignment Left = LeftAligned;
// Alignment is chosen row by row and does not follow from the text rule: Speed and SubParamTotal
// both use NumberText, yet the first is Left and the second Right.
constexpr ColumnAlignment Right = RightAligned;

// The price column is headed kStudFeeHeader instead on the stallion page.
// clang-format off
constexpr ColumnDescription kCatalogue[] = {
    // column             header           pages                  width  align  text                                           order
    {C::HorseName,        "馬名",          All,                   180,   Left,  HorseNameText,                                 HorseNameOrder},
    {C::Age,              "齢",            All,                    27,   Right, AgeText,                                       Descending<&R::ageCode>},
    {C::Sex,              "性",            All,                    27,   Left,  WordText<&R::sex, kSexWords>,                  Ascending<&R::sex>},
    {C::Speed,            "SP",            All,                    30,   Left,  NumberText<&R::speed>,                         Descending<&R::speed>},
    {C::Stamina,          "ST",            All,                    30,   Left,  NumberText<&R::stamina>,                       Descending<&R::stamina>},
    {C::Power,            "パ",            All,                    27,   Left,  GradeText<&R::power>,                          Descending<&R::power>},
    {C::Burst,            "瞬",            All,                    27,   Left,  GradeText<&R::burst>,                          Descending<&R::burst>},
    {C::Guts,             "根",            All,                    27,   Left,  GradeText<&R::guts>,                           Descending<&R::guts>},
    {C::Flexibility,      "柔",            All,                    27,   Left,  GradeText<&R::flexibility>,                    Descending<&R::flexibility>},
    {C::Mentality,        "精",            All,                    27,   Left,  GradeText<&R::mentality>,                      Descending<&R::mentality>},
    {C::Wisdom,           "賢",            All,                    27,   Left,  GradeText<&R::wisdom>,                         Descending<&R::wisdom>},
    {C::Health,           "健",            All,                    27,   Left,  GradeText<&R::health>,                         Descending<&R::health>},
    {C::SubParamTotal,    "サ",            All,                    27,   Right, NumberText<&R::subParamTotal>,                 Descending<&R::subParamTotal>},
    {C::Temperament,      "気",            All,                    27,   Left,  WordText<&R::temperament, kTemperamentWords>,  Descending<&R::temperament>},
    {C::TrackAptitude,    "場",            All,                    27,   Left,  WordText<&R::trackAptitude, kTrackAptitudeWords>, Ascending<&R::trackAptitude>},
    {C::GrowthType,       "成型",          All,                    54,   Left,  WordText<&R::growthType, kGrowthTypeWords>,    GrowthTypeRankOrder},
    {C::GrowthPower,      "成力",          All,                    27,   Left,  WordText<&R::growthPower, kGrowthPowerWords>,  Descending<&R::growthPower>},
    {C::GrowthDegree,     "成度",          Race,                   33,   Right, NumberOrNoValueText<&R::growthDegree>,         Descending<&R::growthDegree>},
    {C::Longevity,        "寿",            Young | Race,           33,   Right, NumberOrNoValueText<&R::longevity>,            Descending<&R::longevity>},
    {C::Condition,        "調",            Race,                   33,   Right, NumberOrNoValueText<&R::condition>,            Descending<&R::condition>},
    {C::ConditionTrend,   "向",            Race,                   27,   Right, ConditionTrendText,                            ConditionTrendOrder},
    {C::Fatigue,          "疲",            Race,                   33,   Right, NumberOrNoValueText<&R::fatigue>,              Descending<&R::fatigue>},
    {C::Unknown,          "??",            None,                   33,   Right, NoText,                                        NoOrder},
    {C::RaceSense,        "勘",            Race,                   33,   Right, RaceSenseText,                                 Descending<&R::raceSense>},
    {C::SmallFlag,        "小",            All,                    27,   Left,  MarkText<&R::flagSmall>,                       Descending<&R::flagSmall>},
    {C::RightFlag,        "右",            Young | Race,           27,   Left,  MarkText<&R::flagRight>,                       Descending<&R::flagRight>},
    {C::LeftFlag,         "左",            Young | Race,           27,   Left,  MarkText<&R::flagLeft>,                        Descending<&R::flagLeft>},
    {C::LegTrouble,       "脚不",          Young | Race,           27,   Left,  WordText<&R::legTrouble, kTroubleWords>,       Descending<&R::legTrouble>},
    {C::ThroatTrouble,    "喉",            Young | Race,           27,   Left,  WordText<&R::throatTrouble, kTroubleWords>,    Descending<&R::throatTrouble>},
    {C::BackTrouble,      "腰",            Young | Race,           27,   Left,  WordText<&R::backTrouble, kTroubleWords>,      Descending<&R::backTrouble>},
    {C::Stride,           "走",            Race,                   27,   Left,  WordText<&R::stride, kStrideWords>,            Descending<&R::stride>},
    {C::ProduceRating,    "仔",            All,                    27,   Right, NumberText<&R::produceRating>,                 Descending<&R::produceRating>},
    {C::GrowthLimit,      "成限",          Young | Race,           33,   Left,  GrowthLimitText,                               Descending<&R::growthLimit>},
    {C::DistanceAptitude, "距離適正",      All,                    75,   Left,  DistanceRangeText,                             DistanceRangeOrder},
    {C::Factors,          "因子",          Stallion | Mare,        40,   Left,  FactorsText,                                   Ascending<&R::factors>},
    {C::CoatColor,        "毛色",          All,                    40,   Left,  WordText<&R::coatColor, kCoatColorWords>,      Ascending<&R::coatColor>},
    {C::RunningStyle,     "脚質",          All,                    40,   Left,  WordText<&R::runningStyle, kRunningStyleWords>, Ascending<&R::runningStyle>},
    {C::AmuletRank,       "守",            Young | Mare,           27,   Left,  WordText<&R::amuletRank, kAmuletRankWords>,    Descending<&R::amuletRank>},
    {C::Conception,       "受胎",          Mare,                   40,   Left,  WordText<&R::conceptionState, kConceptionWords>, Ascending<&R::conceptionState>},
    {C::MatedStallion,    "種付け種牡馬",  Mare,                  180,   Left,  MatingText,                                    MatingOrder},
    {C::Sire,             "父馬",          All,                   180,   Left,  GameNameText<&R::sireName>,                    ByText<&R::sireName>},
    {C::Dam,              "母馬",          All,                   180,   Left,  GameNameText<&R::damName>,                     ByText<&R::damName>},
    {C::SireLine,         "系統",          All,                   180,   Left,  SireLineText,                                  ByText<&R::sireLineName>},
    {C::FemaleLine,       "牝系",          All,                   180,   Left,  FemaleLineText,                                FemaleLineOrder},
    {C::Price,            "評価額",        Young | Stallion | Mare, 60,  Right, PriceText,                                     Descending<&R::priceUnits>},
    {C::Owner,            "馬主",          Young | Race,           40,   Right, NumberText<&R::ownerCode>,                     Ascending<&R::ownerCode>},
    {C::Farm,             "繁養牧場",      All,                    33,   Right, NumberText<&R::farmCode>,                      Ascending<&R::farmCode>},
    {C::Region,           "地域",          None,                   27,   Left,  NoText,                                        NoOrder},
    {C::Historical,       "史",            All,                    27,   Left,  HistoricalText,                                Descending<&R::isHistorical>},
    {C::HorseNumber,      "馬番号",        All,                    60,   Right, NumberText<&R::tableIndex>,                    Ascending<&R::tableIndex>},
    {C::HorseAddress,     "馬アドレス",    All,                    85,   Right, AddressText<&R::horseAddress>,                 Ascending<&R::horseAddress>},
    {C::AbilityNumber,    "能番号",        All,                    60,   Right, NumberText<&R::abilityIndex>,                  Ascending<&R::abilityIndex>},
    {C::AbilityAddress,   "能アドレス",    All,                    85,   Right, AddressText<&R::abilityAddress>,               Ascending<&R::abilityAddress>},
};
// clang-format on

static_assert(std::size(kCatalogue) == kCatalogueColumnCount, "one catalogue row per column");

// DescriptionOf uses a column's value directly as the array index, without a search, so a row out
// of place would silently give one column the header, text and order of another. With the Power
// and Burst rows swapped there are still 53 rows and the size check passes, but here i = 5 meets
// Burst, whose index is 6, and the result is false.
constexpr bool RowsInColumnOrder() {
    // The bound comes from the enumeration, not from the array. Rows past it would go unseen here,
    // which is why the size assertion is needed as well.
    for (int i = 0; i < kCatalogueColumnCount; ++i) {
        if (IndexOf(kCatalogue[i].column) != i) return false;
    }
    // Once every position equals its column's value, duplicates and gaps are ruled out too, so
    // neither needs a check of its own.
    return true;
}
// Evaluated while compiling, so a misplaced row stops the build and costs nothing at run time.
// Only the position is checked: a wrong field or rule in the right row still compiles. A new last
// column must also replace AbilityAddress in kCatalogueColumnCount, or its row makes the size
// assertion fail.
static_assert(RowsInColumnOrder(), "each catalogue row sits at its column's place");

}  // namespace

// Gives other files access to the table, whose own name is local to this one; nothing is copied.
// The reference type includes the row count, so it binds only to an array of exactly that size. It
// is bound by constant initialization, so initializers in other files can already use the
// catalogue.
const ColumnDescription (&kColumnCatalogue)[kCatalogueColumnCount] = kCatalogue;
