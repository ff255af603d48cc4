// Tests of cell formatting: the word tables and value rules of every column, game names decoded
// and cut without splitting a character, and no cell written past a buffer of any size.
#include "presentation/cell_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "horses/horse_row.h"
#include "presentation/column_table.h"

namespace {

ColumnTable PageTable(HorseCategory category) {
    ColumnTable table;
    BuildPageColumns(table, category);
    return table;
}

// A blank row for tests to fill: zeros apart from ageCode, where 2 stands for age 1 because the
// age column shows the code minus one (5 shows as 4, 0 as -1).
HorseRow PlainRow() {
    HorseRow row{};
    row.ageCode = 2;
    return row;
}

// The text of catalogue column `column` of `row` on the page of `category`.
std::string Cell(HorseCategory category, CatalogueColumn column, const HorseRow& row,
                 int capacity = 256) {
    const ColumnTable table = PageTable(category);
    // The Z fill leaves no zero byte in the buffer, so the string built below ends where
    // FormatCell put the terminator and not at a lucky zero.
    std::vector<char> buffer(capacity, 'Z');
    FormatCell(table, row, category, ListColumnOf(table, column), buffer.data(), capacity);
    return std::string(buffer.data());
}

// Zeroes the whole field first, so a terminator follows the bytes as long as there are fewer of
// them than size; the loop does not check this. The codes come as int because values above 0x7F
// would be a narrowing error in a list of signed char.
void SetName(char* field, std::size_t size, std::initializer_list<int> bytes) {
    std::memset(field, 0, size);
    std::size_t i = 0;
    for (int b : bytes) field[i++] = static_cast<char>(b);
}
template <std::size_t N>
void SetName(char (&field)[N], std::initializer_list<int> bytes) {
    SetName(field, N, bytes);
}

// A game-code text of `count` times the katakana ア (byte 0x02).
template <std::size_t N>
void SetKatakana(char (&field)[N], std::size_t count) {
    // The zeros after the first count bytes are the terminator, so count must stay below N: 32
    // needs a field of at least 33 bytes.
    std::memset(field, 0, N);
    std::memset(field, 0x02, count);
}

std::string Repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// One expected cell. The value is set by a function because the fields have different types and
// some rules read two of them, such as stamina with flexibility or conditionTrend with
// trendHidden.
struct WordCase {
    HorseCategory category;
    CatalogueColumn column;
    std::function<void(HorseRow&)> set;
    const char* expected;
};

}  // namespace

