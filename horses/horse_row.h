// The fixed-size row of one horse, the filter a page hands to a reader, and the readers' calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gamelink/result_code.h"

// The four categories as bits: tabs 0 to 3 show them in this order, the column catalogue uses
// them as a mask.
enum HorseCategory : std::uint8_t {
    YoungHorseCategory = 1,
    RacehorseCategory = 2,
    StallionCategory = 4,
    BroodmareCategory = 8,
};

// 255 in a byte field means "not applicable" and is never a real value.
constexpr std::uint8_t kNotApplicable = 255;

// One horse. Texts are inline and NUL-terminated; names are in the game's own one-byte code
// except femaleLineName, which is code page 932. No pointers: rows are copied and sorted whole.
struct HorseRow {
    char name[33];
    char sireLineName[33];
    char sireName[33];
    char damName[33];
    char femaleLineName[53];
    char matedStallionName[17];
    char matingHistoricalName[17];
    std::uint8_t sex;
    std::uint8_t ageCode;
    std::uint8_t speed;
    std::uint8_t stamina;
    std::uint8_t temperament;
    std::uint8_t power;
    std::uint8_t flexibility;
    std::uint8_t burst;
    std::uint8_t guts;
    std::uint8_t wisdom;
    std::uint8_t trackAptitude;
    std::uint8_t mentality;
    std::uint8_t growthType;
    std::uint8_t health;
    std::uint8_t flagSmall;
    std::uint8_t flagRight;
    std::uint8_t flagLeft;
    std::uint8_t growthDegree;
    std::uint8_t longevity;
    std::uint8_t stride;
    std::uint8_t legTrouble;
    std::uint8_t throatTrouble;
    std::uint8_t backTrouble;
    std::uint8_t growthPower;
    std::uint8_t raceSense;
    std::uint8_t coatColor;
    std::uint8_t factors;
    std::uint8_t conceptionState;
    std::uint8_t subParamTotal;
    std::uint8_t growthLimit;
    std::uint8_t produceRating;
    std::uint8_t isHistorical;
    std::uint8_t condition;
    std::uint8_t conditionTrend;
    std::uint8_t fatigue;
    std::uint8_t trendHidden;
    std::uint8_t amuletRank;
    std::uint8_t runningStyle;
    std::uint16_t farmCode;
    std::uint16_t listIndex;
    std::uint32_t horseAddress;
    std::uint32_t abilityAddress;
    std::uint16_t ownerCode;
    std::uint16_t priceUnits;
    std::uint16_t tableIndex;
    std::uint16_t abilityIndex;
};

// The layout is natural alignment with no compiler extension, the same under GCC and MSVC in
// 32 and 64 bits; pinned so that a changed field shows at compile time.
static_assert(std::is_trivially_copyable_v<HorseRow> && std::is_standard_layout_v<HorseRow>);
static_assert(offsetof(HorseRow, sireLineName) == 33);
static_assert(offsetof(HorseRow, femaleLineName) == 132);
static_assert(offsetof(HorseRow, matedStallionName) == 185);
static_assert(offsetof(HorseRow, matingHistoricalName) == 202);
static_assert(offsetof(HorseRow, sex) == 219);
static_assert(offsetof(HorseRow, runningStyle) == 256);
static_assert(offsetof(HorseRow, farmCode) == 258);
static_assert(offsetof(HorseRow, listIndex) == 260);
static_assert(offsetof(HorseRow, horseAddress) == 264);
static_assert(offsetof(HorseRow, abilityAddress) == 268);
static_assert(offsetof(HorseRow, ownerCode) == 272);
static_assert(offsetof(HorseRow, abilityIndex) == 278);
static_assert(sizeof(HorseRow) == 280);

// The selection a page hands to a reader, by value.
struct HorseFilter {
    std::uint8_t ageMask;           // age bits; kEveryAge: all
    std::uint8_t regionMask;        // region bits; kNoRegionTest: no test
    std::uint8_t ownerMask;         // owner bits; kNoOwnerTest: no test
    std::uint8_t applyGrowth;       // kGrowthOn (any nonzero): apply pending growth
    std::uint8_t kanaForeignNames;  // kKanaOn (any nonzero): read every name in its kana form
};
static_assert(sizeof(HorseFilter) == 5 && offsetof(HorseFilter, kanaForeignNames) == 4);

// The bits of HorseFilter's masks and the values of its two switches.
// ageMask: bit n selects age n for the ages 0 to 4, the last bit every older horse. The pages
// check no age box to mean every age; the stallion and broodmare pages have no age boxes.
constexpr std::uint8_t kAge0Bit = 0x01;
constexpr std::uint8_t kAge1Bit = 0x02;
constexpr std::uint8_t kAge2Bit = 0x04;
constexpr std::uint8_t kAge3Bit = 0x08;
constexpr std::uint8_t kAge4Bit = 0x10;
constexpr std::uint8_t kAge5AndOverBit = 0x20;
constexpr std::uint8_t kEveryAge = 0xFF;
constexpr std::uint8_t kNoAgeBoxes = 0;
// regionMask: where the horse is kept.
constexpr std::uint8_t kJapanBit = 0x01;
constexpr std::uint8_t kAmericaBit = 0x02;
constexpr std::uint8_t kEuropeBit = 0x04;
constexpr std::uint8_t kNoRegionTest = 0x08;
// ownerMask: the player's horses ("自"), the second owner's (no page sets it), the young horses
// of the "セ" owner code.
constexpr std::uint8_t kPlayerOwnerBit = 0x01;
constexpr std::uint8_t kSecondOwnerBit = 0x02;
constexpr std::uint8_t kSelectedOwnerBit = 0x04;
constexpr std::uint8_t kNoOwnerTest = 0x08;
// applyGrowth and kanaForeignNames.
constexpr std::uint8_t kGrowthOff = 0;
constexpr std::uint8_t kGrowthOn = 1;
constexpr std::uint8_t kKanaOff = 0;
constexpr std::uint8_t kKanaOn = 1;

// The four readers share one contract. The game link must be open; if it is not, a reader
// returns UnexpectedError at once and leaves both out-parameters untouched. On success the rows
// are one heap block of exactly *rowCount rows in table order (null and 0 when no horse was
// accepted), owned by the caller and freed with FreeHorseRows. On any later failure
// (MemoryReadFailed, OutOfMemory, UnexpectedError) nothing stays allocated and the reader stores
// null and 0: rows are never returned partially.
ResultCode ReadYoungHorses(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter);
ResultCode ReadRacehorses(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter);
ResultCode ReadStallions(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter);
ResultCode ReadBroodmares(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter);

// Frees a row block that a reader returned; null is allowed.
void FreeHorseRows(HorseRow* rows);
