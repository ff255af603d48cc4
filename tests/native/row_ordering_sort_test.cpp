// Tests of row ordering: every column's own order and its special cases, female-line names in
// Japanese order, and the header-click history that a refresh restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "horses/horse_row.h"
#include "presentation/column_table.h"
#include "presentation/female_line_order.h"
#include "presentation/row_ordering.h"

namespace {

// The same catalogue column can stand at a different list position on each page, so tests build
// the table for one category and look positions up in it. Tests keep the result in a local, since
// a SortState is given the table's address.
ColumnTable PageTable(HorseCategory category) {
    ColumnTable table;
    BuildPageColumns(table, category);
    return table;
}

// Fields other than the two indices are zero, so two such rows are equal in any column the test
// leaves unset. tableIndex serves as the row's identity in the expected lists, and listIndex as
// its previous position, which breaks ties.
HorseRow RowNumbered(int tableIndex) {
    HorseRow row{};
    row.tableIndex = static_cast<std::uint16_t>(tableIndex);
    row.listIndex = static_cast<std::uint16_t>(tableIndex);
    return row;
}

// Writes a name as raw character codes. The whole field is zeroed first, so a shorter name ends in
// zeros and nothing of an earlier one remains. The caller keeps `bytes` shorter than N, so that
// the copy stays inside the field and a terminator is left.
template <std::size_t N>
void SetText(char (&field)[N], const std::vector<int>& bytes) {
    std::memset(field, 0, N);
    for (std::size_t i = 0; i < bytes.size(); ++i) field[i] = static_cast<char>(bytes[i]);
}

// Reads identities in the rows' current order: {2, 0, 1} means that the row numbered 2 now stands
// on top.
std::vector<int> TableOrder(const std::vector<HorseRow>& rows) {
    std::vector<int> order;
    for (const HorseRow& row : rows) order.push_back(row.tableIndex);
    return order;
}

// Clicks the header of catalogue column `column` on the page.
void Click(SortHistory& history, const ColumnTable& table, HorseCategory category,
           CatalogueColumn column, std::vector<HorseRow>& rows) {
    // Sorting takes the position in the list, not the catalogue column, hence the lookup. The call
    // changes both the rows and the history, so repeated clicks build on each other and their
    // order matters.
    SortByHeaderClick(history, ListColumnOf(table, column), table, category, rows.data(),
                      static_cast<std::int32_t>(rows.size()));
}

// Rows built from per-row setters, numbered 0, 1, 2, ... in table and list order.
std::vector<HorseRow> Rows(const std::vector<std::function<void(HorseRow&)>>& setters) {
    std::vector<HorseRow> rows;
    // Each setter runs after its row is numbered and may therefore overwrite the indices. The
    // reference from back() is used up before the next push_back can move the rows.
    for (std::size_t i = 0; i < setters.size(); ++i) {
        rows.push_back(RowNumbered(static_cast<int>(i)));
        setters[i](rows.back());
    }
    return rows;
}

// One column's expectation. The two setters are applied to rows that otherwise differ only in
// listIndex, so each has to set just the field that the column reads. The category must be one
// whose page holds the column.
struct OwnOrderCase {
    HorseCategory category;
    CatalogueColumn column;
    std::function<void(HorseRow&)> first;   // makes a row that goes first in the own order
    std::function<void(HorseRow&)> second;  // makes a row that goes after it
};

}  // namespace