// Many word tables are also tried one value past their end, since the columns differ there: track
// aptitude 7 repeats the last word, growth power 4 gives a dash and coat color 11 an empty cell.
// One column's fallback therefore cannot be reused for another.
TEST(CellFormat, WordTablesAndValueRules) {
    using R = HorseRow&;
    using enum CatalogueColumn;
    // The page matters as well as the value: priceUnits 12 is 600 on the stallion page (times 50)
    // but 1200 on the broodmare page (times 100).
    const HorseCategory Y = YoungHorseCategory, C = RacehorseCategory, S = StallionCategory,
                        B = BroodmareCategory;
    // Some rules join or shift values. A growth limit has 100 added, so 15 shows as 115, while 255
    // shows a dash. Race sense shows a dash when longevity is 255, even though it holds 40 itself.
    // Factors are two half-bytes, the low one first: 0x10 gives SP for 0, then ST for 1; 0x98
    // gives 気 for 8 and nothing for 9. A nonzero trendHidden blanks the trend, while a left flag
    // of 255 stays empty because it is not 1. Addresses are upper-case hexadecimal without leading
    // zeros.
    const WordCase cases[] = {
        {C, Temperament, [](R r) { r.temperament = 0; }, "激２"},
        {C, Temperament, [](R r) { r.temperament = 1; }, "激"},
        {C, Temperament, [](R r) { r.temperament = 2; }, "荒"},
        {C, Temperament, [](R r) { r.temperament = 3; }, "普"},
        {C, Temperament, [](R r) { r.temperament = 4; }, "大"},
        {C, Temperament, [](R r) { r.temperament = 9; }, "大"},
        {C, TrackAptitude, [](R r) { r.trackAptitude = 0; }, "芝"},
        {C, TrackAptitude, [](R r) { r.trackAptitude = 1; }, "ダ"},
        {C, TrackAptitude, [](R r) { r.trackAptitude = 2; }, "万○"},
        {C, TrackAptitude, [](R r) { r.trackAptitude = 3; }, "万"},
        {C, TrackAptitude, [](R r) { r.trackAptitude = 7; }, "万"},
        {C, GrowthType, [](R r) { r.growthType = 0; }, "早熟"},
        {C, GrowthType, [](R r) { r.growthType = 1; }, "早め"},
        {C, GrowthType, [](R r) { r.growthType = 2; }, "遅め"},
        {C, GrowthType, [](R r) { r.growthType = 3; }, "晩成"},
        {C, GrowthType, [](R r) { r.growthType = 4; }, "超晩成"},
        {C, GrowthType, [](R r) { r.growthType = 5; }, "早熟鍋"},
        {C, GrowthType, [](R r) { r.growthType = 6; }, "早め鍋"},
        {C, GrowthType, [](R r) { r.growthType = 7; }, "覚醒"},
        {C, GrowthType, [](R r) { r.growthType = 8; }, ""},
        {C, GrowthPower, [](R r) { r.growthPower = 0; }, "無"},
        {C, GrowthPower, [](R r) { r.growthPower = 1; }, "普"},
        {C, GrowthPower, [](R r) { r.growthPower = 2; }, "有"},
        {C, GrowthPower, [](R r) { r.growthPower = 3; }, "持"},
        {C, GrowthPower, [](R r) { r.growthPower = 4; }, "－"},
        {C, CoatColor, [](R r) { r.coatColor = 0; }, "鹿"},
        {C, CoatColor, [](R r) { r.coatColor = 1; }, "黒鹿"},
        {C, CoatColor, [](R r) { r.coatColor = 2; }, "栗"},
        {C, CoatColor, [](R r) { r.coatColor = 3; }, "栃栗"},
        {C, CoatColor, [](R r) { r.coatColor = 4; }, "青鹿"},
        {C, CoatColor, [](R r) { r.coatColor = 5; }, "青"},
        {C, CoatColor, [](R r) { r.coatColor = 6; }, "芦黒"},
        {C, CoatColor, [](R r) { r.coatColor = 7; }, "芦灰"},
        {C, CoatColor, [](R r) { r.coatColor = 8; }, "芦白"},
        {C, CoatColor, [](R r) { r.coatColor = 9; }, "白"},
        {C, CoatColor, [](R r) { r.coatColor = 10; }, "尾栗"},
        {C, CoatColor, [](R r) { r.coatColor = 11; }, ""},
        {C, RunningStyle, [](R r) { r.runningStyle = 0; }, "大逃"},
        {C, RunningStyle, [](R r) { r.runningStyle = 1; }, "逃げ"},
        {C, RunningStyle, [](R r) { r.runningStyle = 2; }, "先行"},
        {C, RunningStyle, [](R r) { r.runningStyle = 3; }, "差し"},
        {C, RunningStyle, [](R r) { r.runningStyle = 4; }, "追込"},
        {C, RunningStyle, [](R r) { r.runningStyle = 5; }, "自先"},
        {C, RunningStyle, [](R r) { r.runningStyle = 6; }, "自差"},
        {C, RunningStyle, [](R r) { r.runningStyle = 7; }, "自在"},
        {C, RunningStyle, [](R r) { r.runningStyle = 8; }, ""},
        {B, Conception, [](R r) { r.conceptionState = 0; }, "空胎"},
        {B, Conception, [](R r) { r.conceptionState = 1; }, "受胎"},
        {B, Conception, [](R r) { r.conceptionState = 2; }, "不受胎"},
        {B, Conception, [](R r) { r.conceptionState = 3; }, "未確認"},
        {B, Conception, [](R r) { r.conceptionState = 4; }, "－"},
        {B, AmuletRank, [](R r) { r.amuletRank = 0; }, ""},
        {B, AmuletRank, [](R r) { r.amuletRank = 1; }, "赤"},
        {B, AmuletRank, [](R r) { r.amuletRank = 2; }, "銅"},
        {B, AmuletRank, [](R r) { r.amuletRank = 3; }, "銀"},
        {Y, AmuletRank, [](R r) { r.amuletRank = 4; }, "金"},
        {Y, AmuletRank, [](R r) { r.amuletRank = 5; }, ""},
        {C, Stride, [](R r) { r.stride = 0; }, ""},
        {C, Stride, [](R r) { r.stride = 1; }, "ピ"},
        {C, Stride, [](R r) { r.stride = 2; }, "大"},
        {C, Stride, [](R r) { r.stride = 3; }, ""},
        {C, LegTrouble, [](R r) { r.legTrouble = 1; }, "△"},
        {C, LegTrouble, [](R r) { r.legTrouble = 2; }, "×"},
        {C, LegTrouble, [](R r) { r.legTrouble = 3; }, ""},
        {Y, ThroatTrouble, [](R r) { r.throatTrouble = 2; }, "×"},
        {Y, BackTrouble, [](R r) { r.backTrouble = 1; }, "△"},
        {Y, BackTrouble, [](R r) { r.backTrouble = 0; }, ""},
        {C, ConditionTrend, [](R r) { r.conditionTrend = 0; }, "↓"},
        {C, ConditionTrend, [](R r) { r.conditionTrend = 1; }, "→"},
        {C, ConditionTrend, [](R r) { r.conditionTrend = 2; }, "↑"},
        {C, ConditionTrend, [](R r) { r.conditionTrend = 3; }, "↑"},
        {C, ConditionTrend, [](R r) { r.conditionTrend = 4; }, ""},
        {C, ConditionTrend, [](R r) { r.conditionTrend = 0, r.trendHidden = 1; }, ""},
        {C, ConditionTrend, [](R r) { r.conditionTrend = 2, r.trendHidden = 255; }, ""},
        {C, Power, [](R r) { r.power = 0; }, "C"},
        {C, Burst, [](R r) { r.burst = 1; }, "B"},
        {C, Guts, [](R r) { r.guts = 2; }, "A"},
        {C, Flexibility, [](R r) { r.flexibility = 3; }, "S"},
        {C, Mentality, [](R r) { r.mentality = 4; }, "-"},
        {C, Wisdom, [](R r) { r.wisdom = 255; }, "-"},
        {C, Health, [](R r) { r.health = 3; }, "S"},
        {C, Sex, [](R r) { r.sex = 0; }, "牡"},
        {C, Sex, [](R r) { r.sex = 1; }, "牝"},
        {C, Sex, [](R r) { r.sex = 2; }, "セ"},
        {C, Age, [](R r) { r.ageCode = 5; }, "4"},
        {C, Age, [](R r) { r.ageCode = 0; }, "-1"},
        {C, Speed, [](R r) { r.speed = 127; }, "127"},
        {C, SubParamTotal, [](R r) { r.subParamTotal = 21; }, "21"},
        {C, GrowthDegree, [](R r) { r.growthDegree = 255; }, "－"},
        {C, GrowthDegree, [](R r) { r.growthDegree = 0; }, "0"},
        {C, Condition, [](R r) { r.condition = 63; }, "63"},
        {C, Fatigue, [](R r) { r.fatigue = 255; }, "－"},
        {C, Longevity, [](R r) { r.longevity = 255, r.raceSense = 40; }, "－"},
        {C, RaceSense, [](R r) { r.longevity = 255, r.raceSense = 40; }, "－"},
        {C, RaceSense, [](R r) { r.longevity = 10, r.raceSense = 40; }, "40"},
        {Y, GrowthLimit, [](R r) { r.growthLimit = 0; }, "100"},
        {Y, GrowthLimit, [](R r) { r.growthLimit = 15; }, "115"},
        {Y, GrowthLimit, [](R r) { r.growthLimit = 255; }, "－"},
        {C, SmallFlag, [](R r) { r.flagSmall = 1; }, "×"},
        {C, SmallFlag, [](R r) { r.flagSmall = 0; }, ""},
        {Y, RightFlag, [](R r) { r.flagRight = 1; }, "×"},
        {Y, LeftFlag, [](R r) { r.flagLeft = 255; }, ""},
        {S, ProduceRating, [](R r) { r.produceRating = 15; }, "15"},
        {S, DistanceAptitude, [](R r) { r.stamina = 50, r.flexibility = 2; }, "1600-2400"},
        {S, DistanceAptitude, [](R r) { r.stamina = 0, r.flexibility = 3; }, "1000-1400"},
        {S, DistanceAptitude, [](R r) { r.stamina = 127, r.flexibility = 3; }, "2700-4400"},
        {S, DistanceAptitude, [](R r) { r.stamina = 0, r.flexibility = 0; }, "1000-1100"},
        {S, Factors, [](R r) { r.factors = 0x10; }, "SPST"},
        {S, Factors, [](R r) { r.factors = 0x32; }, "パ瞬"},
        {S, Factors, [](R r) { r.factors = 0x54; }, "根柔"},
        {B, Factors, [](R r) { r.factors = 0x76; }, "早晩"},
        {B, Factors, [](R r) { r.factors = 0x98; }, "気"},
        {B, Factors, [](R r) { r.factors = 0x9F; }, ""},
        {B, Factors, [](R r) { r.factors = 0xFF; }, ""},
        {S, Price, [](R r) { r.priceUnits = 12; }, "600"},
        {B, Price, [](R r) { r.priceUnits = 12; }, "1200"},
        {Y, Price, [](R r) { r.priceUnits = 65535; }, "6553500"},
        {Y, Owner, [](R r) { r.ownerCode = 43; }, "43"},
        {C, Farm, [](R r) { r.farmCode = 511; }, "511"},
        {C, Historical, [](R r) { r.isHistorical = 1; }, "○"},
        {C, Historical, [](R r) { r.isHistorical = 0; }, ""},
        {C, HorseNumber, [](R r) { r.tableIndex = 6079; }, "6079"},
        {C, HorseAddress, [](R r) { r.horseAddress = 0x8000ABCD; }, "0x8000ABCD"},
        {C, AbilityNumber, [](R r) { r.abilityIndex = 27139; }, "27139"},
        {C, AbilityAddress, [](R r) { r.abilityAddress = 255; }, "0xFF"},
        {C, AbilityAddress, [](R r) { r.abilityAddress = 0; }, "0x0"},
    };
    for (const WordCase& c : cases) {
        HorseRow row = PlainRow();
        c.set(row);
        EXPECT_EQ(Cell(c.category, c.column, row), c.expected)
            << "category " << static_cast<int>(c.category) << ", column " << IndexOf(c.column);
    }
}

