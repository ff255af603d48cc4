// The four readers through the simulated game's real process: OpenGame finds WP8.EXE, and every
// refresh returns exactly the rows the world's model says it must, for filters of every kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/simulated_game.h"
#include "demo/world.h"
#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/horse_row.h"
#include "tests/support/expected_rows.h"

namespace {

using Reader = ResultCode (*)(std::int32_t*, HorseRow**, HorseFilter);

// The text in what is added to most failure messages, since one test runs several filters through
// the same assertions and a row number alone would not tell which one failed.
struct FilterCase {
    const char* what;
    HorseFilter filter;
};

// One game for the test; the model of its world and the same world laid out at the game's base,
// from which the expected rows (with their game addresses) are worked out.
class ReadersWindows : public ::testing::Test {
protected:
    // The order matters: the seed and the base address come from the running game, so the model
    // and its laid-out copy can only be built once it is up. A failed ASSERT here makes gtest skip
    // the test body, but TearDown still runs.
    void SetUp() override {
        game_ = std::make_unique<SimulatedGame>(L"WP8.EXE", 8);
        ASSERT_TRUE(game_->Running()) << std::string(game_->Error().begin(), game_->Error().end());
        DescribeDemoWorld(game_->Seed(), builder_);
        world_ = std::make_unique<DemoWorld>();
        ASSERT_TRUE(game_->BuildWorld(*world_));
    }
    // Closes the link again because a failed process check in ExpectRows returns between OpenGame
    // and CloseGame. The cache switch is global and outlives the fixture, so it is set back on for
    // the next test.
    void TearDown() override {
        CloseGame();
        readCacheEnabled = true;
    }

    // Refreshes as a page does (open, read, close) for each filter and compares every row.
    void ExpectRows(HorseCategory category, Reader read, const std::vector<FilterCase>& cases) {
        // A failed ASSERT returns from this function, so the remaining filters are not tried; a
        // failed EXPECT lets them run.
        for (const FilterCase& c : cases) {
            ASSERT_EQ(OpenGame(), ResultCode::Success) << c.what;
            // Catches a link to some other process of the same name, whose rows would have nothing
            // to do with this world.
            ASSERT_EQ(gameLink.gameProcessId, game_->ProcessId());
            std::int32_t count = -1;
            HorseRow* rows = nullptr;
            const ResultCode code = read(&count, &rows, c.filter);
            CloseGame();
            // The rows are copied so that the reader's block can be freed before any assertion can
            // return early. With a null pointer the range is empty whatever count holds.
            const std::vector<HorseRow> got(rows, rows + (rows != nullptr ? count : 0));
            FreeHorseRows(rows);
            ASSERT_EQ(code, ResultCode::Success) << c.what;

            const std::vector<HorseRow> expected =
                demo::ExpectedRows(builder_, *world_, category, c.filter);
            // A new case therefore needs a filter that matches at least one horse in this world.
            EXPECT_FALSE(expected.empty())
                << c.what << ": a filter that selects nobody shows little";
            // Must stop here on a mismatch, because the loop below indexes got with positions of
            // expected.
            ASSERT_EQ(got.size(), expected.size()) << c.what;
            int differences = 0;
            // Reports at most five differing rows: the fifth is still printed, then the condition
            // ends the loop.
            for (std::size_t n = 0; n < expected.size() && differences < 5; ++n) {
                const std::string difference =
                    demo::DescribeRowDifference(expected[n], got[n], category);
                if (!difference.empty()) ++differences;
                EXPECT_EQ(difference, "") << c.what << ", row " << n;
            }
        }
    }

    // Held by pointer so that the game starts in SetUp, where a failure can be asserted. gtest
    // makes a new fixture for each test, so each one starts its own game.
    std::unique_ptr<SimulatedGame> game_;
    demo::WorldBuilder builder_;
    std::unique_ptr<DemoWorld> world_;
};

// Filter fields: ageMask, regionMask, ownerMask, applyGrowth, kanaForeignNames.
constexpr std::uint8_t kAll = kEveryAge, kNoRegion = kNoRegionTest, kNoOwner = kNoOwnerTest;
constexpr std::uint8_t kNoAge = kNoAgeBoxes;

// The category and the reader must belong together: the category chooses both the expected rows
// and how two rows are compared.
TEST_F(ReadersWindows, YoungHorses) {
    ExpectRows(YoungHorseCategory, ReadYoungHorses,
               {{"no filter", {kAll, kNoRegion, kNoOwner, kGrowthOff, kKanaOff}},
                {"Japan", {kAll, kJapanBit, kNoOwner, kGrowthOff, kKanaOff}},
                {"own with growth", {kAll, kNoRegion, kPlayerOwnerBit, kGrowthOn, kKanaOff}},
                {"\"セ\"", {kAll, kNoRegion, kSelectedOwnerBit, kGrowthOff, kKanaOff}},
                {"second owner, America and Europe",
                 {kAll, kAmericaBit | kEuropeBit, kSecondOwnerBit, kGrowthOff, kKanaOff}},
                {"kana names", {kAll, kNoRegion, kNoOwner, kGrowthOff, kKanaOn}}});
}

TEST_F(ReadersWindows, Racehorses) {
    ExpectRows(RacehorseCategory, ReadRacehorses,
               {{"no filter", {kAll, kNoRegion, kNoOwner, kGrowthOff, kKanaOff}},
                {"age bits 1 and 2: the two-year-olds",
                 {kAge1Bit | kAge2Bit, kNoRegion, kNoOwner, kGrowthOff, kKanaOff}},
                {"four and over in Europe",
                 {kAge4Bit | kAge5AndOverBit, kEuropeBit, kNoOwner, kGrowthOff, kKanaOff}},
                {"own with growth", {kAll, kNoRegion, kPlayerOwnerBit, kGrowthOn, kKanaOff}},
                {"kana names, America", {kAll, kAmericaBit, kNoOwner, kGrowthOff, kKanaOn}}});
}

// Every case here and in the broodmare test leaves the age boxes and growth off; the region, owner
// and kana fields vary.
TEST_F(ReadersWindows, Stallions) {
    ExpectRows(StallionCategory, ReadStallions,
               {{"no filter", {kNoAge, kNoRegion, kNoOwner, kGrowthOff, kKanaOff}},
                {"Japan", {kNoAge, kJapanBit, kNoOwner, kGrowthOff, kKanaOff}},
                {"own farms", {kNoAge, kNoRegion, kPlayerOwnerBit, kGrowthOff, kKanaOff}},
                {"kana names, abroad",
                 {kNoAge, kAmericaBit | kEuropeBit, kNoOwner, kGrowthOff, kKanaOn}}});
}

TEST_F(ReadersWindows, Broodmares) {
    ExpectRows(BroodmareCategory, ReadBroodmares,
               {{"no filter", {kNoAge, kNoRegion, kNoOwner, kGrowthOff, kKanaOff}},
                {"Europe", {kNoAge, kEuropeBit, kNoOwner, kGrowthOff, kKanaOff}},
                {"own and second owner's farms",
                 {kNoAge, kNoRegion, kPlayerOwnerBit | kSecondOwnerBit, kGrowthOff, kKanaOff}},
                {"kana names", {kNoAge, kNoRegion, kNoOwner, kGrowthOff, kKanaOn}}});
}

}  // namespace