TEST(RowOrdering, EveryColumnHasItsOwnOrder) {
    using R = HorseRow&;
    using enum CatalogueColumn;
    const HorseCategory Y = YoungHorseCategory, C = RacehorseCategory, S = StallionCategory,
                        B = BroodmareCategory;
    // clang-format off
    const OwnOrderCase cases[] = {
        {C, HorseName, [](R r) { SetText(r.name, {0x02}); }, [](R r) { SetText(r.name, {0x6B}); }},
        {C, HorseName, [](R r) { SetText(r.name, {0x02}); }, [](R r) { SetText(r.name, {0x02, 0x02}); }},
        {C, Age, [](R r) { r.ageCode = 5; }, [](R r) { r.ageCode = 3; }},
        {C, Sex, [](R r) { r.sex = 0; }, [](R r) { r.sex = 1; }},
        {C, Speed, [](R r) { r.speed = 90; }, [](R r) { r.speed = 80; }},
        {C, Stamina, [](R r) { r.stamina = 90; }, [](R r) { r.stamina = 80; }},
        {C, Power, [](R r) { r.power = 3; }, [](R r) { r.power = 2; }},
        {C, Burst, [](R r) { r.burst = 1; }, [](R r) { r.burst = 0; }},
        {C, Guts, [](R r) { r.guts = 2; }, [](R r) { r.guts = 1; }},
        {C, Flexibility, [](R r) { r.flexibility = 3; }, [](R r) { r.flexibility = 0; }},
        {C, Mentality, [](R r) { r.mentality = 2; }, [](R r) { r.mentality = 1; }},
        {C, Wisdom, [](R r) { r.wisdom = 1; }, [](R r) { r.wisdom = 0; }},
        {C, Health, [](R r) { r.health = 3; }, [](R r) { r.health = 2; }},
        {C, SubParamTotal, [](R r) { r.subParamTotal = 21; }, [](R r) { r.subParamTotal = 20; }},
        {C, Temperament, [](R r) { r.temperament = 5; }, [](R r) { r.temperament = 1; }},
        {C, TrackAptitude, [](R r) { r.trackAptitude = 0; }, [](R r) { r.trackAptitude = 1; }},
        {C, GrowthType, [](R r) { r.growthType = 5; }, [](R r) { r.growthType = 1; }},
        {C, GrowthPower, [](R r) { r.growthPower = 3; }, [](R r) { r.growthPower = 0; }},
        {C, GrowthDegree, [](R r) { r.growthDegree = 255; }, [](R r) { r.growthDegree = 100; }},
        {C, Longevity, [](R r) { r.longevity = 255; }, [](R r) { r.longevity = 0; }},
        {C, Condition, [](R r) { r.condition = 63; }, [](R r) { r.condition = 1; }},
        {C, Fatigue, [](R r) { r.fatigue = 255; }, [](R r) { r.fatigue = 127; }},
        {C, RaceSense, [](R r) { r.raceSense = 50; }, [](R r) { r.raceSense = 49; }},
        {C, SmallFlag, [](R r) { r.flagSmall = 1; }, [](R r) { r.flagSmall = 0; }},
        {Y, RightFlag, [](R r) { r.flagRight = 255; }, [](R r) { r.flagRight = 1; }},
        {Y, LeftFlag, [](R r) { r.flagLeft = 1; }, [](R r) { r.flagLeft = 0; }},
        {C, LegTrouble, [](R r) { r.legTrouble = 2; }, [](R r) { r.legTrouble = 1; }},
        {C, ThroatTrouble, [](R r) { r.throatTrouble = 1; }, [](R r) { r.throatTrouble = 0; }},
        {C, BackTrouble, [](R r) { r.backTrouble = 3; }, [](R r) { r.backTrouble = 2; }},
        {C, Stride, [](R r) { r.stride = 2; }, [](R r) { r.stride = 1; }},
        {C, ProduceRating, [](R r) { r.produceRating = 15; }, [](R r) { r.produceRating = 0; }},
        {Y, GrowthLimit, [](R r) { r.growthLimit = 255; }, [](R r) { r.growthLimit = 15; }},
        {S, Factors, [](R r) { r.factors = 0xF0; }, [](R r) { r.factors = 0xF1; }},
        {C, CoatColor, [](R r) { r.coatColor = 0; }, [](R r) { r.coatColor = 10; }},
        {C, RunningStyle, [](R r) { r.runningStyle = 1; }, [](R r) { r.runningStyle = 2; }},
        {Y, AmuletRank, [](R r) { r.amuletRank = 4; }, [](R r) { r.amuletRank = 1; }},
        {B, Conception, [](R r) { r.conceptionState = 0; }, [](R r) { r.conceptionState = 3; }},
        // Names compare in the game's code, not the decoded text: ア (0x02) before A (0x6B).
        {C, Sire, [](R r) { SetText(r.sireName, {0x02}); }, [](R r) { SetText(r.sireName, {0x6B}); }},
        {C, Dam, [](R r) { SetText(r.damName, {0x6B}); }, [](R r) { SetText(r.damName, {0x6B, 0x01}); }},
        {C, SireLine, [](R r) { SetText(r.sireLineName, {0x61}); }, [](R r) { SetText(r.sireLineName, {0xFE}); }},
        {S, Price, [](R r) { r.priceUnits = 1000; }, [](R r) { r.priceUnits = 999; }},
        {Y, Owner, [](R r) { r.ownerCode = 43; }, [](R r) { r.ownerCode = 44; }},
        {C, Farm, [](R r) { r.farmCode = 30; }, [](R r) { r.farmCode = 511; }},
        {C, Historical, [](R r) { r.isHistorical = 1; }, [](R r) { r.isHistorical = 0; }},
        {C, HorseNumber, [](R r) { r.tableIndex = 1; }, [](R r) { r.tableIndex = 6079; }},
        {C, HorseAddress, [](R r) { r.horseAddress = 0x7FFFFFFF; }, [](R r) { r.horseAddress = 0x80000000; }},
        {C, AbilityNumber, [](R r) { r.abilityIndex = 0; }, [](R r) { r.abilityIndex = 27139; }},
        {S, AbilityAddress, [](R r) { r.abilityAddress = 1; }, [](R r) { r.abilityAddress = 0xFFFFFFFF; }},
    };
    // clang-format on
    for (const OwnOrderCase& c : cases) {
        // All cases share the same assertions below, so the trace is what tells a failing column
        // from the others.
        SCOPED_TRACE(testing::Message() << "category " << static_cast<int>(c.category)
                                        << ", column " << IndexOf(c.column));
        const ColumnTable table = PageTable(c.category);
        // The column under test and the direction are passed to CompareColumn as arguments. The
        // state's first key stays at list column 0 for every case, and the state supplies the
        // category and the table.
        const SortState state{
            {0, 0, 0, 0}, {0, kNoColumn, kNoColumn, kNoColumn}, c.category, &table};
        const std::int32_t listColumn = ListColumnOf(table, c.column);
        // A column that the page lacks has no position to compare by. The assertion ends the whole
        // test here, so the cases after it do not run either.
        ASSERT_NE(listColumn, kNoColumn);
        // listIndex says the opposite, so only the column can put `first` first.
        HorseRow first = RowNumbered(1);
        HorseRow second = RowNumbered(0);
        // Equal table indices keep the horse number from deciding a case by accident. This has to
        // come before the setters, because the HorseNumber case writes its own values, 1 and 6079,
        // over the 7.
        first.tableIndex = second.tableIndex = 7;
        c.first(first);
        c.second(second);
        // Both argument orders are checked, since a sort needs a comparison whose sign flips when
        // its arguments are swapped. The reverse direction must flip it as well.
        EXPECT_LT(CompareColumn(state, listColumn, first, second, 0), 0);
        EXPECT_GT(CompareColumn(state, listColumn, second, first, 0), 0);
        EXPECT_GT(CompareColumn(state, listColumn, first, second, kReverseDirection), 0);
        // Equal in the column: the previous position decides, in either direction.
        HorseRow twin = first;
        // `first` has listIndex 1, so the twin at 0 goes ahead of it and both results are
        // positive. If the direction were applied to the tie as well, the second result would turn
        // negative and equal rows would change places on every reversing click.
        twin.listIndex = 0;
        EXPECT_GT(CompareColumn(state, listColumn, first, twin, 0), 0);
        EXPECT_GT(CompareColumn(state, listColumn, first, twin, kReverseDirection), 0);
    }
}