// Names in the rows use a one-byte code of their own, not ASCII: A is 0x6B. Several cases hold the
// two ends of a run, such as 0x6B and 0x84 for A and Z, 25 apart like the letters, so a shifted
// table entry at an end fails.
TEST(CellFormat, GameNameCodeDecodesToCodePage932) {
    struct Case {
        std::vector<int> bytes;
        const char* expected;
    };
    const Case cases[] = {
        {{0x01, 0x02, 0x3F}, "ァアミ"},
        {{0x40, 0x56}, "ムヶ"},
        {{0x57, 0x60}, "０９"},
        {{0x61, 0x6A}, "09"},
        {{0x6B, 0x84, 0x85, 0x9E}, "AZaz"},
        {{0x9F, 0xA0, 0xA1, 0xFD}, " '.-"},
        {{0xA2, 0xAB}, "ⅠⅩ"},
        {{0xB6, 0xB7, 0xC0, 0xC1, 0xC4}, "第一十壱拾"},
        {{0xC5, 0xFE}, "☆ー"},
        // Bytes without a character vanish; what follows them stays.
        {{0x02, 0xAC, 0xB5, 0xC6, 0xFC, 0xFF, 0x6B}, "アA"},
    };
    for (const Case& c : cases) {
        std::string text(c.bytes.begin(), c.bytes.end());
        char out[64];
        DecodeGameName(text.c_str(), out, sizeof out);
        EXPECT_EQ(std::string(out), c.expected);
    }
}

