// The check's rules on a table's own records, one broken record at a time: a small world that is
// sound but for one record gets the value of that record's table named, with the rule it broke.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "horses/data_check/data_check.h"
#include "horses/game_tables.h"

namespace {

using demo::GameName;
using namespace game_value;

constexpr std::uint32_t kBase = 0x10000000;

// A sound stallion: an ability, and a pedigree named by a dictionary piece.
void PutSoundStallion(demo::WorldBuilder& b) {
    const auto piece = b.AddNamePiece(GameName("アロー"), GameName("Arrow"));
    b.PutStallion(0, {.abilityIndex = b.AddAbility({.speed = 80}),
                      .pedigreeIndex = b.AddPedigree({.namePiece1 = piece})});
}

void NoContext(demo::WorldBuilder&) {}

void BothLines(demo::WorldBuilder& b) {
    b.AddSireLine(GameName("ノーザンダンサー"));
    b.AddFemaleLine("星旗");
}

// A world sound in itself (`context`), and the one record that breaks a rule (`broken`).
struct BrokenRecord {
    const char* name;
    void (*context)(demo::WorldBuilder&);
    void (*broken)(demo::WorldBuilder&);
    int key;
    DataProblem problem;
};

const BrokenRecord kBrokenRecords[] = {
    {"a broodmare slot of zeros", NoContext,
     [](demo::WorldBuilder& b) {
         b.PutBroodmare(4, {.abilityIndex = 0, .historicalIndex = 0, .matingHistoricalIndex = 0});
     },
     kBroodmares, DataProblem::NeitherHorseNorEmpty},
    {"two broodmares that share one ability record", BothLines,
     [](demo::WorldBuilder& b) {
         const std::uint16_t ability = b.AddAbility({.speed = 70});
         b.PutBroodmare(4, {.abilityIndex = ability});
         b.PutBroodmare(5, {.abilityIndex = ability});
     },
     kBroodmares, DataProblem::SharedAbilityRecord},
    {"a racehorse whose name has neither piece", BothLines,
     [](demo::WorldBuilder& b) {
         b.PutRacehorse(5, {.abilityIndex = b.AddAbility({.speed = 80}),
                            .namePiece1 = demo::kNoPiece,
                            .namePiece2 = demo::kNoPiece});
     },
     kRacehorses, DataProblem::NoNamePiece},
    {"a stallion, and no sire line with a name",
     [](demo::WorldBuilder& b) { b.AddFemaleLine("星旗"); }, PutSoundStallion, kSireLines,
     DataProblem::NoNamedLine},
    {"a stallion, and no female line with a name",
     [](demo::WorldBuilder& b) { b.AddSireLine(GameName("ノーザンダンサー")); }, PutSoundStallion,
     kFemaleLines, DataProblem::NoNamedLine},
    {"a female family whose line indices lie past the line table", BothLines,
     [](demo::WorldBuilder& b) {
         const auto pastLines = static_cast<std::int32_t>(demo::kFemaleLineRecords);
         b.AddFemaleFamily(pastLines, pastLines);
     },
     kFemaleFamilies, DataProblem::FamilyWithoutLine},
};

// The values the check does not find fine, each with its problem and the other value it names.
std::string NotFine(const DataCheckReport& report) {
    std::string text;
    for (int key = 1; key <= kGameValueCount; ++key) {
        const DataKeyCheck& k = report.Key(key);
        if (k.verdict == DataVerdict::Fine) continue;
        text += "DATA" + std::to_string(key) + " problem " +
                std::to_string(static_cast<int>(k.problem)) + " other " +
                std::to_string(k.otherKey) + "\n";
    }
    return text;
}

DataCheckReport CheckWorld(const BrokenRecord& c, bool withBrokenRecord) {
    demo::WorldBuilder b;
    c.context(b);
    if (withBrokenRecord) c.broken(b);
    DemoWorld world;
    EXPECT_TRUE(b.Build(kBase, world));
    return CheckGameData(world.memory, world.addresses);
}

// Each world passes without its broken record, and with it has only the value of that record's
// table named, for the rule the record broke.
TEST(DataCheck, OneBrokenRecordPerProblemNamesItsTableAndTheRuleItBroke) {
    for (const BrokenRecord& c : kBrokenRecords) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotFine(CheckWorld(c, false)), "");
        const DataCheckReport report = CheckWorld(c, true);
        DataCheckReport expected;
        expected.keys[c.key - 1].verdict = DataVerdict::Implausible;
        expected.keys[c.key - 1].problem = c.problem;
        EXPECT_EQ(NotFine(report), NotFine(expected));
        EXPECT_EQ(report.Key(c.key).verdict, DataVerdict::Implausible);
    }
}

}  // namespace