TEST(RowOrdering, GrowthTypesSortInGrowthOrder) {
    const ColumnTable table = PageTable(RacehorseCategory);
    SortHistory history;
    ResetSortHistory(history);
    std::vector<HorseRow> rows;
    // Types go in from 7 down to 0, so neither the starting order nor its reverse matches the
    // expected one. The type doubles as the tableIndex, which lets TableOrder read out growth
    // types directly.
    for (int type : {7, 6, 5, 4, 3, 2, 1, 0}) {
        rows.push_back(RowNumbered(type));
        // RowNumbered set listIndex to the type; here it becomes the row's real place, 0 for type
        // 7 up to 7 for type 0.
        rows.back().listIndex = static_cast<std::uint16_t>(rows.size() - 1);
        rows.back().growthType = static_cast<std::uint8_t>(type);
    }
    Click(history, table, RacehorseCategory, CatalogueColumn::GrowthType, rows);
    // 早熟, 早熟鍋, 早め, 早め鍋, 遅め, 晩成, 超晩成, 覚醒
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{0, 5, 1, 6, 2, 3, 4, 7}));
    // Codes past the eight known types come back unchanged instead of being looked up, so an odd
    // byte in a row still gets a rank.
    EXPECT_EQ(GrowthTypeOrder(8), 8);
    EXPECT_EQ(GrowthTypeOrder(255), 255);
}