TEST(CellFormat, DecodedNamesAreCutBeforeACharacterThatWouldNotFit) {
    const char name[] = {0x6B, 0x02, 0x6C, 0x00};  // "AアB"
    struct Case {
        int capacity;
        const char* expected;
    };
    // Decoded, the name needs 4 bytes and a terminator. At capacity 3 two bytes are free: A takes
    // one and ア needs two, so it is left out. B would still fit, but decoding stops at the first
    // character that does not, which keeps the result a true prefix.
    const Case cases[] = {{1, ""}, {2, "A"}, {3, "A"}, {4, "Aア"}, {5, "AアB"}};
    for (const Case& c : cases) {
        auto out = std::make_unique<char[]>(c.capacity);  // exact size: overruns show
        DecodeGameName(name, out.get(), c.capacity);
        EXPECT_EQ(std::string(out.get()), c.expected) << "capacity " << c.capacity;
    }
    char untouched = 'Z';
    DecodeGameName(name, &untouched, 0);
    EXPECT_EQ(untouched, 'Z');
}

TEST(CellFormat, YoungHorseNameShowsTheFoalOrTheHistoricalMark) {
    using enum CatalogueColumn;
    HorseRow foal = PlainRow();
    SetName(foal.name, {0x49, 0x36});  // ラブ: the dam's name
    foal.ageCode = 2;
    EXPECT_EQ(Cell(YoungHorseCategory, HorseName, foal), "ラブの１歳");
    foal.ageCode = 1;
    EXPECT_EQ(Cell(YoungHorseCategory, HorseName, foal), "ラブの０歳");
    // Of the three codes tried only 2 gives １; code 3 falls back to ０ as code 1 does, although the
    // age column would show 2 for it. The suffix is thus not a computed age.
    foal.ageCode = 3;
    EXPECT_EQ(Cell(YoungHorseCategory, HorseName, foal), "ラブの０歳");

    // The copy keeps ageCode 3, which shows that the mark replaces the age suffix and does not
    // join it.
    HorseRow historical = foal;
    historical.isHistorical = 1;
    EXPECT_EQ(Cell(YoungHorseCategory, HorseName, historical), "☆ラブ");
    for (HorseCategory other : {RacehorseCategory, StallionCategory, BroodmareCategory}) {
        EXPECT_EQ(Cell(other, HorseName, historical), "ラブ");
        EXPECT_EQ(Cell(other, HorseName, foal), "ラブ");
    }
}

