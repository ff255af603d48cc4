// Tests of the search for Zelkor.dat's words on whole snapshots of the simulated game: every trap
// is declined, what the layout cannot decide is reported instead of guessed, a table no word
// leads to is named, a snapshot without the image's ranges is not searched, and hostile
// snapshots end soon within the search's memory budget, looking at cancel between small pieces
// of work.
#include "horses/locate/locate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_process.h"
#include "gamelink/memory_map.h"
#include "horses/game_tables.h"
#include "presentation/locate_text.h"
#include "tests/support/hostile_games.h"

namespace {

using namespace game_value;

LocateReport Locate(WholeGame& game) {
    return LocateGameData(game.memory, MemoryMapOf(game.memory, game.image));
}

// The search kept to its budget.
void ExpectWithinBudget(const LocateReport& report, const char* what) {
    EXPECT_LE(report.peakBytes, kLocateMemoryBudget + report.chosenBytes) << what;
}

// No key holds a value other than the game's own, and the search kept to its budget.
void ExpectNoWrongKeyWithinBudget(const WholeGame& game, const LocateReport& report,
                                  const char* what) {
    ExpectWithinBudget(report, what);
    for (int key = 1; key <= kGameValueCount; ++key) {
        if (report.Key(key).outcome != LocateOutcome::Found) continue;
        EXPECT_EQ(report.Key(key).Value(), game.process.world.values[key - 1])
            << what << " DATA" << key;
    }
}

// Fifty game-sized worlds and the copy worlds (a table kept twice, byte for byte) are located by
// tests/worlds in Release, which ctest runs as worlds.*: under the sanitizers they would take many
// minutes.

// Every word that the game writes is among the words named for its value (its tables' addresses
// stand in other static words too, as pointers into the heap do; any of them holds the value).
TEST(Locate, DeclinesEveryTrapAndFindsTheWordsTheGameWrites) {
    for (std::uint32_t seed : {8u, 13u}) {
        DemoProcessOptions options;
        options.seed = seed;
        const auto game = BuildWholeGame(options);
        ASSERT_NE(game, nullptr) << seed;
        const std::uint32_t* words = game->process.world.addresses;
        const LocateReport report = Locate(*game);
        ASSERT_TRUE(report.imageKnown);
        ExpectNoWrongKeyWithinBudget(*game, report, "the traps");
        for (int key = 1; key <= kGameValueCount; ++key) {
            const LocatedKey& k = report.Key(key);
            ASSERT_EQ(k.outcome, LocateOutcome::Found) << "seed " << seed << " DATA" << key;
            if (key == kNamePieceCount) continue;
            const std::vector<std::uint32_t>& named = k.candidates[0].words;
            EXPECT_NE(std::find(named.begin(), named.end(), words[key - 1]), named.end())
                << "seed " << seed << " DATA" << key;
        }
        EXPECT_TRUE(report.AllFound()) << seed;
        // The racehorse table's address is kept twice by the game: both words are named.
        const std::vector<std::uint32_t>& racehorses = report.Key(kRacehorses).candidates[0].words;
        EXPECT_GE(racehorses.size(), 2u) << seed;
        // A count beside the dictionary's word is the one written, not its copies elsewhere.
        if (game->process.facts.countBesideDictionary) {
            EXPECT_EQ(report.Key(kNamePieceCount).Word(), words[kNamePieces - 1] + 4) << seed;
        }
        // The search reads the game a bounded number of times over, not once for every table it
        // tries: a candidate is read whole when it is judged, and again when it was dropped to
        // keep to the budget (hundreds of heap arrays of a table's record size pass its own
        // rules), but nothing reads all of the game again.
        const GameMemoryMap map = MemoryMapOf(game->memory, game->image);
        EXPECT_LE(report.bytesRead, 32 * map.ReadableBytes()) << seed;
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
    ASSERT_EQ(none.Key(kBroodmares).outcome, LocateOutcome::Found);
    const std::vector<std::uint32_t>& broodmares = none.Key(kBroodmares).candidates[0].words;
    EXPECT_NE(std::find(broodmares.begin(), broodmares.end(),
                        without->process.world.addresses[kBroodmares - 1]),
              broodmares.end());

    // The report says what tells the undecided apart, and why the missing table was not found:
    // the words that pointed elsewhere led to memory that the stallions' and broodmares'
    // pedigree indices find no pedigrees in.
    const std::string copies = LocateText(both, MemoryMapOf(twice->memory, twice->image));
    EXPECT_NE(copies.find("（1 つ目と同じ内容の写し）"), std::string::npos) << copies;
    const std::string declined = LocateText(none, MemoryMapOf(without->memory, without->image));
    const std::string pedigrees = std::string("; DATA06 ") + GameValueName(kPedigrees) + ": ";
    const std::size_t line = declined.find(pedigrees);
    ASSERT_NE(line, std::string::npos) << declined;
    const std::string why = pedigrees + "見つかりません。指された候補 " +
                            std::to_string(none.Key(kPedigrees).declinedCount) +
                            " 個を調べましたが、どれもこの表の規則に合いません。";
    EXPECT_EQ(declined.find(why), line) << declined;
    EXPECT_GE(none.Key(kPedigrees).declined.size(), 1u);
    EXPECT_NE(declined.find("から指された先が", line), std::string::npos) << declined;
}

// Memory that keeps every rule with the decided tables, and that only what it holds where
// nothing leads tells from the game's tables, is not taken: a growth table that grows fewer of
// the player's horses, a line table named where no pedigree leads.
TEST(Locate, TakesTheGameTablesBeforeLookAlikesThatHoldLessOfWhatTheHorsesUse) {
    const auto game = WithLookAlikeTables();
    ASSERT_NE(game, nullptr);
    const LocateReport report = Locate(*game);
    ExpectNoWrongKeyWithinBudget(*game, report, "look-alikes");
    for (int key : {kRacehorseGrowth, kSireLines}) {
        EXPECT_EQ(report.Key(key).outcome, LocateOutcome::Found) << "DATA" << key;
    }
    EXPECT_TRUE(report.AllFound()) << LocateText(report, MemoryMapOf(game->memory, game->image));
}

// Where the rules leave a table and memory beside it alike, where each lies tells them apart:
// an array made with new[] starts after its count, a table of the abilities' size has an
// allocation of its own, and historical horses are horses of their own, with a pedigree each.
TEST(Locate, TellsTablesFromLookAlikesByWhereAHeapPutsThem) {
    const auto game = WithLayoutLookAlikes();
    ASSERT_NE(game, nullptr);
    const LocateReport report = Locate(*game);
    ExpectNoWrongKeyWithinBudget(*game, report, "layout look-alikes");
    for (int key : {kFemaleFamilies, kAbilities, kHistoricalHorses}) {
        EXPECT_EQ(report.Key(key).outcome, LocateOutcome::Found) << "DATA" << key;
    }
    EXPECT_TRUE(report.AllFound()) << LocateText(report, MemoryMapOf(game->memory, game->image));
}

// The abilities' only rule is that the records horses lead to are not blank: memory without a
// blank record keeps it everywhere, while the game's table keeps a few blank records where horses
// lead. Counting the rules broken took such memory for the table (the C runtime's heap, under
// Wine). Where nothing in the layout tells them apart, the key stays undecided with the game's
// table among its candidates.
TEST(Locate, TakesNoMemoryWithoutBlanksForTheAbilitiesThatKeepAFewBlankRecords) {
    const auto game = WithNoiseWhereTheAbilitiesLead();
    ASSERT_NE(game, nullptr);
    const LocateReport report = Locate(*game);
    ExpectNoWrongKeyWithinBudget(*game, report, "noise where the abilities lead");
    const LocatedKey& abilities = report.Key(kAbilities);
    const std::uint32_t own = game->process.world.values[kAbilities - 1];
    EXPECT_NE(std::find_if(abilities.candidates.begin(), abilities.candidates.end(),
                           [own](const LocateCandidate& c) { return c.value == own; }),
              abilities.candidates.end())
        << LocateText(report, MemoryMapOf(game->memory, game->image));
}

// Memory that keeps a table's own rules as well as the table, or better, is not taken for it: a
// view of the young horses shifted onto a struct of small numbers before them holds more records
// that pass for horses, but the indices of those "horses" lead where the other tables hold
// nothing; a view of the racehorse growth shifted onto an object before it grows the same horses,
// but its first records are unlike the table's; a view of the free pieces that starts inside a
// piece holds texts as well, but not zero-filled behind them; a heap of the system's in the first
// megabyte
// holds no blank record where the horses lead, but a game allocates nothing there; nor does noise
// in an allocation of its own committed far past the table's length.
TEST(Locate, TakesNoMemoryThatPassesForATableAsWellAsTheTableWhereTheOtherTablesOrItsPlaceTell) {
    const struct {
        const char* what;
        std::unique_ptr<WholeGame> (*build)();
        int key;
    } cases[] = {
        {"small numbers before the young horses", WithSmallNumbersBeforeTheYoungHorses,
         kYoungHorses},
        {"an object before the racehorse growth", WithAnObjectBeforeTheRacehorseGrowth,
         kRacehorseGrowth},
        {"an object before the free pieces", WithAnObjectBeforeTheFreePieces, kFreeNamePieces},
        {"a system heap in the first megabyte", WithASystemHeapInTheFirstMegabyte, kAbilities},
        {"noise in a larger allocation", WithNoiseInALargerAllocation, kAbilities},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto game = c.build();
        ASSERT_NE(game, nullptr);
        const LocateReport report = Locate(*game);
        ExpectNoWrongKeyWithinBudget(*game, report, c.what);
        EXPECT_EQ(report.Key(c.key).outcome, LocateOutcome::Found);
        EXPECT_TRUE(report.AllFound())
            << LocateText(report, MemoryMapOf(game->memory, game->image));
    }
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

// Records the most work done between two looks at cancel.
class RecordingProgress : public LocateProgress {
public:
    std::uint64_t looks = 0, mostBytes = 0, mostJudged = 0;

    void Worked(std::uint64_t bytesRead, std::uint64_t judged) override {
        mostBytes = std::max(mostBytes, bytesRead - bytes_);
        mostJudged = std::max(mostJudged, judged - judged_);
        bytes_ = bytesRead;
        judged_ = judged;
    }
    bool Advance(std::uint32_t, std::uint32_t) override {
        ++looks;
        return true;
    }

private:
    std::uint64_t bytes_ = 0, judged_ = 0;
};

TEST(Locate, LooksAtCancelBetweenSmallPiecesOfWorkAndKeepsToItsBudget) {
    const auto game = BuildWholeGame({});
    ASSERT_NE(game, nullptr);
    RecordingProgress progress;
    const LocateReport report =
        LocateGameData(game->memory, MemoryMapOf(game->memory, game->image), &progress);
    EXPECT_TRUE(report.AllFound());
    EXPECT_GT(progress.looks, 100u);
    // At most a few tables read, and a candidate judged, between two looks.
    EXPECT_LE(progress.mostBytes, std::uint64_t{8} << 20);
    EXPECT_LE(progress.mostJudged, 1u);
    ExpectNoWrongKeyWithinBudget(*game, report, "the simulated game");
    EXPECT_GT(report.peakBytes, 0u);
}

// Hostile snapshots end soon within the budget, and no key they decide is wrong.
TEST(Locate, EndsSoonWithinItsBudgetOnHostileSnapshotsAndDecidesNoKeyWrongly) {
    const struct {
        const char* what;
        std::unique_ptr<WholeGame> (*make)();
        bool world;  // whether the simulated game's world lies behind it
    } cases[] = {
        {"thousands of words into the racehorse and ability tables' interior",
         [] { return WordsIntoTablesInterior(); }, true},
        // Abilities and pedigrees have more candidates than are judged: taken for a while, the
        // racehorses and the stallions were decided wrongly on them.
        {"64 KB of static data pointing into 16 MB of noise", [] { return WordsIntoNoise(); },
         true},
        {"a hundred thousand ranges of one byte", [] { return ManyTinyRanges(); }, false},
    };
    for (const auto& c : cases) {
        const auto game = c.make();
        ASSERT_NE(game, nullptr) << c.what;
        const LocateReport report = Locate(*game);
        EXPECT_TRUE(report.imageKnown) << c.what;
        EXPECT_FALSE(report.cancelled) << c.what;
        if (c.world) {
            ExpectNoWrongKeyWithinBudget(*game, report, c.what);
        } else {
            ExpectWithinBudget(report, c.what);
        }
    }
}

}  // namespace
