// Builds game worlds by hand: the horses, names, lines and growth records a test or the demo
// game needs, laid into an ImageMemory exactly as the game keeps them, plus the fifteen game
// values and the addresses where they are kept.
//
// The encoders here are written from the memory layout alone and never share code with the
// readers' decoders, so that a drift in either shows as a difference between the two.
//
// A fixture takes a few lines:
//
//     demo::WorldBuilder b;
//     const auto golden = b.AddNamePiece(demo::GameName("ゴールデン"), demo::GameName("Golden"));
//     const auto mare = b.AddPedigree({.namePiece1 = golden});
//     b.PutBroodmare(7, {.abilityIndex = b.AddAbility({.farmCode = 30}), .pedigreeIndex = mare});
//     DemoWorld world;
//     b.Build(0x10000000, world);
//     ASSERT_EQ(demo::OpenWorld(world), ResultCode::Success);
//     ... ReadBroodmares(...) ...
//     CloseGame();
//
// Every young horse, racehorse, stallion and broodmare slot that nobody puts a horse into is
// empty: its ability index is 27140. Every unused growth record belongs to no slot. The other
// tables are zero where nothing was added, and every table is mapped at its full capacity, so a
// reader walking the capacities never meets unmapped memory unless a test asks for it
// (MapRecords).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "demo/world.h"
#include "gamelink/result_code.h"

