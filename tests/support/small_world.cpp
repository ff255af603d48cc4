// The small world's horses, names, lines and growth, and its snapshot: the tables asked for whole,
// of every other table only the first page.
#include "tests/support/small_world.h"

#include <vector>

#include "gamelink/snapshot_capture.h"
#include "horses/game_tables.h"

using demo::GameName;

// Describes a fixed set of linked game records, lays them out as a world in memory and copies
// chosen parts of that world into a smaller image. The order of the description matters: name
// pieces and lines come first, then pedigrees and abilities, then the horses, because each Add
// call returns an index that later records store. BuildSmallWorld runs the description through a
// fresh builder, and CaptureSmallWorld turns the finished world's values into memory ranges,
// taking record sizes and counts from TableOfValue. Horse slots are literal numbers that other
// records repeat, so moving a horse means changing those records too.
void DescribeSmallWorld(demo::WorldBuilder& b) {
    const std::uint16_t golden = b.AddNamePiece(GameName("ゴールデン"), GameName("Golden"));
    const std::uint16_t arrow = b.AddNamePiece(GameName("アロー"), GameName("Arrow"));
    const std::uint16_t star = b.AddNamePiece(GameName("スター"), GameName("Star"));
    const std::uint16_t initial = b.AddNamePiece(GameName("ジェイ"), GameName("J."));
    // The alphabet form has 30 letters. The pedigree `longName` and racehorse 2 use the piece
    // twice, which makes 60 letters before anything is put between the halves.
    const std::uint16_t longPiece =
        b.AddNamePiece(GameName("ロングロングネーム"), GameName("Longwindedwordofthirtyonelettr"));
    // A free piece is given in one form only, while the pieces above have two. The dam's pedigree
    // and racehorse 4 use it.
    const std::uint16_t free = b.AddFreeNamePiece(GameName("フリー"));
    // The count is set by hand: the calls above add five two-form pieces and one free piece, not
    // eight.
    b.SetDictionaryCount(8);

    const std::uint8_t line = b.AddSireLine(GameName("ネイティヴダンサー"));
    const std::uint8_t fullLine = b.AddSireLine(GameName("ロングロングロングロングロング"));
    const std::int32_t femaleLine = b.AddFemaleLine("ラトロワンヌ");
    const std::int32_t branchLine = b.AddFemaleLine("ムムタズマハル");
    const std::uint32_t family = b.AddFemaleFamily(femaleLine);
    // Both families hang on the same female line; only this one also names a branch, so the two
    // cases differ in nothing else.
    const std::uint32_t branched = b.AddFemaleFamily(femaleLine, branchLine);

    const std::uint32_t sire = b.AddPedigree({.alphabetName = 1,
                                              .sireLineIndex = line,
                                              .factors = 0x10,
                                              .namePiece1 = golden,
                                              .namePiece2 = arrow});
    const std::uint32_t dam = b.AddPedigree({.sireLineIndex = fullLine,
                                             .factors = 0x23,
                                             .femaleFamilyIndex = family,
                                             .namePiece1 = star,
                                             .namePiece2 = free});
    const std::uint32_t longName = b.AddPedigree({.alphabetName = 1,
                                                  .femaleFamilyIndex = branched,
                                                  .namePiece1 = longPiece,
                                                  .namePiece2 = longPiece});
    // The one pedigree with parents, so `sire` and `dam` have to be added before it. The
    // historical horse below is made from it.
    const std::uint32_t initialName = b.AddPedigree({.sirePedigreeIndex = sire,
                                                     .damPedigreeIndex = dam,
                                                     .alphabetName = 1,
                                                     .namePiece1 = initial,
                                                     .namePiece2 = star});
    const std::uint16_t historical = b.AddHistoricalHorse(initialName);

    // The first stallion, broodmare, young horse and racehorse all share this record, so a changed
    // field here alters a horse in each of the four tables. Members left out of these initializers
    // take their defaults.
    const std::uint16_t japan = b.AddAbility({.speed = 90,
                                              .stamina = 60,
                                              .health = 2,
                                              .power = 1,
                                              .flexibility = 3,
                                              .burst = 1,
                                              .guts = 3,
                                              .wisdom = 2,
                                              .growthType = 5,
                                              .coatColor = 10,
                                              .mentality = 1,
                                              .growthPower = 3,
                                              .temperament = 6,
                                              .runningStyle = 7,
                                              .flagSmall = 1,
                                              .farmCode = 100});
    const std::uint16_t player = b.AddAbility(
        {.speed = 100, .stamina = 127, .power = 2, .trackAptitude = 2, .farmCode = 30});
    const std::uint16_t second = b.AddAbility({.speed = 70, .farmCode = 31});
    const std::uint16_t america = b.AddAbility({.speed = 127, .stamina = 5, .farmCode = 220});
    const std::uint16_t europe = b.AddAbility({.speed = 50, .farmCode = 33});
    // Only the farm code is set. Young horse 5 is the single user of this record.
    const std::uint16_t nowhere = b.AddAbility({.farmCode = 300});

    b.PutStallion(0, {.abilityIndex = japan, .pedigreeIndex = sire, .age = 8, .studFee = 120});
    b.PutStallion(1, {.abilityIndex = america, .pedigreeIndex = longName, .age = 3});
    b.PutStallion(
        2, {.abilityIndex = europe, .pedigreeIndex = initialName, .historicalIndex = historical});
    // Has the same pedigree as stallion 0, so the pedigree cannot tell the two apart; the ability
    // and the inactive mark do.
    b.PutStallion(3, {.abilityIndex = player, .pedigreeIndex = sire, .inactive = 1});
    b.PutBroodmare(0, {.abilityIndex = japan, .pedigreeIndex = dam, .age = 5, .valuation = 900});
    // Fills slots 1 to 4 with mares that differ only in state and amulet rank: state 2 goes to
    // slot 3 with rank 2. The cast is there because 1 + state is an int.
    for (std::uint16_t state = 0; state < 4; ++state) {
        b.PutBroodmare(static_cast<std::uint16_t>(1 + state), {.abilityIndex = player,
                                                               .pedigreeIndex = longName,
                                                               .amuletRank = state,
                                                               .conceptionState = state,
                                                               .matedStallionIndex = 1});
    }
    // Slot 5 stays unfilled. Young horse 1 and racehorse 1 carry 6 as their damIndex, so this slot
    // number must stay in step with them.
    b.PutBroodmare(6, {.abilityIndex = america,
                       .pedigreeIndex = dam,
                       .conceptionState = 1,
                       .matedStallionIndex = 2,
                       .historicalIndex = historical,
                       .matingHistoricalIndex = historical});

    b.PutYoungHorse(0, {.abilityIndex = japan,
                        .age = 0,
                        .ownerCode = 43,
                        .valuation = 300,
                        .legTrouble = 2,
                        .longevity = 40,
                        .flagRight = 1,
                        .growthLimit = 7});
    b.PutYoungHorse(1, {.abilityIndex = player,
                        .damIndex = 6,
                        .sireIndex = 1,
                        .age = 1,
                        .sex = 1,
                        .ownerCode = 44,
                        .amuletRank = 4});
    b.PutYoungHorse(2, {.abilityIndex = america, .ownerCode = 45, .throatTrouble = 1});
    b.PutYoungHorse(
        3, {.abilityIndex = europe, .age = 1, .ownerCode = 10, .historicalIndex = historical});
    // Slot 4 is passed over, which leaves a gap before this horse.
    b.PutYoungHorse(5, {.abilityIndex = nowhere, .ownerCode = 45, .backTrouble = 2});

    b.PutRacehorse(0, {.abilityIndex = japan,
                       .age = 0,
                       .sex = 0,
                       .gelded = 1,
                       .ownerCode = 43,
                       .namePiece1 = golden,
                       .namePiece2 = arrow,
                       .trendHidden = 1,
                       .longevity = 50,
                       .growthDegree = 3,
                       .raceSense = 20,
                       .condition = 30,
                       .conditionTrend = 2,
                       .fatigue = 9,
                       .stride = 2});
    b.PutRacehorse(1, {.abilityIndex = america,
                       .damIndex = 6,
                       .sireIndex = 2,
                       .age = 3,
                       .sex = 1,
                       .ownerCode = 44,
                       .namePiece1 = initial,
                       .namePiece2 = star});
    b.PutRacehorse(2, {.abilityIndex = europe,
                       .age = 6,
                       .ownerCode = 7,
                       .namePiece1 = longPiece,
                       .namePiece2 = longPiece,
                       .historicalIndex = historical});
    // Slot 3 is left unfilled. The second name piece is a literal number, not an index returned by
    // the builder as in the other names.
    b.PutRacehorse(4, {.abilityIndex = second,
                       .age = 1,
                       .ownerCode = 43,
                       .namePiece1 = free,
                       .namePiece2 = 19999});

    // Shared by four of the five growth records below; the remaining one sets speedGain alone.
    const demo::GrowthFields grow{
        .speedGain = 10, .gutsPoints = 25, .powerPoints = 10, .healthPoints = 31};
    // The second arguments (0 and 1 here, 0 and 4 for racehorses) are all horse slots filled
    // above, while first arguments such as 6, 7 and 9 are not. Second argument 0 comes twice for
    // young horses, with speed gains of 10 and 127.
    b.PutYoungHorseGrowth(5, 0, grow);
    b.PutYoungHorseGrowth(6, 1, grow);
    b.PutYoungHorseGrowth(7, 0, {.speedGain = 127});
    b.PutRacehorseGrowth(0, 0, grow);
    b.PutRacehorseGrowth(9, 4, grow);
}

