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
#include <vector>

#include "demo/demo_process.h"
#include "demo/demo_random.h"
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

void PutWord(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A second program image for a whole game, in place of the simulated game's own: PE32 headers
// and one data section of `dataBytes`, whose first words are the simulated game's static words
// and the rest what `fill` writes, word by word.
constexpr std::uint32_t kOwnImage = 0x00600000;
void ReplaceImage(WholeGame& game, std::uint32_t dataBytes,
                  const std::function<std::uint32_t(std::uint32_t word)>& fill) {
    std::uint8_t* image = game.memory.Map(kOwnImage, 0x1000 + dataBytes);
    ASSERT_NE(image, nullptr);
    image[0] = 'M';
    image[1] = 'Z';
    PutWord(image + 0x3C, 0x40);
    PutWord(image + 0x40, 0x00004550);
    image[0x46] = 1;     // one section
    image[0x54] = 0xE0;  // a PE32 optional header
    image[0x58] = 0x0B;
    image[0x59] = 0x01;
    PutWord(image + 0x58 + 56, 0x1000 + dataBytes);
    std::uint8_t* section = image + 0x58 + 0xE0;
    PutWord(section + 8, dataBytes);
    PutWord(section + 12, 0x1000);
    PutWord(section + 36, 0xC0000040u);
    const std::vector<std::uint8_t>& statics = game.process.statics;
    std::copy(statics.begin(), statics.end(), image + 0x1000);
    for (std::uint32_t at = static_cast<std::uint32_t>(statics.size()); at < dataBytes; at += 4) {
        PutWord(image + 0x1000 + at, fill(at / 4));
    }
    game.image.ranges = {{kOwnImage, kOwnImage + 0x1000 + dataBytes}};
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

TEST(Locate, EndsSoonWithinItsBudgetOnWordsIntoATablesInterior) {
    // Thousands of static words into the interior of the racehorse and ability tables, at
    // record bounds and between them.
    {
        auto game = BuildWholeGame({});
        ASSERT_NE(game, nullptr);
        const std::uint32_t* values = game->process.world.values;
        DemoRandom random(5);
        ReplaceImage(*game, 0x4000, [&](std::uint32_t word) {
            const std::uint32_t table = values[(word % 2 == 0 ? kRacehorses : kAbilities) - 1];
            const std::uint32_t record = word % 2 == 0 ? 88 : 24;
            return table + record * random.Between(1, 3000) + (word % 3 == 0 ? 4 : 0);
        });
        const LocateReport report = Locate(*game);
        ExpectWithinBudget(report, "words into a table's interior");
    }
}

TEST(Locate, EndsSoonWithinItsBudgetOnWordsIntoNoise) {
    // 64 KB of static data pointing into 16 MB of noise, besides the game's words.
    {
        DemoProcessOptions options;
        options.fillerMegabytes = 16;
        auto game = BuildWholeGame(options);
        ASSERT_NE(game, nullptr);
        DemoRandom random(6);
        ReplaceImage(*game, 0x10000, [&](std::uint32_t) {
            return kDemoFillerBase + 4 * random.Below(16 * 0x100000 / 4);
        });
        const LocateReport report = Locate(*game);
        ExpectWithinBudget(report, "words into noise");
    }
}

TEST(Locate, EndsSoonOnManyRanges) {
    // A hundred thousand image ranges and readable ranges of one byte each.
    {
        WholeGame game;
        for (std::uint32_t n = 0; n < 100000; ++n) {
            const std::uint32_t at = 0x00400000 + 16 * n;
            ASSERT_NE(game.memory.Map(at, 1), nullptr);
            game.image.ranges.push_back({at, at + 1});
        }
        game.image.whole = true;
        const LocateReport report = Locate(game);
        EXPECT_TRUE(report.imageKnown);
        EXPECT_FALSE(report.AllFound());
        EXPECT_LE(report.peakBytes, kLocateMemoryBudget);
    }
}

}  // namespace
