// Tests of the search for Zelkor.dat's words on whole snapshots of the simulated game: every trap
// is declined, what the layout cannot decide is reported instead of guessed, a table no word
// leads to is named, and a snapshot without the image's ranges is not searched.
#include "horses/locate/locate.h"

#include <gtest/gtest.h>

#include <memory>

#include "demo/demo_process.h"
#include "gamelink/memory_map.h"
#include "horses/game_tables.h"

namespace {

using namespace game_value;

struct WholeGame {
    DemoProcess process;
    ImageMemory memory;
    SnapshotImage image;
};

std::unique_ptr<WholeGame> BuildWholeGame(const DemoProcessOptions& options) {
    auto game = std::make_unique<WholeGame>();
    if (!BuildDemoProcess(options, game->process) ||
        !WholeDemoMemory(game->process, game->memory, game->image)) {
        return nullptr;
    }
    return game;
}

LocateReport Locate(WholeGame& game) {
    return LocateGameData(game.memory, MemoryMapOf(game.memory, game.image));
}

TEST(Locate, DeclinesEveryTrapAndFindsTheWordsTheGameWrites) {
    for (std::uint32_t seed : {8u, 13u}) {
        DemoProcessOptions options;
        options.seed = seed;
        const auto game = BuildWholeGame(options);
        ASSERT_NE(game, nullptr) << seed;
        const std::uint32_t* words = game->process.world.addresses;
        const LocateReport report = Locate(*game);
        ASSERT_TRUE(report.imageKnown);
        for (int key = 1; key <= kGameValueCount; ++key) {
            EXPECT_EQ(report.Key(key).outcome, LocateOutcome::Found)
                << "seed " << seed << " DATA" << key;
            EXPECT_EQ(report.Key(key).Word(), words[key - 1]) << "seed " << seed << " DATA" << key;
        }
        EXPECT_TRUE(report.AllFound()) << seed;
        // The racehorse table's address is kept twice: both words are named, the first written.
        ASSERT_EQ(report.Key(kRacehorses).candidates.size(), 1u);
        EXPECT_EQ(report.Key(kRacehorses).candidates[0].words.size(), 2u) << seed;
        // The count is the word beside the dictionary's, not its copies elsewhere.
        EXPECT_EQ(report.Key(kNamePieceCount).candidates.size(), 1u) << seed;
        EXPECT_EQ(report.Key(kNamePieceCount).Word(), words[kNamePieces - 1] + 4) << seed;
        // The search reads the game about once, not once for every table it tries.
        const GameMemoryMap map = MemoryMapOf(game->memory, game->image);
        EXPECT_LE(report.bytesRead, 2 * map.ReadableBytes()) << seed;
    }
}

TEST(Locate, ReportsTwoTablesThatNothingTellsApartAndANamedTableThatNoWordLeadsTo) {
    DemoProcessOptions ambiguous;
    ambiguous.ambiguousKey = kFemaleLines;
    const auto twice = BuildWholeGame(ambiguous);
    ASSERT_NE(twice, nullptr);
    const LocateReport both = Locate(*twice);
    EXPECT_EQ(both.Key(kFemaleLines).outcome, LocateOutcome::Ambiguous);
    ASSERT_EQ(both.Key(kFemaleLines).candidates.size(), 2u);
    EXPECT_EQ(both.Key(kFemaleLines).candidates[0].value,
              twice->process.world.values[kFemaleLines - 1]);
    EXPECT_FALSE(both.AllFound());
    EXPECT_EQ(both.Key(kStallions).outcome, LocateOutcome::Found);

    DemoProcessOptions missing;
    missing.missingKey = kPedigrees;
    const auto without = BuildWholeGame(missing);
    ASSERT_NE(without, nullptr);
    const LocateReport none = Locate(*without);
    EXPECT_EQ(none.Key(kPedigrees).outcome, LocateOutcome::NotFound);
    EXPECT_EQ(none.Key(kPedigrees).Word(), 0u);
    EXPECT_FALSE(none.checked);
    EXPECT_FALSE(none.AllFound());
    EXPECT_EQ(none.Key(kBroodmares).Word(), without->process.world.addresses[kBroodmares - 1]);
}

TEST(Locate, SearchesNothingWithoutTheImageRanges) {
    const auto game = BuildWholeGame({});
    ASSERT_NE(game, nullptr);
    const LocateReport report = LocateGameData(game->memory, MemoryMapOf(game->memory, {}));
    EXPECT_FALSE(report.imageKnown);
    EXPECT_EQ(report.staticWords, 0u);
    EXPECT_FALSE(report.AllFound());
}

// Stops the search at the first report.
class StopAtOnce : public LocateProgress {
public:
    bool Advance(std::uint32_t, std::uint32_t) override { return false; }
};

TEST(Locate, StopsWhenTheProgressSaysSo) {
    const auto game = BuildWholeGame({});
    ASSERT_NE(game, nullptr);
    StopAtOnce stop;
    const LocateReport report =
        LocateGameData(game->memory, MemoryMapOf(game->memory, game->image), &stop);
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.AllFound());
}

}  // namespace