TEST(RowOrdering, YoungHorseNamesPutHistoricalHorsesFirstAndOlderFoalsFirst) {
    const auto ア = std::vector<int>{0x02};
    const auto イ = std::vector<int>{0x04};
    const auto ウ = std::vector<int>{0x06};
    std::vector<HorseRow> rows = Rows({
        [&](HorseRow& r) { SetText(r.name, イ), r.ageCode = 2; },
        [&](HorseRow& r) { SetText(r.name, ア), r.ageCode = 1; },
        [&](HorseRow& r) { SetText(r.name, ウ), r.ageCode = 2, r.isHistorical = 1; },
        [&](HorseRow& r) { SetText(r.name, ア), r.ageCode = 2; },
    });
    // Copied before the first click, because sorting works in place and the racehorse part below
    // needs the rows in their starting order.
    std::vector<HorseRow> racehorses = rows;
    const ColumnTable young = PageTable(YoungHorseCategory);
    SortHistory history;
    ResetSortHistory(history);
    Click(history, young, YoungHorseCategory, CatalogueColumn::HorseName, rows);
    // Row 2 leads as the historical horse although ウ is the last of the names. Rows 3 and 1 share
    // ア, and age code 2 goes before 1; イ comes last.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{2, 3, 1, 0}));
    Click(history, young, YoungHorseCategory, CatalogueColumn::HorseName, rows);
    // An exact mirror of the first result. Historical flag and age belong to this column's own
    // order and are reversed with it, unlike the previous position, which stays as it was for
    // ties.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{0, 1, 3, 2}));

    // Elsewhere the name alone decides; equal names keep their order.
    const ColumnTable race = PageTable(RacehorseCategory);
    // The history stores list column positions, which have a meaning only for one page's table, so
    // it is emptied before another page is used.
    ResetSortHistory(history);
    Click(history, race, RacehorseCategory, CatalogueColumn::HorseName, racehorses);
    // Rows 1 and 3 share ア and stay in starting order, although row 3 has the higher age code. Row
    // 2 goes last by its name, as the historical flag has no weight here.
    EXPECT_EQ(TableOrder(racehorses), (std::vector<int>{1, 3, 0, 2}));
}

TEST(RowOrdering, HiddenTrendsFollowShownOnesAndKeepTheirOrder) {
    std::vector<HorseRow> rows = Rows({
        [](HorseRow& r) { r.conditionTrend = 0; },
        [](HorseRow& r) { r.conditionTrend = 2, r.trendHidden = 3; },
        [](HorseRow& r) { r.conditionTrend = 1; },
        [](HorseRow& r) { r.conditionTrend = 0, r.trendHidden = 255; },
        [](HorseRow& r) { r.conditionTrend = 2; },
    });
    const ColumnTable table = PageTable(RacehorseCategory);
    SortHistory history;
    ResetSortHistory(history);
    Click(history, table, RacehorseCategory, CatalogueColumn::ConditionTrend, rows);
    // Any nonzero trendHidden hides the trend, here 3 and 255. Row 1 holds trend 2 like row 4 but
    // still goes behind row 0, whose trend of 0 is shown.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{4, 2, 0, 1, 3}));  // ↑ → ↓, then hidden
    Click(history, table, RacehorseCategory, CatalogueColumn::ConditionTrend, rows);
    // The shown rows turn round to 0, 2, 4, while the hidden ones stay 1, 3. Had their stored
    // trends been compared, the reversal would have put row 3 (trend 0) before row 1 (trend 2).
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{1, 3, 0, 2, 4}));  // hidden block on top
}

