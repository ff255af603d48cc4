// Comparing two refreshes of a page: horses matched by number and name, the changed columns
// described, new and gone horses marked, and the CSV with its added column.
#include "pages/list_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/world_builder.h"
#include "tests/memory_output.h"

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