bool BuildSmallWorld(DemoWorld& world) {
    demo::WorldBuilder builder;
    DescribeSmallWorld(builder);
    // The result has to be checked before `world` is captured.
    return builder.Build(kSmallWorldBase, world);
}

TableShape TableOfValue(int number, std::uint32_t dictionaryCount) {
    const GameTable* table = TableOfGameValue(number);
    // A number without a table gives zero records, which CaptureSmallWorld uses to skip it.
    if (table == nullptr) return {0, 0};
    return {table->recordSize, TableRecords(*table, dictionaryCount)};
}

SnapshotStatus CaptureSmallWorld(const DemoWorld& world, std::uint32_t wholeTables,
                                 ImageMemory& image) {
    std::vector<MemoryRange> ranges;
    // Keeps the four bytes at each address, so that the image holds the values as well as the
    // tables they locate.
    for (std::uint32_t address : world.addresses) ranges.push_back({address, 4});
    // Game values count from 1 and the array from 0, hence each `- 1` below.
    for (int number = 1; number <= kGameValueCount; ++number) {
        const TableShape table =
            TableOfValue(number, world.values[game_value::kNamePieceCount - 1]);
        if (table.records == 0) continue;
        const std::uint32_t whole = table.recordSize * table.records;
        // Value 3, for example, is tested with bit 2, the mask 4.
        const bool keepWhole = (wholeTables & TableBit(number)) != 0;
        // A record that begins on the first page is kept whole, as the readers read it whole.
        const std::uint32_t firstPage =
            (kCapturePage + table.recordSize - 1) / table.recordSize * table.recordSize;
        // The division rounds the page up to whole records. If the page were 4096 bytes and a
        // record 100, 4195 / 100 gives 41 records, or 4100 bytes. The smaller size wins, so a
        // table of 30 such records keeps its 3000 bytes and no range runs past its table. The
        // length counts from the table's own start.
        ranges.push_back(
            {world.values[number - 1], keepWhole ? whole : std::min(whole, firstPage)});
    }
    // The image is only read; the capture reads through the seam, which is not const.
    return CaptureRanges(const_cast<ImageMemory&>(world.memory), ranges, image);
}