TEST(RowOrdering, DistanceRangesByUpperBoundThenNarrowerFirst) {
    // (stamina, flexibility): 1000-1400, 2100-2400, 1600-2400, 1300-2400, 2700-4400
    std::vector<HorseRow> rows = Rows({
        [](HorseRow& r) { r.stamina = 127, r.flexibility = 3; },
        [](HorseRow& r) { r.stamina = 42, r.flexibility = 3; },
        [](HorseRow& r) { r.stamina = 50, r.flexibility = 2; },
        [](HorseRow& r) { r.stamina = 0, r.flexibility = 3; },
        [](HorseRow& r) { r.stamina = 62, r.flexibility = 0; },
    });
    const ColumnTable table = PageTable(StallionCategory);
    SortHistory history;
    ResetSortHistory(history);
    Click(history, table, StallionCategory, CatalogueColumn::DistanceAptitude, rows);
    // The column has no field of its own; the range is worked out from stamina and flexibility.
    // Rows 1 and 2 both end at 2400, and this direction puts the wider 1600-2400 of row 2 ahead of
    // the 2100-2400 of row 1.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{3, 4, 2, 1, 0}));
    Click(history, table, StallionCategory, CatalogueColumn::DistanceAptitude, rows);
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{0, 1, 2, 4, 3}));
}

TEST(RowOrdering, MatingsWithoutNamesFollowTheOthers) {
    const std::vector<int> A{0x6B}, B{0x6C}, C{0x6D}, Z{0x84}, none{};
    auto mating = [](std::vector<int> stallion, std::vector<int> historical) {
        // The names are captured by copy because the returned setter runs later, inside Rows, when
        // the parameters of `mating` no longer exist.
        return [stallion, historical](HorseRow& r) {
            SetText(r.matedStallionName, stallion);
            SetText(r.matingHistoricalName, historical);
        };
    };
    std::vector<HorseRow> rows =
        Rows({mating(none, none), mating(B, none), mating(none, C), mating(A, none), mating(A, Z)});
    const ColumnTable table = PageTable(BroodmareCategory);
    SortHistory history;
    ResetSortHistory(history);
    Click(history, table, BroodmareCategory, CatalogueColumn::MatedStallion, rows);
    // Rows 4 and 3 share stallion A, and the one with a historical name goes first. Row 1 follows
    // with B, then row 2, which has only a historical name, then row 0 with neither. A plain text
    // comparison would put the empty names on top instead.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{4, 3, 1, 2, 0}));
}

TEST(RowOrdering, FemaleLinesWithoutANameFollowAndLeadWhenReversed) {
    std::vector<HorseRow> rows = Rows({
        [](HorseRow& r) { std::strcpy(r.femaleLineName, "ラトロワンヌ"); },
        [](HorseRow&) {},
        [](HorseRow& r) { std::strcpy(r.femaleLineName, "アイ"); },
        [](HorseRow&) {},
    });
    const ColumnTable table = PageTable(BroodmareCategory);
    SortHistory history;
    ResetSortHistory(history);
    Click(history, table, BroodmareCategory, CatalogueColumn::FemaleLine, rows);
    // The named rows sort as アイ, ラトロワンヌ, and the unnamed rows 1 and 3 follow in their previous
    // order.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{2, 0, 1, 3}));
    Click(history, table, BroodmareCategory, CatalogueColumn::FemaleLine, rows);
    // The unnamed block moves to the top as a whole, yet row 1 stays before row 3, because rows
    // without a name count as equal and equal rows ignore the direction.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{1, 3, 0, 2}));
}

