// The check of Zelkor.dat's fifteen values: sound worlds pass whole, and a Zelkor.dat that leads
// a value astray (swapped, zeroed, pointing at another table or somewhere unreadable) gets that
// value named, and as far as the rules can tell only that one.
#include "horses/data_check/data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "gamelink/image_memory.h"
#include "horses/data_check/evidence.h"
#include "horses/game_layout.h"
#include "horses/horse_row.h"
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
void DescribeSoundHandShapedWorld(demo::WorldBuilder& b) {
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
}

DemoWorld SoundHandShapedWorld() {
    demo::WorldBuilder b;
    DescribeSoundHandShapedWorld(b);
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
    constexpr U F = U::Implausible, R = U::Unreadable, J = U::Unjudged;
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
         DataProblem::SharedAbilityRecord},
        {"abilities and pedigrees swapped",
         5,
         6,
         0,
         {{5, F}, {6, F}},
         DataProblem::BlankRecordPointedAt},
        {"families and female lines swapped",
         14,
         15,
         0,
         {{14, F}, {15, F}},
         DataProblem::FamilyWithoutLine},
        {"sire lines and dictionary swapped",
         7,
         8,
         0,
         {{7, F}, {8, F}},
         DataProblem::UndecodableName},
        {"free pieces and historical horses swapped",
         10,
         11,
         0,
         {{10, F}, {11, F}},
         DataProblem::UndecodableName},
        {"the growth tables swapped", 12, 13, 0, {{12, R}, {13, F}}, DataProblem::TableUnreadable},
        {"sire lines zero", 7, -1, zeroWord, {{7, R}}, DataProblem::FirstRecordUnreadable},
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
         {{8, J}, {9, F}},
         DataProblem::CountUnusable},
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