TEST(CellFormat, LongNamesKeepTheYoungHorseTemporaryLimit) {
    using enum CatalogueColumn;
    HorseRow row = PlainRow();
    // These codes decode to 60 bytes and the buffer has 256, so the cut to 23 characters (46
    // bytes) comes from the young-horse page's own limit, not from the capacity.
    SetKatakana(row.name, 30);
    row.ageCode = 1;
    EXPECT_EQ(Cell(YoungHorseCategory, HorseName, row), Repeat("ア", 23) + "の０歳");
    EXPECT_EQ(Cell(RacehorseCategory, HorseName, row), Repeat("ア", 30));
    SetKatakana(row.sireName, 32);
    EXPECT_EQ(Cell(RacehorseCategory, Sire, row), Repeat("ア", 32));
}

TEST(CellFormat, SmallBuffersCutTheYoungHorseNameBeforeItsMarks) {
    using enum CatalogueColumn;
    HorseRow row = PlainRow();
    SetName(row.name, {0x02, 0x04, 0x06});  // アイウ
    row.ageCode = 1;
    struct Case {
        std::uint8_t historical;
        int capacity;
        const char* expected;
    };
    // Foals keep the suffix and give up the name: の０歳 takes 6 bytes, so capacity 12 leaves 11 - 6
    // = 5 for the name, enough for two characters, and capacity 7 leaves none. Below that the
    // suffix is cut too. Historical horses put ☆ first and are cut from the end: capacity 6 has 5
    // bytes free, enough for ☆ア.
    const Case cases[] = {
        {1, 9, "☆アイウ"},     {1, 7, "☆アイ"},     {1, 6, "☆ア"},
        {1, 3, "☆"},           {1, 2, ""},          {0, 13, "アイウの０歳"},
        {0, 12, "アイの０歳"}, {0, 10, "アの０歳"}, {0, 7, "の０歳"},
        {0, 6, "の０"},        {0, 2, ""},          {0, 1, ""},
    };
    for (const Case& c : cases) {
        row.isHistorical = c.historical;
        EXPECT_EQ(Cell(YoungHorseCategory, HorseName, row, c.capacity), c.expected)
            << "historical " << int{c.historical} << ", capacity " << c.capacity;
    }
}