// Japanese order, the same under the system collation on Windows and the portable stand-in:
// digits, Latin letters (lower case first), kana by sound with small, plain, long and voiced
// forms one after another, katakana before hiragana, then kanji in JIS order.
TEST(RowOrdering, FemaleLineNamesCompareAsJapaneseText) {
    // clang-format off
    const std::vector<std::string> expected = {
        "1",      "a",        "A",        "Abc",      "ABC",        "abd",      "B",
        "ア",     "アア",     "アー",     "アアア",   "アイ",       "カ",       "カァ",
        "カア",   "カー",     "ガア",     "カキ",     "かき",       "キ",       "ッ",
        "ツ",     "ノーザン", "ハ",       "バ",       "パ",         "ヒムヤ",   "ヒムヤア",
        "ヒムヤー", "ヒムヤン", "ラトロワンヌ", "ワ",   "ヰ",         "ヲ",       "ン",
        "亜",     "一",       "二",
    };
    // clang-format on
    std::vector<std::string> texts(expected.rbegin(), expected.rend());
    // The input is the expected list backwards and the sort is stable, so two names that compared
    // as equal would stay in the wrong order. The test therefore demands a strict difference
    // between all neighbours in the list, not merely no contradiction.
    std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return CompareFemaleLineNames(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(CompareFemaleLineNames("アイ", "アイ"), 0);
    // The comparison itself puts an empty name first. That unnamed rows end up last in the list is
    // the work of the column's order, not of this function.
    EXPECT_LT(CompareFemaleLineNames("", "ア"), 0);
}

TEST(RowOrdering, HeaderClicksBuildAnOrderThatARefreshRestores) {
    using enum CatalogueColumn;
    // (sex, speed, stamina) per table index
    const std::vector<std::function<void(HorseRow&)>> horses = {
        [](HorseRow& r) { r.sex = 0, r.speed = 80, r.stamina = 50; },
        [](HorseRow& r) { r.sex = 1, r.speed = 90, r.stamina = 60; },
        [](HorseRow& r) { r.sex = 0, r.speed = 90, r.stamina = 50; },
        [](HorseRow& r) { r.sex = 1, r.speed = 80, r.stamina = 60; },
        [](HorseRow& r) { r.sex = 0, r.speed = 90, r.stamina = 60; },
    };
    const ColumnTable table = PageTable(RacehorseCategory);
    // The history records list positions, so the checks on sortKeys further down need these
    // instead of the catalogue columns.
    const std::int32_t sexColumn = ListColumnOf(table, Sex);
    const std::int32_t speedColumn = ListColumnOf(table, Speed);
    const std::int32_t staminaColumn = ListColumnOf(table, Stamina);
    std::vector<HorseRow> rows = Rows(horses);
    SortHistory history;
    ResetSortHistory(history);

    // Simulates a reload: new rows in table order, put back into the user's order from the history
    // alone. It returns the resulting order for comparison with the rows that were really clicked.
    auto refresh = [&] {
        std::vector<HorseRow> fresh = Rows(horses);
        for (HorseRow& row : fresh) row.listIndex = 0;  // as the readers return them
        RestoreSortOrder(history, table, RacehorseCategory, fresh.data(),
                         static_cast<std::int32_t>(fresh.size()));
        // Restoring must also number the rows by their new places, because the next header click
        // breaks its ties by listIndex.
        for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(fresh[i].listIndex, i);
        return TableOrder(fresh);
    };
    EXPECT_EQ(refresh(), (std::vector<int>{0, 1, 2, 3, 4}));  // never sorted: table order

    Click(history, table, RacehorseCategory, Sex, rows);  // males first
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{0, 2, 4, 1, 3}));
    Click(history, table, RacehorseCategory, Speed, rows);  // fastest first, males first
    // Rows 2, 4 and 1 all have speed 90 and keep the places that the sort by sex gave them, as do
    // 0 and 3 with speed 80. Earlier clicks thus act as lower keys.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{2, 4, 1, 0, 3}));
    Click(history, table, RacehorseCategory, Speed, rows);  // again: slowest first
    // Only the two speed groups change places. Within each the order stays 0, 3 and 2, 4, 1, so
    // this is not the previous list read backwards.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{0, 3, 2, 4, 1}));
    Click(history, table, RacehorseCategory, Speed, rows);  // and fastest first again
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{2, 4, 1, 0, 3}));
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].listIndex, i);

    // Newest key first. Three clicks on Speed take up one slot, not three, which leaves Sex in the
    // second.
    EXPECT_EQ(history.sortKeys[0], speedColumn);
    EXPECT_EQ(history.sortKeys[1], sexColumn);
    EXPECT_EQ(history.sortKeys[2], kNoColumn);
    // Slot 0 holds the direction for the next click, not the one on screen: the rows now stand
    // fastest first while the slot says reverse. Code that restores the order has to allow for
    // this in slot 0, whereas the older slots hold the direction last shown.
    EXPECT_EQ(history.sortDirs[0], kReverseDirection);  // the next click reverses
    EXPECT_EQ(history.sortDirs[1], 0);
    EXPECT_EQ(refresh(), TableOrder(rows));
    EXPECT_EQ(history.sortDirs[0], kReverseDirection);  // a refresh leaves the history alone

    Click(history, table, RacehorseCategory, Stamina, rows);  // most stamina first
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{4, 1, 3, 2, 0}));
    EXPECT_EQ(history.sortKeys[1], speedColumn);
    // Moving from slot 0 to slot 1 turned the stored direction from the next one, reverse, back
    // into the shown one, 0. Without that step a refresh would order equal stamina by slowest
    // first.
    EXPECT_EQ(history.sortDirs[1], 0);  // SP was last shown fastest first
    EXPECT_EQ(refresh(), TableOrder(rows));

    // Speed moves from the second slot to the front without leaving a copy behind, and its first
    // click there starts in the column's own direction again.
    Click(history, table, RacehorseCategory, Speed, rows);  // SP again, now the newest key
    Click(history, table, RacehorseCategory, Speed, rows);  // and reversed: slowest first
    // Speed 80 comes first with rows 3 and 0, then speed 90 with 4, 1 and 2. Inside each group
    // stamina 60 goes before 50, and rows 4 and 1, equal in both, are settled by the oldest key,
    // sex.
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{3, 0, 4, 1, 2}));
    EXPECT_EQ(refresh(), TableOrder(rows));
    EXPECT_EQ(history.sortKeys[0], speedColumn);
    EXPECT_EQ(history.sortKeys[1], staminaColumn);
}