namespace demo {

// Marks and capacities of the game's tables.
constexpr std::uint16_t kEmptyAbility = 27140;    // ability index of an empty slot
constexpr std::uint32_t kNoFemaleFamily = 27140;  // female family index of "none"
constexpr std::uint16_t kNotHistorical = 10000;   // historical index of a horse that is not
constexpr std::int32_t kNoBranchLine = 55;        // branch line index that falls back
constexpr std::uint16_t kFirstFreePiece = 20000;  // piece number of the first free piece
constexpr std::uint16_t kLastFreePiece = 46000;   // piece number of the last free piece
constexpr std::uint16_t kNoPiece = 0xFFFF;        // a piece number in neither range: empty
constexpr std::uint32_t kYoungHorseSlots = 3160;
constexpr std::uint32_t kRacehorseSlots = 6080;
constexpr std::uint32_t kStallionSlots = 2000;
constexpr std::uint32_t kBroodmareSlots = 10000;
constexpr std::uint32_t kAbilityRecords = 32768;    // 15-bit indices
constexpr std::uint32_t kPedigreeRecords = 65536;   // 16-bit indices
constexpr std::uint32_t kSireLineRecords = 256;     // 8-bit indices
constexpr std::uint32_t kFreePieceRecords = 26001;  // piece numbers 20000 to 46000
constexpr std::uint32_t kHistoricalHorses = 10000;
constexpr std::uint32_t kRacehorseGrowthRecords = 210;
constexpr std::uint32_t kYoungHorseGrowthRecords = 100;
constexpr std::uint32_t kFemaleFamilyRecords = 27140;
constexpr std::uint32_t kFemaleLineRecords = 55;

// Record sizes in bytes.
constexpr std::uint32_t kYoungHorseRecordSize = 24;
constexpr std::uint32_t kRacehorseRecordSize = 88;
constexpr std::uint32_t kStallionRecordSize = 176;
constexpr std::uint32_t kBroodmareRecordSize = 44;
constexpr std::uint32_t kAbilityRecordSize = 24;
constexpr std::uint32_t kPedigreeRecordSize = 20;
constexpr std::uint32_t kSireLineRecordSize = 44;
constexpr std::uint32_t kNamePieceRecordSize = 68;
constexpr std::uint32_t kFreePieceRecordSize = 9;
constexpr std::uint32_t kHistoricalEntrySize = 2;
constexpr std::uint32_t kRacehorseGrowthRecordSize = 384;
constexpr std::uint32_t kYoungHorseGrowthRecordSize = 128;
constexpr std::uint32_t kFemaleFamilyRecordSize = 72;
constexpr std::uint32_t kFemaleLineRecordSize = 948;

// Game name code <- code page 932. Encodes `cp932` (a narrow literal is already code page 932)
// into the game's one-byte name code. False, with `out` holding what was encoded before it, at
// the first character the game code has no byte for.
bool EncodeGameName(std::string_view cp932, std::string& out);
// The same, returning the encoded text; an empty text when some character has no game byte.
std::string GameName(std::string_view cp932);

// The fields of each record, as plain values. Each value is stored masked to the bits the layout
// gives it, so an oversized value never spills into a neighbouring field.

struct AbilityFields {
    std::uint32_t speed = 0, stamina = 0, health = 0, produceRating = 0;
    std::uint32_t power = 0, flexibility = 0, burst = 0, guts = 0, wisdom = 0;
    std::uint32_t trackAptitude = 0, growthType = 0, coatColor = 0, mentality = 0;
    std::uint32_t growthPower = 0, temperament = 0, runningStyle = 0, flagSmall = 0;
    std::uint32_t farmCode = 0;
};

struct PedigreeFields {
    std::uint32_t sirePedigreeIndex = 0, damPedigreeIndex = 0, alphabetName = 0;
    std::uint32_t sireLineIndex = 0, factors = 0;
    std::uint32_t femaleFamilyIndex = kNoFemaleFamily;
    std::uint16_t namePiece1 = kNoPiece, namePiece2 = kNoPiece;
};

struct YoungHorseFields {
    std::uint32_t abilityIndex = kEmptyAbility;
    std::uint32_t damIndex = 0, sireIndex = 0;
    std::uint32_t age = 0, sex = 0, ownerCode = 0, valuation = 0;
    std::uint32_t backTrouble = 0, legTrouble = 0, throatTrouble = 0, longevity = 0;
    std::uint32_t flagRight = 0, flagLeft = 0, growthLimit = 0, amuletRank = 0;
    std::uint32_t historicalIndex = kNotHistorical;
};

struct RacehorseFields {
    std::uint32_t abilityIndex = kEmptyAbility;
    std::uint32_t damIndex = 0, sireIndex = 0;
    std::uint32_t age = 0;  // age in years minus 2
    std::uint32_t sex = 0, gelded = 0, ownerCode = 0;
    std::uint16_t namePiece1 = kNoPiece, namePiece2 = kNoPiece;
    std::uint32_t flagLeft = 0, flagRight = 0, trendHidden = 0, longevity = 0;
    std::uint32_t growthDegree = 0, raceSense = 0, condition = 0, conditionTrend = 0;
    std::uint32_t fatigue = 0, stride = 0, legTrouble = 0, throatTrouble = 0, backTrouble = 0;
    std::uint32_t growthLimit = 0;
    std::uint32_t historicalIndex = kNotHistorical;
};

struct StallionFields {
    std::uint32_t abilityIndex = kEmptyAbility;
    std::uint32_t pedigreeIndex = 0;
    std::uint32_t age = 0;  // age in years minus 2
    std::uint32_t studFee = 0, inactive = 0;
    std::uint32_t historicalIndex = kNotHistorical;
};

struct BroodmareFields {
    std::uint32_t abilityIndex = kEmptyAbility;
    std::uint32_t pedigreeIndex = 0;
    std::uint32_t age = 0;  // age in years minus 2
    std::uint32_t valuation = 0, amuletRank = 0, inactive = 0;
    std::uint32_t conceptionState = 0, matedStallionIndex = 0;
    std::uint32_t historicalIndex = kNotHistorical;
    std::uint32_t matingHistoricalIndex = kNotHistorical;
};

struct GrowthFields {
    std::uint32_t speedGain = 0, gutsPoints = 0, burstPoints = 0, powerPoints = 0;
    std::uint32_t flexibilityPoints = 0, mentalityPoints = 0, wisdomPoints = 0, healthPoints = 0;
};

// Encoders: each writes one whole record of its size (the constants above) into `record`, bytes
// the layout does not use set to zero.
void EncodeAbility(const AbilityFields& f, std::uint8_t* record);
void EncodePedigree(const PedigreeFields& f, std::uint8_t* record);
void EncodeYoungHorse(const YoungHorseFields& f, std::uint8_t* record);
void EncodeRacehorse(const RacehorseFields& f, std::uint8_t* record);
void EncodeStallion(const StallionFields& f, std::uint8_t* record);
void EncodeBroodmare(const BroodmareFields& f, std::uint8_t* record);
void EncodeSireLine(std::string_view gameName, std::uint8_t* record);
void EncodeNamePiece(std::string_view kana, std::string_view alphabet, std::uint8_t* record);
void EncodeFreePiece(std::string_view text, std::uint8_t* record);
void EncodeFemaleFamily(std::int32_t familyLineIndex, std::int32_t branchLineIndex,
                        std::uint8_t* record);
void EncodeFemaleLine(std::string_view cp932Name, std::uint8_t* record);
void EncodeYoungHorseGrowth(std::uint16_t tableIndex, const GrowthFields& g, std::uint8_t* record);
void EncodeRacehorseGrowth(std::uint16_t tableIndex, const GrowthFields& g, std::uint8_t* record);

class WorldBuilder {
public:
    struct NamePiece {
        std::string kana, alphabet;  // game name code, at most 31 bytes each
    };
    struct FemaleFamily {
        std::int32_t familyLineIndex = 0, branchLineIndex = kNoBranchLine;
    };
    struct GrowthRecord {
        std::uint16_t tableIndex = 0;
        GrowthFields growth;
    };