// Cells joined from several texts: line names keep their ending 系 when room is short, while
// matings lose their end.
TEST(CellFormat, LinesAndMatings) {
    using enum CatalogueColumn;
    HorseRow row = PlainRow();
    SetName(row.sireLineName, {0x36, 0x41});  // ブメ
    EXPECT_EQ(Cell(RacehorseCategory, SireLine, row), "ブメ系");
    EXPECT_EQ(Cell(RacehorseCategory, SireLine, row, 7), "ブメ系");
    // Five bytes are free beside the terminator; 系 takes 2 and the remaining 3 hold one two-byte
    // character.
    EXPECT_EQ(Cell(RacehorseCategory, SireLine, row, 6), "ブ系");  // the line is cut, "系" stays
    EXPECT_EQ(Cell(RacehorseCategory, SireLine, row, 2), "");

    EXPECT_EQ(Cell(StallionCategory, FemaleLine, row), "");  // no female line: no lone "系"
    // This field holds code page 932 text, unlike the game-coded names, so a plain literal is
    // copied in.
    std::strcpy(row.femaleLineName, "ラトロワンヌ");
    EXPECT_EQ(Cell(StallionCategory, FemaleLine, row), "ラトロワンヌ系");
    // With the field full, reading has to stop at its size: all 53 bytes appear and 系 follows,
    // with nothing taken from beyond the field.
    std::memset(row.femaleLineName, 'x', sizeof row.femaleLineName);  // no terminator at all
    EXPECT_EQ(Cell(StallionCategory, FemaleLine, row), std::string(53, 'x') + "系");

    HorseRow mare = PlainRow();
    EXPECT_EQ(Cell(BroodmareCategory, MatedStallion, mare), "");
    SetName(mare.matedStallionName, {0x6B, 0x85});  // Aa
    EXPECT_EQ(Cell(BroodmareCategory, MatedStallion, mare), "Aa");
    // The full-width brackets take two bytes each, so the whole cell is 2 + 2 + 2 + 2 = 8 bytes.
    // Capacity 7 has 6 free and drops the closing bracket.
    SetName(mare.matingHistoricalName, {0x02});  // ア
    EXPECT_EQ(Cell(BroodmareCategory, MatedStallion, mare), "Aa（ア）");
    EXPECT_EQ(Cell(BroodmareCategory, MatedStallion, mare, 7), "Aa（ア");
}

TEST(CellFormat, CellsOfColumnsThePageDoesNotHoldAreEmpty) {
    using enum CatalogueColumn;
    HorseRow row = PlainRow();
    // Values that would show as 金 and 90, so an empty cell below is due to the column and not to
    // the row.
    row.amuletRank = 4;
    row.speed = 90;
    const ColumnTable young = PageTable(YoungHorseCategory);
    char buffer[32];
    for (std::int32_t listColumn : {-1, 42, 53, kNoColumn}) {
        std::memset(buffer, 'Z', sizeof buffer);
        FormatCell(young, row, YoungHorseCategory, listColumn, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), "") << listColumn;
    }
    // A page's table asked for another page's category: only columns that category shows.
    FormatCell(young, row, RacehorseCategory, ListColumnOf(young, AmuletRank), buffer,
               sizeof buffer);
    // The table holds the column but the racehorse category does not show it, so both have to
    // agree. Speed passes both and comes out as 90.
    EXPECT_EQ(std::string(buffer), "");
    FormatCell(young, row, RacehorseCategory, ListColumnOf(young, Speed), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "90");
}