TEST(RowOrdering, HistoryKeepsTheLastFourColumns) {
    const ColumnTable table = PageTable(RacehorseCategory);
    // Two identical rows are enough, as only the history is checked here.
    std::vector<HorseRow> rows = Rows({[](HorseRow&) {}, [](HorseRow&) {}});
    SortHistory history;
    ResetSortHistory(history);
    using enum CatalogueColumn;
    // Five different columns for four slots: the fifth click pushes out Age, the oldest, and the
    // others stand newest first.
    for (CatalogueColumn column : {Age, Sex, Speed, Stamina, Power}) {
        Click(history, table, RacehorseCategory, column, rows);
    }
    EXPECT_EQ(history.sortKeys[0], ListColumnOf(table, CatalogueColumn::Power));
    EXPECT_EQ(history.sortKeys[1], ListColumnOf(table, CatalogueColumn::Stamina));
    EXPECT_EQ(history.sortKeys[2], ListColumnOf(table, CatalogueColumn::Speed));
    EXPECT_EQ(history.sortKeys[3], ListColumnOf(table, CatalogueColumn::Sex));
}

TEST(RowOrdering, RowsEqualInEveryKeyFallBackToTheHorseNumber) {
    const ColumnTable table = PageTable(StallionCategory);
    std::vector<HorseRow> rows;
    for (int index : {30, 10, 20}) {
        rows.push_back(RowNumbered(index));
        // With equal listIndex and equal speed, only the table index is left to separate the rows.
        rows.back().listIndex = 0;
        rows.back().speed = 70;
    }
    SortState state{{0, 0, 0, 0},
                    {ListColumnOf(table, CatalogueColumn::Speed), kNoColumn, 0, 0},
                    StallionCategory,
                    &table};
    // Keys after an empty key are not consulted (column 0 would order by name here).
    SetText(rows[0].name, {0x01});
    // The row numbered 30 has the lowest name code, so it would come first if the name key behind
    // the empty one were read. The expected 10, 20, 30 shows that it is not.
    SetText(rows[1].name, {0x02});
    SetText(rows[2].name, {0x02});
    SortRowsMultiKey(state, rows.data(), 3);
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{10, 20, 30}));

    // A key that the page does not hold leaves the previous order.
    StampListIndices(rows.data(), 3);
    std::reverse(rows.begin(), rows.end());
    state.keyColumns[0] = 46;  // the stallion page has 34 columns
    SortRowsSingleKey(state, rows.data(), 3);
    EXPECT_EQ(TableOrder(rows), (std::vector<int>{10, 20, 30}));
}
