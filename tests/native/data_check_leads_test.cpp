// The indices that lead into one table, followed once and applied to many tables in turn, give
// the tallies that the whole walk of the rules gives with each of those tables in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/world.h"
#include "horses/data_check/evidence.h"
#include "horses/game_tables.h"

namespace {

using namespace data_check;
using namespace game_value;

constexpr std::uint32_t kBase = 0x10000000;

// The tallies that involve `key`, one line each, in a fixed order.
std::string TalliesOf(const Evidence& evidence, int key) {
    std::vector<std::string> lines;
    for (const PointerTally& t : evidence.pointers) {
        if (t.from != key && t.to != key) continue;
        std::string line = std::to_string(t.from) + "->" + std::to_string(t.to) + " " +
                           std::to_string(t.failed) + "/" + std::to_string(t.checked);
        for (std::uint32_t n : t.byProblem) line += " " + std::to_string(n);
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(PointerLeads, GiveForEachTableAtTheKeyWhatTheWholeWalkGives) {
    DemoWorld world;
    ASSERT_TRUE(BuildDemoWorld(8, kBase, world));
    GameImage game = ReadGameImage(world.memory, world.addresses);
    for (int key : {kAbilities, kFreeNamePieces, kSireLines, kFemaleLines, kHistoricalHorses,
                    kRacehorseGrowth, kYoungHorseGrowth}) {
        ASSERT_TRUE(PointerLeads::Defers(key));
        const GameTable& table = *TableOfGameValue(key);
        const std::uint32_t right = game.values[key];
        // The right table, the same shifted by a few records, other tables, memory with nothing
        // mapped, and a table cut short after a few records.
        const std::uint32_t places[] = {right,
                                        right + 3 * table.recordSize,
                                        game.values[kRacehorses],
                                        game.values[kPedigrees],
                                        game.values[kSireLines],
                                        0xFFFF0000u};
        std::vector<TableImage> candidates;
        for (std::uint32_t at : places) {
            candidates.push_back(ReadTableImage(world.memory, table, at, table.capacity));
        }
        TableImage shortened = ReadTableImage(world.memory, table, right, table.capacity);
        shortened.mapped = 5;
        shortened.bytes.resize(std::size_t{5} * table.recordSize);
        candidates.push_back(std::move(shortened));

        TableImage own = std::move(game.tables[key]);
        for (bool trusted : {true, false}) {
            bool implausible[kKeySlots] = {};
            implausible[key] = !trusted;
            game.tables[key] = TableImage{};
            game.tables[key].table = &table;
            const PointerLeads leads(game, implausible, key);
            for (std::size_t n = 0; n < candidates.size(); ++n) {
                Evidence byLeads;
                leads.Apply(candidates[n], byLeads);
                game.tables[key] = std::move(candidates[n]);
                Evidence whole;
                CollectPointerEvidence(game, implausible, whole);
                candidates[n] = std::move(game.tables[key]);
                EXPECT_EQ(TalliesOf(byLeads, key), TalliesOf(whole, key))
                    << "DATA" << key << " candidate " << n << " trusted " << trusted;
                if (n == 0 && trusted) {
                    EXPECT_NE(TalliesOf(whole, key), "");
                }
            }
        }
        game.tables[key] = std::move(own);
    }
}

}  // namespace