// Memory of zeros read as the female families names line 0 in every record; the families that
// the pedigrees name are blank there, which no family of the game is.
TEST(DataCheck, FamiliesReadFromMemoryOfZerosAreNamed) {
    DemoWorld world;
    ASSERT_TRUE(BuildDemoWorld(8, kBase, world));
    constexpr std::uint32_t kZeros = 0x60000000, kWord = 0x61000000;
    ASSERT_NE(world.memory.Map(kZeros, kFemaleFamilyRecordSize * kFemaleFamilyCapacity), nullptr);
    std::uint8_t* word = world.memory.Map(kWord, 4);
    ASSERT_NE(word, nullptr);
    std::memcpy(word, &kZeros, 4);
    world.addresses[game_value::kFemaleFamilies - 1] = kWord;
    const DataCheckReport report = CheckGameData(world.memory, world.addresses);
    EXPECT_EQ(NotFine(report), std::set<int>{game_value::kFemaleFamilies}) << Describe(report);
    EXPECT_EQ(report.Key(game_value::kFemaleFamilies).problem, DataProblem::BlankRecordPointedAt);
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

// Refreshes every page of `world` as the program does, growth applied: the first failure, or
// Success when every reader read its table.
ResultCode RefreshEveryPage(DemoWorld& world) {
    const ResultCode opened = demo::OpenWorld(world);
    if (opened != ResultCode::Success) return opened;
    ResultCode result = ResultCode::Success;
    const HorseFilter all = {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOn, kKanaOff};
    for (const auto read : {ReadYoungHorses, ReadRacehorses, ReadStallions, ReadBroodmares}) {
        std::int32_t count = 0;
        HorseRow* rows = nullptr;
        const ResultCode code = read(&count, &rows, all);
        FreeHorseRows(rows);
        if (result == ResultCode::Success) result = code;
    }
    CloseGame();
    return result;
}

// The tables whose records are reached only through indices, with the records of each that the
// world of `b` uses: as many as were added to it.
std::map<int, std::uint32_t> RecordsInUse(const demo::WorldBuilder& b) {
    const auto size = [](const auto& added) {
        return std::max<std::uint32_t>(static_cast<std::uint32_t>(added.size()), 1);
    };
    return {{5, size(b.Abilities())},         {6, size(b.Pedigrees())},
            {7, size(b.SireLines())},         {10, size(b.FreePieces())},
            {11, size(b.HistoricalHorses())}, {14, size(b.FemaleFamilies())},
            {15, size(b.FemaleLines())}};
}

// Whether the byte just behind the mapped pages of game value `number`'s table can be read.
bool MappedBehindPages(DemoWorld& world, int number, std::uint32_t records) {
    const GameTable& table = *TableOfGameValue(number);
    const std::uint32_t bytes =
        (records * table.recordSize + kDemoPage - 1) / kDemoPage * kDemoPage;
    std::uint8_t byte = 0;
    return world.memory.Read(world.values[number - 1] + bytes, &byte, 1);
}

// A game may keep fewer records than our reading of the layout allows, with nothing mapped
// behind them (27140 ability records, say). Each table reached through indices ends behind the
// last record in use: at the end of its page, as a live process maps memory, or at any byte, as
// an allocation of exactly those records ends in a snapshot. The check passes, and so does every
// refresh.
TEST(DataCheck, TablesThatEndBehindTheirLastRecordInUsePass) {
    const struct {
        const char* name;
        std::uint32_t bytesBehind;  // mapped behind the last record in use; kDemoPage: its page
    } ends[] = {{"at the end of its page", kDemoPage}, {"at its last byte", 0}, {"a byte on", 1}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        demo::WorldBuilder demoWorld, handShaped;
        DescribeDemoWorld(8, demoWorld);
        DescribeSoundHandShapedWorld(handShaped);
        for (demo::WorldBuilder* b : {&demoWorld, &handShaped}) {
            std::map<int, std::uint32_t> records = RecordsInUse(*b);
            records[5] = std::max<std::uint32_t>(records[5], demo::kEmptyAbility);
            for (const auto& [number, count] : records) {
                if (end.bytesBehind == kDemoPage) {
                    b->MapRecords(number, count);
                } else {
                    b->MapBytes(number,
                                count * TableOfGameValue(number)->recordSize + end.bytesBehind);
                }
            }
            DemoWorld world;
            ASSERT_TRUE(b->Build(kBase, world));
            for (const auto& [number, count] : records) {
                ASSERT_FALSE(MappedBehindPages(world, number, count)) << "DATA" << number;
            }
            const DataCheckReport report = CheckGameData(world.memory, world.addresses);
            EXPECT_EQ(Describe(report), "");
            EXPECT_EQ(RefreshEveryPage(world), ResultCode::Success);
        }
    }
}

// A table image holds the records it could read and no room beyond them: the search keeps
// thousands of candidates' images by their size, and a buffer of the whole table behind a few
// mapped records (65 536 pedigrees for 3) held memory it did not count.
TEST(DataCheck, ATableImageHoldsNoRoomBeyondTheRecordsItCouldRead) {
    const GameTable& pedigrees = *TableOfGameValue(game_value::kPedigrees);
    ImageMemory memory;
    constexpr std::uint32_t kAt = 0x20000000 - 3 * kPedigreeRecordSize;
    std::uint8_t* mapped = memory.Map(0x20000000 - kDemoPage, kDemoPage);
    ASSERT_NE(mapped, nullptr);
    std::memset(mapped, 1, kDemoPage);
    const data_check::TableImage image =
        data_check::ReadTableImage(memory, pedigrees, kAt, pedigrees.capacity);
    EXPECT_EQ(image.mapped, 3u);
    EXPECT_EQ(image.bytes.size(), 3u * kPedigreeRecordSize);
    EXPECT_EQ(image.bytes.capacity(), image.bytes.size());
}

// A table that ends before records that are read: those the indices of another table lead to,
// or (a table the readers walk whole) its own. It cannot be read as a refresh reads it, and the
// refresh fails.
TEST(DataCheck, ATableThatEndsBeforeRecordsInUseCannotBeRead) {
    demo::WorldBuilder described;
    DescribeDemoWorld(8, described);
    const std::map<int, std::uint32_t> inUse = RecordsInUse(described);
    // The last ability added, and the records in the pages in front of its record.
    const std::uint32_t lastAbility = inUse.at(5) - 1;
    const std::uint32_t abilitiesBeforeIt =
        lastAbility * demo::kAbilityRecordSize / kDemoPage * kDemoPage / demo::kAbilityRecordSize;
    const struct {
        const char* name;
        int number;
        std::uint32_t records;
        DataProblem problem;
        std::set<int> from;  // the tables whose indices may lead behind it
    } cases[] = {
        {"half the abilities",
         5,
         inUse.at(5) / 2,
         DataProblem::UnreadableRecordPointedAt,
         {1, 2, 3, 4}},
        {"the last ability behind the end",
         5,
         abilitiesBeforeIt,
         DataProblem::UnreadableRecordPointedAt,
         {1, 2, 3, 4}},
        {"half the pedigrees",
         6,
         inUse.at(6) / 2,
         DataProblem::UnreadableRecordPointedAt,
         {3, 4, 6, 11}},
        {"half the free pieces",
         10,
         inUse.at(10) / 2,
         DataProblem::UnreadableRecordPointedAt,
         {2, 6}},
        {"half the female families",
         14,
         inUse.at(14) / 2,
         DataProblem::UnreadableRecordPointedAt,
         {6}},
        {"half the female lines",
         15,
         inUse.at(15) / 2,
         DataProblem::UnreadableRecordPointedAt,
         {14}},
        {"the young horses, 3000 slots", 1, 3000, DataProblem::TableUnreadable, {0}},
        {"the racehorse growth, 100 records", 12, 100, DataProblem::TableUnreadable, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo::WorldBuilder b;
        DescribeDemoWorld(8, b);
        b.MapRecords(c.number, c.records);
        DemoWorld world;
        ASSERT_TRUE(b.Build(kBase, world));
        ASSERT_FALSE(MappedBehindPages(world, c.number, c.records));
        const DataCheckReport report = CheckGameData(world.memory, world.addresses);
        EXPECT_EQ(NotFine(report), std::set<int>{c.number}) << Describe(report);
        const DataKeyCheck& key = report.Key(c.number);
        EXPECT_EQ(key.verdict, DataVerdict::Unreadable);
        EXPECT_EQ(key.problem, c.problem) << Describe(report);
        EXPECT_TRUE(c.from.contains(key.otherKey)) << Describe(report);
        EXPECT_GT(key.failed, 0u);
        EXPECT_LE(key.failed, key.checked);
        EXPECT_EQ(RefreshEveryPage(world), ResultCode::MemoryReadFailed);
    }
}

// Without a usable count (DATA09 unreadable, or reaching into the free piece numbers) the
// dictionary cannot be judged. It is not counted as fine, and the report says why.
TEST(DataCheck, ADictionaryWithoutAUsableCountIsNotJudgedAndNotFine) {
    const DemoWorld& world = DemoOfSeed(8);
    const struct {
        const char* name;
        std::uint32_t countAt;
        DataProblem countProblem;
        const char* line;
    } cases[] = {
        {"the count unreadable", DemoUnmappedAddress(kBase), DataProblem::ValueUnreadable,
         "判定できない（DATA09 馬名辞書の件数を読めないため、調べていません）"},
        {"the count too large", world.addresses[9], DataProblem::CountTooLarge,
         "判定できない（DATA09 馬名辞書の件数が不自然なため、調べていません）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t addresses[kGameValueCount];
        std::copy(std::begin(world.addresses), std::end(world.addresses), addresses);
        addresses[8] = c.countAt;
        const DataCheckReport report =
            CheckGameData(const_cast<DemoWorld&>(world).memory, addresses);
        EXPECT_EQ(NotFine(report), (std::set<int>{8, 9})) << Describe(report);
        EXPECT_EQ(report.Key(8).verdict, DataVerdict::Unjudged);
        EXPECT_EQ(report.Key(8).problem, DataProblem::CountUnusable);
        EXPECT_EQ(report.Key(9).problem, c.countProblem);
        EXPECT_FALSE(report.AllFine());
        EXPECT_EQ(DataCheckSummary(report), "15 件中 13 件が正常です。");
        const std::string line = DataCheckLine(report, 8);
        EXPECT_EQ(line.substr(line.find("：") + std::string("：").size()), c.line);
    }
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
    set(2, V::Unreadable, P::TableUnreadable, 0, false, 6080, 6080);
    set(3, V::Implausible, P::Overlap, 4, false, 0, 0);
    set(5, V::Unreadable, P::ValueUnreadable, 0, false, 0, 0);
    set(9, V::Implausible, P::PieceBeyondCount, 2, false, 3762, 3762);
    set(13, V::Implausible, P::EmptySlotPointedAt, 1, true, 17, 67);
    set(15, V::Implausible, P::UndecodableName, 0, false, 3, 20);
    set(4, V::Unreadable, P::TableUnreadable, 0, false, 840, 10000);
    set(6, V::Unreadable, P::UnreadableRecordPointedAt, 3, false, 12, 1800);
    set(7, V::Unreadable, P::FirstRecordUnreadable, 0, false, 256, 256);
    set(8, V::Unjudged, P::CountUnusable, 9, false, 0, 0);
    set(11, V::Implausible, P::UnreadableRecordPointedAt, 6, true, 40, 40);
    const struct {
        int key;
        const char* line;
    } lines[] = {
        {1, "DATA01 幼駒 0x10001000：不自然：表の外を指す番号があります（238/3160 件）"},
        {2, "DATA02 競走馬 0x10002000：読めない（表の全体 6080 件を読めません）"},
        {3, "DATA03 種牡馬 0x10003000：不自然：DATA04 繁殖牝馬の表と重なっています"},
        {4, "DATA04 繁殖牝馬 0x10004000：読めない（表の全体 10000 件のうち 840 件を読めません）"},
        {6,
         "DATA06 血統 0x10006000：読めない（DATA03 種牡馬から指された 1800 件のうち 12 件を"
         "読めません）"},
        {7, "DATA07 父系 0x10007000：読めない（表の最初の記録を読めません）"},
        {8,
         "DATA08 馬名辞書 0x10008000：判定できない（DATA09 馬名辞書の件数が不自然なため、"
         "調べていません）"},
        {10, "DATA10 自由馬名 0x1000A000：正常"},
        {11, "DATA11 史実馬 0x1000B000：不自然：血統を指す番号の先が読めない記録です（40/40 件）"},
        {5, "DATA05 能力：読めない（Zelkor.dat の番地 0x00500014 を読めません）"},
        {9,
         "DATA09 馬名辞書の件数 147：不自然：競走馬の馬名の部品番号が件数を超えています"
         "（3762/3762 件）"},
        {13, "DATA13 幼駒の成長 0x1000D000：不自然：幼駒を指す番号の先が空きの枠です（17/67 件）"},
        {15, "DATA15 牝系 0x1000F000：不自然：CP932 として読めない名前があります（3/20 件）"},
    };
    for (const auto& l : lines) EXPECT_EQ(DataCheckLine(report, l.key), l.line);
    EXPECT_EQ(DataCheckSummary(report), "15 件中 3 件が正常です。");
    const std::string text = DataCheckText(report);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
    EXPECT_EQ(text.rfind(DataCheckSummary(report) + "\n"),
              text.size() - DataCheckSummary(report).size() - 1);
}

}  // namespace