    WorldBuilder();

    // Name pieces. AddNamePiece appends to the dictionary and returns the piece number (its
    // index); texts longer than 31 bytes are cut. AddFreeNamePiece appends a free piece and
    // returns its number (20000, 20001, ...); SetFreeNamePiece puts one at a chosen number.
    std::uint16_t AddNamePiece(std::string_view kana, std::string_view alphabet);
    std::uint16_t AddFreeNamePiece(std::string_view text);
    void SetFreeNamePiece(std::uint16_t number, std::string_view text);
    // Makes the dictionary `count` entries long (data09); entries past the added ones are empty.
    void SetDictionaryCount(std::uint32_t count);

    // Sire lines (game name code, at most 16 bytes, all 16 allowed) and female lines (code page
    // 932, at most 52 bytes). Each returns the new index.
    std::uint8_t AddSireLine(std::string_view gameName);
    std::int32_t AddFemaleLine(std::string_view cp932Name);
    // A female family pointing at its line, and optionally a branch line (55 or more: none).
    std::uint32_t AddFemaleFamily(std::int32_t familyLineIndex,
                                  std::int32_t branchLineIndex = kNoBranchLine);

    // Pedigrees (index 0 is the first one added) and historical horses (the pedigree they name).
    std::uint32_t AddPedigree(const PedigreeFields& f);
    std::uint16_t AddHistoricalHorse(std::uint32_t pedigreeIndex);

    // Ability records; the index 27140 is never handed out.
    std::uint16_t AddAbility(const AbilityFields& f);

    // Horses in chosen slots of their category tables.
    void PutYoungHorse(std::uint16_t slot, const YoungHorseFields& f);
    void PutRacehorse(std::uint16_t slot, const RacehorseFields& f);
    void PutStallion(std::uint16_t slot, const StallionFields& f);
    void PutBroodmare(std::uint16_t slot, const BroodmareFields& f);

    // Growth records: record number `record` of the table belongs to the horse in `tableIndex`.
    void PutYoungHorseGrowth(std::uint16_t record, std::uint16_t tableIndex, const GrowthFields& g);
    void PutRacehorseGrowth(std::uint16_t record, std::uint16_t tableIndex, const GrowthFields& g);

    // Stores `value` as game value `number` (1 to 15) instead of what the layout gives, for
    // worlds whose values point where they should not (a table in unmapped memory).
    void OverrideGameValue(int number, std::uint32_t value);

