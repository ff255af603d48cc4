// The check of Zelkor.dat's fifteen values: sound worlds pass whole, and a Zelkor.dat that leads
// a value astray (swapped, zeroed, pointing at another table or somewhere unreadable) gets that
// value named, and as far as the rules can tell only that one.
#include "horses/data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "horses/game_layout.h"
#include "presentation/data_check_text.h"

namespace {

using demo::GameName;

constexpr std::uint32_t kBase = 0x10000000;

// One line per value that is not fine, for the failure messages.
std::string Describe(const DataCheckReport& report) {
    std::string text;
    for (int key = 1; key <= kGameValueCount; ++key) {
        const DataKeyCheck& k = report.Key(key);
        if (k.verdict == DataVerdict::Fine) continue;
        text += "DATA" + std::to_string(key) + " verdict " +
                std::to_string(static_cast<int>(k.verdict)) + " problem " +
                std::to_string(static_cast<int>(k.problem)) + " other " +
                std::to_string(k.otherKey) + (k.pointsIntoOther ? " (into)" : "") + " " +
                std::to_string(k.failed) + "/" + std::to_string(k.checked) + "\n";
    }
    return text;
}

std::set<int> NotFine(const DataCheckReport& report) {
    std::set<int> keys;
    for (int key = 1; key <= kGameValueCount; ++key) {
        if (report.Key(key).verdict != DataVerdict::Fine) keys.insert(key);
    }
    return keys;
}

// The simulated game's full world of one seed, built once for all tests that share it.
const DemoWorld& DemoOfSeed(std::uint32_t seed) {
    static std::map<std::uint32_t, std::unique_ptr<DemoWorld>> worlds;
    auto& world = worlds[seed];
    if (world == nullptr) {
        world = std::make_unique<DemoWorld>();
        EXPECT_TRUE(BuildDemoWorld(seed, kBase, *world));
    }
    return *world;
}

TEST(DataCheck, TheSimulatedWorldPassesForSeveralSeeds) {
    for (std::uint32_t seed : {8u, 1u, 2u}) {
        DemoWorld world;
        ASSERT_TRUE(BuildDemoWorld(seed, kBase, world));
        const DataCheckReport report = CheckGameData(world.memory, world.addresses);
        EXPECT_EQ(Describe(report), "") << "seed " << seed;
        EXPECT_TRUE(report.AllFine());
        EXPECT_EQ(report.Key(9).value, world.values[8]);
        EXPECT_EQ(report.Key(3).value, world.values[2]);
    }
}

// A small world shaped by hand, sound in every table: horses of every category with their
// parents, names from dictionary and free pieces, lines, families and growth.
DemoWorld SoundHandShapedWorld() {
    demo::WorldBuilder b;
    const auto golden = b.AddNamePiece(GameName("ゴールデン"), GameName("Golden"));
    const auto arrow = b.AddNamePiece(GameName("アロー"), GameName("Arrow"));
    const auto mr = b.AddNamePiece(GameName("ミスター"), GameName("Mr."));
    const auto free = b.AddFreeNamePiece(GameName("ハヤテ"));
    const auto line = b.AddSireLine(GameName("ノーザンダンサー"));
    b.AddSireLine(GameName("プリンスリーギフトファイントップ"));  // all 16 bytes
    const auto family = b.AddFemaleFamily(b.AddFemaleLine("ラトロワンヌ系"), 1000);
    b.AddFemaleLine("星旗");
    const auto sire = b.AddPedigree(
        {.alphabetName = 1, .sireLineIndex = line, .namePiece1 = golden, .namePiece2 = arrow});
    const auto dam = b.AddPedigree({.femaleFamilyIndex = family, .namePiece1 = arrow});
    const auto other = b.AddPedigree({.alphabetName = 1, .namePiece1 = mr, .namePiece2 = golden});
    const auto historical = b.AddHistoricalHorse(other);
    const auto ability = [&b](std::uint32_t farm) {
        return b.AddAbility({.speed = 80, .stamina = 40, .farmCode = farm});
    };
    b.PutStallion(0, {.abilityIndex = ability(30), .pedigreeIndex = sire, .age = 5});
    b.PutStallion(7, {.abilityIndex = ability(250), .pedigreeIndex = other, .inactive = 1});
    b.PutBroodmare(3, {.abilityIndex = ability(100),
                       .pedigreeIndex = dam,
                       .conceptionState = 1,
                       .matedStallionIndex = 0,
                       .historicalIndex = historical});
    b.PutYoungHorse(2, {.abilityIndex = ability(32), .damIndex = 3, .ownerCode = 43});
    b.PutRacehorse(5, {.abilityIndex = ability(300),
                       .damIndex = 3,
                       .ownerCode = 43,
                       .namePiece1 = free,
                       .namePiece2 = demo::kNoPiece});
    b.PutRacehorse(6, {.abilityIndex = ability(33), .damIndex = 3, .namePiece1 = golden});
    b.PutYoungHorseGrowth(0, 2, {.speedGain = 3});
    b.PutRacehorseGrowth(4, 5, {.gutsPoints = 12});
    DemoWorld world;
    EXPECT_TRUE(b.Build(kBase, world));
    return world;
}

TEST(DataCheck, SoundHandShapedWorldsPass) {
    DemoWorld sound = SoundHandShapedWorld();
    DemoWorld empty;  // no horses at all, every table mapped
    ASSERT_TRUE(demo::WorldBuilder().Build(kBase, empty));
    for (DemoWorld* world : {&sound, &empty}) {
        const DataCheckReport report = CheckGameData(world->memory, world->addresses);
        EXPECT_EQ(Describe(report), "");
    }
}

// Zelkor.dat edited as a wrong one would be: each case moves where some values are read from.
// Every value in `named` is reported, and every other one stays fine.
TEST(DataCheck, AWrongZelkorDatNamesTheValuesInvolved) {
    const DemoWorld& world = DemoOfSeed(8);
    const std::uint32_t zeroWord = kBase;  // the globals page starts with zeros
    const std::uint32_t unmapped = DemoUnmappedAddress(kBase);
    using U = DataVerdict;
    constexpr U F = U::Implausible, R = U::Unreadable;
    const struct {
        const char* name;
        int key, other;  // swap the two, or (other < 0) read `key` at `at`
        std::uint32_t at;
        std::map<int, DataVerdict> named;
        DataProblem problem;  // of the first value named
    } cases[] = {
        {"young horses and racehorses swapped",
         1,
         2,
         0,
         {{1, F}, {2, R}},
         DataProblem::IndexPastTable},
        {"abilities and pedigrees swapped",
         5,
         6,
         0,
         {{5, F}, {6, R}},
         DataProblem::BlankRecordPointedAt},
        {"families and female lines swapped",
         14,
         15,
         0,
         {{14, R}, {15, F}},
         DataProblem::TableUnreadable},
        {"sire lines and dictionary swapped",
         7,
         8,
         0,
         {{7, F}, {8, F}},
         DataProblem::EmptyTextPointedAt},
        {"free pieces and historical horses swapped",
         10,
         11,
         0,
         {{10, R}, {11, F}},
         DataProblem::TableUnreadable},
        {"the growth tables swapped", 12, 13, 0, {{12, R}, {13, F}}, DataProblem::TableUnreadable},
        {"sire lines zero", 7, -1, zeroWord, {{7, R}}, DataProblem::TableUnreadable},
        {"stallions at the broodmare table",
         3,
         -1,
         world.addresses[3],
         {{3, F}},
         DataProblem::Overlap},
        {"the count read from the free pieces' value",
         9,
         -1,
         world.addresses[9],
         {{9, F}},
         DataProblem::CountTooLarge},
        {"the count read from a zero", 9, -1, zeroWord, {{9, F}}, DataProblem::PieceBeyondCount},
        {"abilities at unmapped memory", 5, -1, unmapped, {{5, R}}, DataProblem::ValueUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t addresses[kGameValueCount];
        std::copy(std::begin(world.addresses), std::end(world.addresses), addresses);
        if (c.other > 0) {
            std::swap(addresses[c.key - 1], addresses[c.other - 1]);
        } else {
            addresses[c.key - 1] = c.at;
        }
        const DataCheckReport report =
            CheckGameData(const_cast<DemoWorld&>(world).memory, addresses);
        std::map<int, DataVerdict> named;
        for (int key = 1; key <= kGameValueCount; ++key) {
            if (report.Key(key).verdict != DataVerdict::Fine) named[key] = report.Key(key).verdict;
        }
        EXPECT_EQ(named, c.named) << Describe(report);
        EXPECT_EQ(report.Key(c.named.begin()->first).problem, c.problem) << Describe(report);
        EXPECT_EQ(report.FineCount(), kGameValueCount - static_cast<int>(c.named.size()));
    }
}

// Two tables may not share memory: the one that overlaps is named with the table it lies in.
TEST(DataCheck, ATableInsideAnotherIsNamedWithIt) {
    const DemoWorld& sound = DemoOfSeed(8);
    demo::WorldBuilder b;
    DescribeDemoWorld(8, b);
    // The historical horses a thousand free pieces into the free piece table.
    b.OverrideGameValue(11, sound.values[9] + 1000 * kFreeNamePieceSize);
    DemoWorld world;
    ASSERT_TRUE(b.Build(kBase, world));
    const DataCheckReport report = CheckGameData(world.memory, world.addresses);
    EXPECT_EQ(NotFine(report), std::set<int>{11}) << Describe(report);
    EXPECT_EQ(report.Key(11).problem, DataProblem::Overlap);
    EXPECT_EQ(report.Key(11).otherKey, 10);
}

// The report's lines: the key, what the value leads to, the verdict and the reason with counts.
TEST(DataCheckText, EachLineSaysWhereTheValueLeadsAndWhy) {
    DataCheckReport report;
    for (int key = 1; key <= kGameValueCount; ++key) {
        report.keys[key - 1].address = 0x00500000u + static_cast<std::uint32_t>(key) * 4;
        report.keys[key - 1].value = 0x10000000u + static_cast<std::uint32_t>(key) * 0x1000;
    }
    report.keys[8].value = 147;
    const auto set = [&report](int key, DataVerdict verdict, DataProblem problem, int other,
                               bool into, std::uint32_t failed, std::uint32_t checked) {
        report.keys[key - 1].verdict = verdict;
        report.keys[key - 1].problem = problem;
        report.keys[key - 1].otherKey = other;
        report.keys[key - 1].pointsIntoOther = into;
        report.keys[key - 1].failed = failed;
        report.keys[key - 1].checked = checked;
    };
    using V = DataVerdict;
    using P = DataProblem;
    set(1, V::Implausible, P::IndexPastTable, 0, false, 238, 3160);
    set(2, V::Unreadable, P::TableUnreadable, 0, false, 0, 6080);
    set(3, V::Implausible, P::Overlap, 4, false, 0, 0);
    set(5, V::Unreadable, P::ValueUnreadable, 0, false, 0, 0);
    set(9, V::Implausible, P::PieceBeyondCount, 2, false, 3762, 3762);
    set(13, V::Implausible, P::EmptySlotPointedAt, 1, true, 17, 67);
    set(15, V::Implausible, P::UndecodableName, 0, false, 3, 20);
    const struct {
        int key;
        const char* line;
    } lines[] = {
        {1, "DATA01 幼駒 0x10001000：不自然：表の外を指す番号があります（238/3160 件）"},
        {2, "DATA02 競走馬 0x10002000：読めない（表の全体 6080 件を読めません）"},
        {3, "DATA03 種牡馬 0x10003000：不自然：DATA04 繁殖牝馬の表と重なっています"},
        {4, "DATA04 繁殖牝馬 0x10004000：正常"},
        {5, "DATA05 能力：読めない（Zelkor.dat の番地 0x00500014 を読めません）"},
        {9,
         "DATA09 馬名辞書の件数 147：不自然：競走馬の馬名の部品番号が件数を超えています"
         "（3762/3762 件）"},
        {13, "DATA13 幼駒の成長 0x1000D000：不自然：幼駒を指す番号の先が空きの枠です（17/67 件）"},
        {15, "DATA15 牝系 0x1000F000：不自然：CP932 として読めない名前があります（3/20 件）"},
    };
    for (const auto& l : lines) EXPECT_EQ(DataCheckLine(report, l.key), l.line);
    EXPECT_EQ(DataCheckSummary(report), "15 件中 8 件が正常です。");
    const std::string text = DataCheckText(report);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
    EXPECT_EQ(text.rfind(DataCheckSummary(report) + "\n"),
              text.size() - DataCheckSummary(report).size() - 1);
}

}  // namespace
