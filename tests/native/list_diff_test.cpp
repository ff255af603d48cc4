// Comparing two states of a page: horses matched by number and name over the whole table, what
// every horse changes by itself set aside, the changed columns described, horses that came into
// or left the table or the boxes' selection marked, and the CSV with its added column.
#include "pages/list_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/world_builder.h"
#include "pages/list_export.h"
#include "tests/support/memory_output.h"

namespace {

HorseRow Horse(std::uint16_t tableIndex, const char* name, std::uint8_t speed,
               std::uint8_t stamina) {
    HorseRow row{};
    const std::string gameName = demo::GameName(name);
    std::copy_n(gameName.begin(), std::min(gameName.size(), sizeof row.name - 1), row.name);
    row.tableIndex = tableIndex;
    row.speed = speed;
    row.stamina = stamina;
    return row;
}

struct ExpectedChange {
    RowChangeKind kind;
    std::uint16_t tableIndex;
    std::string text;
};

std::vector<ExpectedChange> Described(const std::vector<RowChange>& changes) {
    std::vector<ExpectedChange> described;
    for (const RowChange& c : changes) described.push_back({c.kind, c.row->tableIndex, c.text});
    return described;
}

bool operator==(const ExpectedChange& a, const ExpectedChange& b) {
    return a.kind == b.kind && a.tableIndex == b.tableIndex && a.text == b.text;
}

void PrintTo(const ExpectedChange& c, std::ostream* out) {
    *out << static_cast<int>(c.kind) << " #" << c.tableIndex << " '" << c.text << "'";
}

// Last season: four horses. This season: ミカ grew in speed and stamina (and so in distance
// aptitude), アイ did not change, slot 4 holds a new horse, slot 3's horse left, and slot 5 was
// reused by another horse.
const std::vector<HorseRow> kOld = {
    Horse(1, "アイ", 50, 60),
    Horse(2, "ミカ", 40, 30),
    Horse(3, "サラ", 55, 55),
    Horse(5, "ダン", 70, 70),
};
const std::vector<HorseRow> kNew = {
    Horse(2, "ミカ", 45, 35),
    Horse(5, "エル", 70, 70),
    Horse(1, "アイ", 50, 60),
    Horse(4, "ノア", 20, 20),
};

TEST(ListDiff, MatchesHorsesByNumberAndNameAndDescribesEachChangedColumn) {
    ColumnTable table;
    BuildPageColumns(table, RacehorseCategory);
    const struct {
        const char* name;
        const std::vector<HorseRow>& before;
        const std::vector<HorseRow>& after;
        std::vector<ExpectedChange> expected;
    } cases[] = {
        {"grown, new in new order, then gone in old order",
         kOld,
         kNew,
         {{RowChangeKind::Changed, 2, "SP: 40→45 / ST: 30→35 / 距離適正: 1500-1700→1600-1800"},
          {RowChangeKind::Added, 5, kAddedMark},
          {RowChangeKind::Added, 4, kAddedMark},
          {RowChangeKind::Gone, 3, kGoneMark},
          {RowChangeKind::Gone, 5, kGoneMark}}},
        {"the same rows twice: nothing", kNew, kNew, {}},
        {"from nothing every horse is new",
         {},
         kOld,
         {{RowChangeKind::Added, 1, kAddedMark},
          {RowChangeKind::Added, 2, kAddedMark},
          {RowChangeKind::Added, 3, kAddedMark},
          {RowChangeKind::Added, 5, kAddedMark}}},
    };
    for (const auto& c : cases) {
        const std::vector<RowChange> changes =
            CompareRows(c.before.data(), static_cast<std::int32_t>(c.before.size()), c.after.data(),
                        static_cast<std::int32_t>(c.after.size()), RacehorseCategory, table);
        EXPECT_EQ(Described(changes), c.expected) << c.name;
    }
}

// A horse as the next season finds it: `years` older, its records where the game keeps them now.
HorseRow SeasonLater(HorseRow row, int years, std::uint32_t moved) {
    row.ageCode = static_cast<std::uint8_t>(row.ageCode + years);
    row.horseAddress += moved;
    row.abilityAddress += moved;
    return row;
}

HorseRow WithAge(HorseRow row, std::uint8_t ageCode, std::uint32_t horseAddress) {
    row.ageCode = ageCode;
    row.horseAddress = horseAddress;
    row.abilityAddress = horseAddress + 0x100000;
    return row;
}

// The text of the column headed `header` in `list`'s row `row`.
std::string CellUnder(ChangeListSource& list, int row, const std::string& header) {
    std::string text;
    for (int column = 0; column < list.ColumnCount(); ++column) {
        list.HeaderText(column, text);
        if (text != header) continue;
        list.CellText(row, column, text);
        return text;
    }
    return "no column " + header;
}

TEST(ListDiff, WhatEveryHorseChangesByItselfIsNoChange) {
    constexpr std::uint32_t kMoved = 0x00500000;  // the game laid its tables out elsewhere
    const std::vector<HorseRow> before = {
        WithAge(Horse(1, "アイ", 50, 60), 3, 0x10001000),
        WithAge(Horse(2, "ミカ", 40, 30), 4, 0x10001058),
        WithAge(Horse(3, "サラ", 55, 55), 5, 0x100010B0),
    };
    const auto later = [&](int years, int saraYears, std::uint8_t mikaSpeed) {
        std::vector<HorseRow> rows = {SeasonLater(before[0], years, kMoved),
                                      SeasonLater(before[1], years, kMoved),
                                      SeasonLater(before[2], saraYears, kMoved)};
        rows[1].speed = mikaSpeed;
        return rows;
    };
    // Foals shown by their dams' names: "アイの０歳" becomes "アイの１歳" by the year alone.
    const std::vector<HorseRow> foals = {WithAge(Horse(1, "アイ", 30, 30), 1, 0x10002000),
                                         WithAge(Horse(2, "ミカ", 40, 30), 1, 0x10002018)};
    std::vector<HorseRow> yearlings = {SeasonLater(foals[0], 1, kMoved),
                                       SeasonLater(foals[1], 1, kMoved)};
    yearlings[1].speed = 45;

    const struct {
        const char* name;
        HorseCategory category;
        std::vector<HorseRow> before, after;
        std::vector<ExpectedChange> expected;
    } cases[] = {
        {"a year on, tables elsewhere: only the horse that grew, without its age",
         RacehorseCategory,
         before,
         later(1, 1, 45),
         {{RowChangeKind::Changed, 2, "SP: 40→45"}}},
        {"two years on: the same",
         RacehorseCategory,
         before,
         later(2, 2, 45),
         {{RowChangeKind::Changed, 2, "SP: 40→45"}}},
        {"a year on, a horse two years older: its age is a change",
         RacehorseCategory,
         before,
         later(1, 2, 40),
         {{RowChangeKind::Changed, 3, "齢: 4→6"}}},
        {"the same year: an age that went up is a change",
         RacehorseCategory,
         before,
         later(0, 1, 40),
         {{RowChangeKind::Changed, 3, "齢: 4→5"}}},
        {"addresses alone: nothing", RacehorseCategory, before, later(0, 0, 40), {}},
        {"foals a year on: a name worked out from the age follows it",
         YoungHorseCategory,
         foals,
         yearlings,
         {{RowChangeKind::Changed, 2, "SP: 40→45"}}},
    };
    for (const auto& c : cases) {
        ColumnTable table;
        BuildPageColumns(table, c.category);
        const std::vector<RowChange> changes =
            CompareRows(c.before.data(), static_cast<std::int32_t>(c.before.size()), c.after.data(),
                        static_cast<std::int32_t>(c.after.size()), c.category, table);
        EXPECT_EQ(Described(changes), c.expected) << c.name;
    }

    // The listed row is the new one: its new age and addresses.
    ColumnTable table;
    BuildPageColumns(table, RacehorseCategory);
    const std::vector<HorseRow> after = later(1, 1, 45);
    const std::vector<RowChange> changes =
        CompareRows(before.data(), 3, after.data(), 3, RacehorseCategory, table);
    ChangeListSource list(changes, RacehorseCategory, table);
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(CellUnder(list, 0, "齢"), "4");
    RowListSource newRows(after.data(), 3, RacehorseCategory, table);
    std::string expected;
    for (int column = 0; column + 1 < list.ColumnCount(); ++column) {
        std::string header;
        list.HeaderText(column, header);
        if (header != "馬アドレス" && header != "能アドレス") continue;
        newRows.CellText(1, column, expected);
        EXPECT_EQ(CellUnder(list, 0, header), expected) << header;
    }
}

// Last season's racehorses and this season's, every one of them a year older; the boxes
// (say "自" and "3") selected `chosenBefore` then and `chosenAfter` now.
TEST(ListDiff, HorsesAreMatchedOverTheWholeTableAndTheBoxesChooseTheRowsListed) {
    const auto horse = [](std::uint16_t slot, const char* name, std::uint8_t speed,
                          std::uint8_t age, std::uint16_t owner) {
        HorseRow row = WithAge(Horse(slot, name, speed, 50), age, 0x10001000u + slot * 88u);
        row.ownerCode = owner;
        return row;
    };
    const std::vector<HorseRow> before = {
        horse(1, "アイ", 50, 4, 43),  // selected both times, only a year older
        horse(2, "ミカ", 40, 4, 43),  // sold: selected then only
        horse(3, "サラ", 55, 3, 43),  // turned three: selected now only
        horse(4, "ダン", 60, 4, 7),   // never selected, grew
        horse(5, "エル", 65, 4, 43),  // left the table, selected then
        horse(6, "ケイ", 30, 4, 7),   // left the table, never selected
        horse(9, "リク", 20, 4, 43),  // selected both times, grew
    };
    std::vector<HorseRow> after = {
        horse(9, "リク", 25, 5, 43), horse(4, "ダン", 66, 5, 7),  horse(3, "サラ", 55, 4, 43),
        horse(2, "ミカ", 40, 5, 7),  horse(7, "ノア", 10, 3, 43), horse(8, "ユキ", 10, 3, 7),
        horse(1, "アイ", 50, 5, 43),
    };
    const std::vector<HorseRow> chosenBefore = {before[0], before[1], before[4], before[6]};
    const std::vector<HorseRow> chosenAfter = {after[0], after[2], after[4], after[6]};

    ColumnTable table;
    BuildPageColumns(table, RacehorseCategory);
    const PageState old{before.data(), 7, SelectedRows(before.data(), 7, chosenBefore.data(), 4)};
    const PageState now{after.data(), 7, SelectedRows(after.data(), 7, chosenAfter.data(), 4)};
    EXPECT_EQ(now.selected, (std::vector<bool>{true, false, true, false, true, false, true}));
    const std::vector<ExpectedChange> expected = {
        {RowChangeKind::Changed, 9, "SP: 20→25"},
        {RowChangeKind::Entered, 3, kEnteredMark},
        {RowChangeKind::Added, 7, kAddedMark},
        {RowChangeKind::Left, 2, std::string(kLeftMark) + " / 馬主: 43→7"},
        {RowChangeKind::Gone, 5, kGoneMark},
    };
    EXPECT_EQ(Described(CompareRows(old, now, RacehorseCategory, table)), expected);

    // Without the boxes every horse counts, with no mark for the selection.
    const std::vector<ExpectedChange> everyRow = {
        {RowChangeKind::Changed, 9, "SP: 20→25"},  {RowChangeKind::Changed, 4, "SP: 60→66"},
        {RowChangeKind::Changed, 2, "馬主: 43→7"}, {RowChangeKind::Added, 7, kAddedMark},
        {RowChangeKind::Added, 8, kAddedMark},     {RowChangeKind::Gone, 5, kGoneMark},
        {RowChangeKind::Gone, 6, kGoneMark},
    };
    EXPECT_EQ(Described(CompareRows(PageState{before.data(), 7, {}}, PageState{after.data(), 7, {}},
                                    RacehorseCategory, table)),
              everyRow);
}

TEST(ListDiff, TheCsvIsThePagesColumnsAndTheChangeColumnWithAGoneHorsesOldCells) {
    ColumnTable table;
    const std::int32_t shown = BuildPageColumns(table, RacehorseCategory);
    const std::vector<RowChange> changes =
        CompareRows(kOld.data(), 4, kNew.data(), 4, RacehorseCategory, table);
    ChangeListSource list(changes, RacehorseCategory, table);
    ASSERT_EQ(list.ColumnCount(), shown + 1);

    MemoryFile out;
    ASSERT_EQ(WriteCsv(list, out), ResultCode::Success);
    const std::vector<std::string> lines = CrLfLines(out.bytes);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind(std::string("馬名,"), 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(std::string(",") + kChangeHeader)) << lines[0];
    EXPECT_EQ(lines[1].rfind(std::string("ミカ,"), 0), 0u) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(",SP: 40→45 / ST: 30→35 / 距離適正: 1500-1700→1600-1800"))
        << lines[1];
    // The horse that left slot 5 is listed with its own name and last season's cells.
    EXPECT_EQ(lines[5].rfind(std::string("ダン,"), 0), 0u) << lines[5];
    EXPECT_TRUE(lines[5].ends_with(std::string(",") + kGoneMark)) << lines[5];
}

}  // namespace