    // Maps only the first `records` records of the table that game value `number` locates, up to
    // the end of their last page, with nothing mapped behind them: a game that keeps fewer records
    // than the capacity. Records added behind them are left out. The dictionary (8) is as long as
    // its count; a number without a table, and 0 records, are ignored.
    void MapRecords(int number, std::uint32_t records);
    // The same to the byte: only the first `bytes` bytes of the table are mapped, ending anywhere
    // in a page or a record (a table allocated to exactly the records the game keeps).
    void MapBytes(int number, std::uint32_t bytes);

    // Moves the fifteen values within their page of globals by `bytes` (a multiple of 4, at
    // most 0xB00), as another build of the game keeps them elsewhere.
    void SetGlobalsShift(std::uint32_t bytes);

    // Bytes from the base that Build uses at most; the base plus this must stay below 2 GiB.
    std::uint32_t Span() const;
    // The same for a world whose dictionary holds `dictionaryRecords` entries.
    static std::uint32_t SpanFor(std::uint32_t dictionaryRecords);

    // Lays the world out from `base` (page-aligned): a page of globals holding the fifteen
    // values, then every table on its own pages behind an unmapped page. False when the base is
    // not page-aligned or the world would not fit below 2 GiB.
    bool Build(std::uint32_t base, DemoWorld& world) const;

    // An address inside the built world's span that no region maps.
    static std::uint32_t UnmappedAddress(std::uint32_t base) { return DemoUnmappedAddress(base); }

    // The model, as added.
    const std::vector<NamePiece>& NamePieces() const { return pieces_; }
    std::uint32_t DictionaryCount() const { return dictionaryCount_; }
    const std::vector<std::string>& FreePieces() const { return freePieces_; }  // by number − 20000
    const std::vector<std::string>& SireLines() const { return sireLines_; }
    const std::vector<std::string>& FemaleLines() const { return femaleLines_; }
    const std::vector<FemaleFamily>& FemaleFamilies() const { return families_; }
    const std::vector<PedigreeFields>& Pedigrees() const { return pedigrees_; }
    const std::vector<std::uint32_t>& HistoricalHorses() const { return historical_; }
    const std::vector<AbilityFields>& Abilities() const { return abilities_; }
    const std::vector<YoungHorseFields>& YoungHorses() const { return young_; }  // every slot
    const std::vector<RacehorseFields>& Racehorses() const { return racehorses_; }
    const std::vector<StallionFields>& Stallions() const { return stallions_; }
    const std::vector<BroodmareFields>& Broodmares() const { return broodmares_; }
    const std::vector<GrowthRecord>& YoungHorseGrowth() const { return youngGrowth_; }
    const std::vector<GrowthRecord>& RacehorseGrowth() const { return raceGrowth_; }

private:
    std::vector<NamePiece> pieces_;
    std::uint32_t dictionaryCount_ = 0;
    std::vector<std::string> freePieces_;
    std::uint32_t freePiecesAdded_ = 0;
    std::vector<std::string> sireLines_;
    std::vector<std::string> femaleLines_;
    std::vector<FemaleFamily> families_;
    std::vector<PedigreeFields> pedigrees_;
    std::vector<std::uint32_t> historical_;
    std::vector<AbilityFields> abilities_;
    std::vector<YoungHorseFields> young_;
    std::vector<RacehorseFields> racehorses_;
    std::vector<StallionFields> stallions_;
    std::vector<BroodmareFields> broodmares_;
    std::vector<GrowthRecord> youngGrowth_;
    std::vector<GrowthRecord> raceGrowth_;
    std::uint32_t globalsShift_ = 0;
    bool overridden_[kGameValueCount] = {};
    std::uint32_t mappedRecords_[kGameValueCount] = {};  // 0: the full capacity
    std::uint32_t mappedBytes_[kGameValueCount] = {};    // 0: whole pages of mappedRecords_
    std::uint32_t overrides_[kGameValueCount] = {};
};

// Opens the game link over a built world (process id 1), as OpenGame would over the game.
ResultCode OpenWorld(DemoWorld& world);

}  // namespace demo