TEST(CellFormat, HelpersRefuseSmallBuffers) {
    char buffer[8];
    std::memset(buffer, 'Z', sizeof buffer);
    // The helpers return -2 for too small a capacity, -1 for a null buffer and 0 for success.
    // Capacity 4 is refused: SPST or two double-byte characters need 4 bytes and a terminator.
    EXPECT_EQ(FormatFactors(0x10, buffer, 4), -2);
    EXPECT_EQ(FormatCoatColor(1, buffer, 4), -2);
    EXPECT_EQ(FormatGrowthType(1, buffer, 4), -2);
    EXPECT_EQ(buffer[0], 'Z');
    EXPECT_EQ(FormatFactors(0x10, nullptr, 8), -1);
    EXPECT_EQ(FormatCoatColor(1, nullptr, 8), -1);
    EXPECT_EQ(FormatGrowthType(1, nullptr, 8), -1);
    EXPECT_EQ(FormatGrade(1, nullptr), -1);

    // A growth-type word longer than an accepted buffer is cut, not written past it.
    auto five = std::make_unique<char[]>(5);
    // The word 超晩成 needs 7 bytes with its terminator; 4 are free for text, so two characters
    // remain. The call still returns 0, so the result does not tell a cut word from a full one.
    EXPECT_EQ(FormatGrowthType(4, five.get(), 5), 0);
    EXPECT_EQ(std::string(five.get()), "超晩");
    EXPECT_EQ(FormatFactors(0x10, five.get(), 5), 0);
    EXPECT_EQ(std::string(five.get()), "SPST");
}

// Every column of every page, for every small capacity, with the longest texts a row can hold:
// nothing is written past the buffer (the heap block is exactly `capacity` bytes, so the
// sanitizer sees any overrun), the text is terminated and no two-byte character is split.
TEST(CellFormat, EveryCellStaysInsideAnyBuffer) {
    HorseRow row{};
    std::memset(&row, 0xFE, sizeof row);  // ー in every name byte, 254 in every number
    SetKatakana(row.name, 32);
    row.name[32] = 0;
    row.sireLineName[32] = row.sireName[32] = row.damName[32] = 0;
    std::memset(row.femaleLineName, 0, sizeof row.femaleLineName);
    for (int i = 0; i < 26; ++i) std::memcpy(row.femaleLineName + 2 * i, "ア", 2);
    row.matedStallionName[16] = row.matingHistoricalName[16] = 0;
    row.isHistorical = 0;

    // Has to walk from the start, because a trail byte can have a value that is also a lead byte.
    // Each lead byte takes the next byte with it; one in last place means that the cut split a
    // character.
    auto isWhole = [](const char* text) {
        const std::size_t length = std::strlen(text);
        for (std::size_t i = 0; i < length; ++i) {
            if (IsCp932LeadByte(static_cast<unsigned char>(text[i]))) {
                if (i + 1 >= length) return false;
                ++i;
            }
        }
        return true;
    };
    for (HorseCategory category :
         {YoungHorseCategory, RacehorseCategory, StallionCategory, BroodmareCategory}) {
        const ColumnTable table = PageTable(category);
        // isHistorical switches the young-horse name between the age suffix and ☆, so both ways of
        // cutting are tried.
        for (int historical = 0; historical < 2; ++historical) {
            row.isHistorical = static_cast<std::uint8_t>(historical);
            // The range runs past the young-horse page's columns (42 is already empty there), so
            // positions without a column are tried in small buffers too.
            for (std::int32_t listColumn = 0; listColumn < 46; ++listColumn) {
                // Starts at 1, the least that can hold a terminator, and goes beyond the long
                // cells: two 16-character mating names with their brackets take 68 bytes and a
                // terminator.
                for (int capacity = 1; capacity <= 120; ++capacity) {
                    auto buffer = std::make_unique<char[]>(capacity);
                    FormatCell(table, row, category, listColumn, buffer.get(), capacity);
                    const void* end = std::memchr(buffer.get(), 0, capacity);
                    // ASSERT and not EXPECT, since isWhole calls strlen, which would run off the
                    // heap block if the terminator were absent.
                    ASSERT_NE(end, nullptr)
                        << static_cast<int>(category) << "/" << listColumn << "/" << capacity;
                    ASSERT_TRUE(isWhole(buffer.get()))
                        << static_cast<int>(category) << "/" << listColumn << "/" << capacity;
                }
            }
        }
    }
    const ColumnTable table = PageTable(BroodmareCategory);
    char untouched = 'Z';
    // With a capacity of 0 or below, or a null buffer, FormatCell has to return without writing;
    // the null call passes by not crashing.
    FormatCell(table, row, BroodmareCategory, 0, &untouched, 0);
    FormatCell(table, row, BroodmareCategory, 0, &untouched, -5);
    EXPECT_EQ(untouched, 'Z');
    FormatCell(table, row, BroodmareCategory, 0, nullptr, 10);
}
