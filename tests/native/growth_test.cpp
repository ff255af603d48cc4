// Pending growth: how points raise grades, how an entry changes a row, and reading the growth
// tables (always all records; a failed read fails the list).
#include "horses/growth.h"

#include <gtest/gtest.h>

#include "decoder_fixture.h"

namespace {

// Each full ten points add one step, and 3 is the top: 25 points on grade 2 would give 4 and are
// held at 3. A grade already above the top is not pulled down, so 4 stays 4.
TEST(Growth, RaiseGrade) {
    const struct {
        std::uint32_t points;
        std::uint8_t grade, raised;
    } cases[] = {
        {9, 0, 0},  {10, 0, 1}, {19, 0, 1}, {20, 1, 3}, {31, 0, 3},
        {25, 2, 3}, {31, 3, 3}, {0, 2, 2},  {10, 3, 3}, {10, 4, 4},  // at or above the top: left
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaiseGrade(c.points, c.grade), c.raised)
            << c.points << " points on grade " << int{c.grade};
    }
}

// Speed takes its gain as it is, 100 + 20 = 120, while the grades go through the ten-point steps.
// Different points for the fields expose an entry applied to the wrong one.
TEST(Growth, ApplyGrowthRaisesSpeedAndEachGradeByItsOwnPoints) {
    HorseRow row{};
    row.speed = 100;
    row.guts = 0;
    row.burst = 1;
    row.power = 2;
    row.flexibility = 3;
    row.mentality = 0;
    row.wisdom = 0;
    row.health = 1;
    GrowthEntry entry{};
    entry.speedGain = 20;
    entry.gutsPoints = 9;          // below ten: unchanged
    entry.burstPoints = 10;        // one step
    entry.powerPoints = 25;        // capped at the top
    entry.flexibilityPoints = 31;  // already at the top
    entry.mentalityPoints = 31;    // three steps
    entry.wisdomPoints = 0;
    entry.healthPoints = 20;
    ApplyGrowth(row, entry);
    EXPECT_EQ(row.speed, 120);
    EXPECT_EQ(row.guts, 0);
    EXPECT_EQ(row.burst, 2);
    EXPECT_EQ(row.power, 3);
    EXPECT_EQ(row.flexibility, 3);
    EXPECT_EQ(row.mentality, 3);
    EXPECT_EQ(row.wisdom, 0);
    EXPECT_EQ(row.health, 3);
}

// The cap of 254 must hold after every entry and before the byte is stored: 127 + 127 + 127 is
// 381, which would wrap to 125, and 10 + 300 would wrap to 54.
TEST(Growth, SpeedNeverReachesTheNotApplicableValue) {
    const struct {
        std::uint8_t speed;
        std::uint8_t gains[3];
        std::uint8_t grown;
    } cases[] = {
        {127, {0, 0, 0}, 127},      {127, {127, 0, 0}, 254},
        {127, {127, 1, 0}, 254},    // a second entry would reach 255, "not applicable"
        {127, {127, 127, 0}, 254},  // or wrap the byte
        {10, {100, 100, 100}, 254},
    };
    for (const auto& c : cases) {
        HorseRow row{};
        row.speed = c.speed;
        GrowthEntry list[3] = {};
        // All three entries name the row's index 7, so a gain of 0 stands for an entry without
        // effect.
        for (int n = 0; n < 3; ++n) {
            list[n].tableIndex = 7;
            list[n].speedGain = c.gains[n];
        }
        ApplyGrowthList(row, 7, list, 3);
        EXPECT_EQ(row.speed, c.grown);
    }
}

// Entries are matched by table index and add up on the row: burst goes from 0 to 1 to 2. A null
// list is accepted when its count is 0.
TEST(Growth, ApplyGrowthListTakesOnlyTheRowsEntriesInOrder) {
    GrowthEntry list[3] = {};
    list[0].tableIndex = 5;
    list[0].burstPoints = 10;
    list[1].tableIndex = 6;
    list[1].speedGain = 50;
    list[2].tableIndex = 5;
    list[2].burstPoints = 10;
    HorseRow row{};
    ApplyGrowthList(row, 5, list, 3);
    EXPECT_EQ(row.burst, 2) << "both entries of the horse, one after the other";
    EXPECT_EQ(row.speed, 0) << "another horse's entry";
    ApplyGrowthList(row, 5, nullptr, 0);
    EXPECT_EQ(row.burst, 2);
}

TEST(Growth, ListsReadEveryRecordOfTheirTable) {
    raw_game::Game game;
    // The numbers are the game value that points to the table, the record size and the record
    // count. Filling just the last record shows that the reader gets to the end and keeps the
    // empty records before it.
    std::uint8_t* young = game.Table(13, 128, 100);
    std::uint8_t* race = game.Table(12, 384, 210);
    raw_game::Put16(young + 99 * 128, 3000);
    raw_game::Put32(young + 99 * 128 + 4, 5u << 14);        // speedGain 5
    // The bits above the index are all set, so a reader that forgets the 14-bit mask gets a wrong
    // index instead of 6000.
    raw_game::Put32(race + 209 * 384, 0xFFFFC000u | 6000);  // table index in bits 0-13
    raw_game::Put32(race + 209 * 384 + 192, 31u << 20);     // healthPoints 31
    ASSERT_EQ(game.Open(), ResultCode::Success);

    GrowthEntry* list = nullptr;
    std::int32_t count = -1;
    ASSERT_EQ(ReadYoungHorseGrowthList(&list, &count), ResultCode::Success);
    ASSERT_EQ(count, 100);
    EXPECT_EQ(list[99].tableIndex, 3000);
    EXPECT_EQ(list[99].speedGain, 5);
    // The caller owns the list and must free it before the pointer is reused for the next read.
    FreeGrowthList(list);

    ASSERT_EQ(ReadRacehorseGrowthList(&list, &count), ResultCode::Success);
    ASSERT_EQ(count, 210);
    EXPECT_EQ(list[209].tableIndex, 6000);
    EXPECT_EQ(list[209].healthPoints, 31);
    FreeGrowthList(list);
}

TEST(Growth, AFailedRecordFailsTheWholeList) {
    raw_game::Game game;
    game.Table(13, 128, 99);  // the last record lies in unmapped memory
    ASSERT_EQ(game.Open(), ResultCode::Success);
    // The odd pointer and the count of -1 prove that a failing read itself sets null and 0, even
    // though 99 records could be read.
    GrowthEntry* list = reinterpret_cast<GrowthEntry*>(1);
    std::int32_t count = -1;
    EXPECT_EQ(ReadYoungHorseGrowthList(&list, &count), ResultCode::MemoryReadFailed);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);
    // No table was set up for the racehorse growth, so this read fails as well.
    EXPECT_EQ(ReadRacehorseGrowthList(&list, &count), ResultCode::MemoryReadFailed);
    EXPECT_EQ(list, nullptr);

    // A closed link is reported with a code of its own, distinct from that of unreadable memory.
    CloseGame();
    EXPECT_EQ(ReadYoungHorseGrowthList(&list, &count), ResultCode::UnexpectedError);
}

}  // namespace
