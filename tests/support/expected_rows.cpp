// The rows each reader must return, worked out from the builder's model of the world: names from
// the pieces as added, fields from the plain records, growth from the growth records. Nothing
// here reads the built memory, so the readers are checked against an independent account.
#include "tests/support/expected_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace demo {

namespace {

// Works out horse rows from the builder's records and compares them with rows from a reader.
// ExpectedRows makes a Model for one builder and one kana setting, then passes both to the walker
// of the wanted category. A walker goes through its table in slot order, drops slots that are
// empty or fail the filter, and fills a zeroed row from the ability record, the pedigrees and its
// own record. Growth comes last because it adds to values already in the row and finds its records
// by the row's table index. DescribeRowDifference is separate: it reads two finished rows through
// a table of field offsets.
constexpr std::uint8_t kCapitalA = 0x6B;
// The capitals take 26 consecutive codes, 0x6B to 0x84, so one range test in Compose recognises
// them. This is the game's own character code and not ASCII, so ordinary character literals cannot
// be used here.
constexpr std::uint8_t kCapitalZ = 0x84;
constexpr char kGameSpace = static_cast<char>(0x9F);
constexpr char kGameFullStop = static_cast<char>(0xA1);

// Region bit of a farm, 0 for none.
std::uint8_t RegionOf(std::uint32_t farmCode) {
    // The single codes 32 and 33 must be tested before the range up to 219, which would otherwise
    // claim them for Japan. So 31 gives Japan, 32 America, 33 Europe, and 260 falls through to 0.
    if (farmCode == 32 || (farmCode >= 220 && farmCode <= 238)) return kAmericaBit;
    if (farmCode == 33 || (farmCode >= 239 && farmCode <= 259)) return kEuropeBit;
    if (farmCode <= 219) return kJapanBit;
    return 0;
}

// Codes 1 to 5 have their own bits 0 to 4, and any other code shares bit 5. Code 3 tests bit 2,
// while codes 6 and 10 both test bit 5.
bool AgeSelected(std::uint8_t ageMask, std::uint32_t ageCode) {
    const std::uint32_t bit = (ageCode >= 1 && ageCode <= 5) ? ageCode - 1 : 5;
    return ((ageMask >> bit) & 1) != 0;
}

// Farm 31 is left out on purpose of this test: PassesFarmOwnerTest ties it to the second owner's
// bit instead.
bool IsPlayerFarm(std::uint32_t farmCode) {
    return farmCode == 30 || farmCode == 32 || farmCode == 33;
}

// Cuts at whichever comes first: a NUL, the end of the text or the capacity. When there is no NUL,
// find returns the largest size_t, so the other two limits decide.
std::string UpToNul(const std::string& text, std::size_t capacity) {
    const std::size_t end = std::min({text.find('\0'), text.size(), capacity});
    return text.substr(0, end);
}

// Copies at most capacity - 1 bytes, so the last byte stays zero and ends the text. The whole
// field is cleared first because some fields are later compared behind their terminator too. The
// capacity must be at least 1, or the subtraction wraps.
void CopyText(char* field, std::size_t capacity, const std::string& text) {
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), std::min(text.size(), capacity - 1));
}

// What a reader sees of the world, with the kana switch of the current read.
class Model {
public:
    // Keeps a reference to the builder and copies nothing, so the builder must outlive the model.
    Model(const WorldBuilder& b, bool kanaOnly) : b_(b), kanaOnly_(kanaOnly) {}

    bool kanaOnly() const { return kanaOnly_; }

    // Numbers below the dictionary count are looked up there first, in the alphabet or kana form
    // and cut to 31 bytes. Free pieces have a single form, so the alphabet switch does not affect
    // them, and they are cut to 9 bytes. A number in neither range, or one the builder has no
    // piece for, gives an empty text, which Compose treats as a missing half.
    std::string Piece(std::uint32_t number, bool alphabet) const {
        if (number < b_.DictionaryCount()) {
            if (number >= b_.NamePieces().size()) return std::string();
            const auto& piece = b_.NamePieces()[number];
            return UpToNul(alphabet ? piece.alphabet : piece.kana, 31);
        }
        if (number >= kFirstFreePiece && number <= kLastFreePiece) {
            const std::uint32_t at = number - kFirstFreePiece;
            if (at >= b_.FreePieces().size()) return std::string();
            return UpToNul(b_.FreePieces()[at], 9);
        }
        return std::string();
    }

    // Joins two pieces into a name of at most size - 1 bytes, leaving room for a terminator in a
    // field of that size. With size 33, pieces of 30 and 5 bytes with a space between make 36
    // bytes and are cut to 32. The size must be at least 1.
    std::string Compose(std::uint32_t piece1, std::uint32_t piece2, bool alphabet,
                        std::size_t size) const {
        std::string first = Piece(piece1, alphabet);
        const std::string second = Piece(piece2, alphabet);
        // A space goes in only between two alphabet pieces when the second starts with a capital,
        // so a second piece that starts otherwise is joined directly. A first piece ending in a
        // full stop, or one of 31 bytes, gets no space either. The casts matter because a plain
        // char may be signed, and codes from 0x80 up would then compare as negative.
        if (alphabet && !first.empty() && !second.empty() &&
            static_cast<std::uint8_t>(second[0]) >= kCapitalA &&
            static_cast<std::uint8_t>(second[0]) <= kCapitalZ && first.back() != kGameFullStop &&
            first.size() <= 30) {
            first.push_back(kGameSpace);
        }
        std::string joined = first + second;
        if (joined.size() > size - 1) joined.resize(size - 1);
        return joined;
    }

    // An index past the builder's list is not an error: it yields a zero record, whose name pieces
    // and line indexes are then looked up like those of a real one.
    PedigreeFields Pedigree(std::uint32_t index) const {
        if (index < b_.Pedigrees().size()) return b_.Pedigrees()[index];
        PedigreeFields zero;
        zero.femaleFamilyIndex = 0;  // an unwritten record is all zero bytes
        return zero;
    }

    // The alphabet form needs both the pedigree's own flag and a read that does not force kana.
    // The size of 33 limits the name to 32 bytes.
    std::string PedigreeName(std::uint32_t index) const {
        const PedigreeFields p = Pedigree(index);
        return Compose(p.namePiece1, p.namePiece2, p.alphabetName != 0 && !kanaOnly_, 33);
    }

    // As with the stallion and broodmare lookups below, an index without a record gives default
    // fields, so callers need no range check of their own.
    AbilityFields Ability(std::uint32_t index) const {
        return index < b_.Abilities().size() ? b_.Abilities()[index] : AbilityFields{};
    }

    StallionFields Stallion(std::uint32_t slot) const {
        return slot < b_.Stallions().size() ? b_.Stallions()[slot] : StallionFields{};
    }

    BroodmareFields Broodmare(std::uint32_t slot) const {
        return slot < b_.Broodmares().size() ? b_.Broodmares()[slot] : BroodmareFields{};
    }

    std::string SireLineName(std::uint32_t index) const {
        return index < b_.SireLines().size() ? UpToNul(b_.SireLines()[index], 16) : std::string();
    }

    std::string FemaleLineName(std::uint32_t familyIndex) const {
        WorldBuilder::FemaleFamily family{0, 0};
        if (familyIndex < b_.FemaleFamilies().size()) family = b_.FemaleFamilies()[familyIndex];
        // A branch is used only when it names a line of the table; a negative one counts as none.
        const std::int32_t line =
            family.branchLineIndex >= 0 && family.branchLineIndex < kNoBranchLine
                ? family.branchLineIndex
                : family.familyLineIndex;
        if (line < 0 || static_cast<std::size_t>(line) >= b_.FemaleLines().size()) {
            return std::string();
        }
        return UpToNul(b_.FemaleLines()[static_cast<std::size_t>(line)], 52);
    }

    // A historical horse's name takes the alphabet form by the farm's region, not by its own
    // pedigree's flag.
    std::string HistoricalName(std::uint32_t historicalIndex, std::uint32_t farmCode,
                               std::size_t size) const {
        // The low 16 bits of the historical record are the pedigree index. A historical index past
        // the list falls back to pedigree 0.
        const std::uint32_t pedigree = historicalIndex < b_.HistoricalHorses().size()
                                           ? b_.HistoricalHorses()[historicalIndex] & 0xFFFF
                                           : 0;
        const PedigreeFields p = Pedigree(pedigree);
        const bool alphabet = !kanaOnly_ && RegionOf(farmCode) != 0x01;
        // Pieces are at most 31 bytes and a first piece of 31 gets no space, so the joined name
        // never exceeds 62 bytes and the size of 64 cuts nothing. The caller's size alone sets the
        // limit below: 17 leaves 16 bytes.
        std::string name = Compose(p.namePiece1, p.namePiece2, alphabet, 64);
        if (name.size() > size - 1) name.resize(size - 1);
        return name;
    }

private:
    const WorldBuilder& b_;
    bool kanaOnly_;
};

// Clears every byte, so a field that a walker does not set is expected to be zero and text fields
// start out empty.
HorseRow BlankRow() {
    HorseRow row;
    std::memset(&row, 0, sizeof row);
    return row;
}

// Each mask keeps the low bits that the row can show, so a larger value in the plain record loses
// its high bits: a speed of 200 becomes 72. The farm code set here is read again by the walkers of
// young horses and racehorses when they choose the form of a name.
void FillAbility(HorseRow& row, const AbilityFields& a) {
    row.speed = static_cast<std::uint8_t>(a.speed & 0x7F);
    row.stamina = static_cast<std::uint8_t>(a.stamina & 0x7F);
    row.health = static_cast<std::uint8_t>(a.health & 3);
    row.produceRating = static_cast<std::uint8_t>(a.produceRating & 15);
    row.power = static_cast<std::uint8_t>(a.power & 3);
    row.flexibility = static_cast<std::uint8_t>(a.flexibility & 3);
    row.burst = static_cast<std::uint8_t>(a.burst & 3);
    row.guts = static_cast<std::uint8_t>(a.guts & 3);
    row.wisdom = static_cast<std::uint8_t>(a.wisdom & 3);
    row.trackAptitude = static_cast<std::uint8_t>(a.trackAptitude & 3);
    row.growthType = static_cast<std::uint8_t>(a.growthType & 7);
    row.coatColor = static_cast<std::uint8_t>(a.coatColor & 15);
    row.mentality = static_cast<std::uint8_t>(a.mentality & 3);
    row.growthPower = static_cast<std::uint8_t>(a.growthPower & 3);
    row.temperament = static_cast<std::uint8_t>(a.temperament & 7);
    row.runningStyle = static_cast<std::uint8_t>(a.runningStyle & 7);
    row.flagSmall = static_cast<std::uint8_t>(a.flagSmall & 1);
    row.farmCode = static_cast<std::uint16_t>(a.farmCode & 0x1FF);
}

// The fields that only young horses and racehorses carry get "not applicable" elsewhere.
void MarkRaceFieldsNotApplicable(HorseRow& row) {
    row.flagRight = row.flagLeft = row.growthDegree = row.longevity = row.stride = kNotApplicable;
    row.legTrouble = row.throatTrouble = row.backTrouble = row.raceSense = kNotApplicable;
    row.growthLimit = row.condition = row.conditionTrend = row.fatigue = kNotApplicable;
    row.trendHidden = kNotApplicable;
}

// Each full ten points raises the grade by one, up to 3, and the remainder is dropped. Grade 0
// with 19 points becomes 1, and grade 1 with 25 points becomes 3.
std::uint8_t RaiseGrade(std::uint32_t points, std::uint8_t grade) {
    if (points < 10 || grade >= 3) return grade;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(grade + points / 10, 3));
}

// Applies each record whose masked index equals the row's table index, so tableIndex must be set
// before the call. Several matching records add up one after another, but their points are not
// pooled: two records of 9 points raise nothing, while one of 18 raises a grade by one. The speed
// sum is kept in 8 bits.
void ApplyGrowthEntries(HorseRow& row, const std::vector<WorldBuilder::GrowthRecord>& list,
                        std::uint32_t indexMask) {
    for (const WorldBuilder::GrowthRecord& record : list) {
        // The mask is applied to the record's index only, since the row holds a plain slot number.
        // With 0x3FFF, a stored index of 0x4005 matches slot 5.
        if ((record.tableIndex & indexMask) != row.tableIndex) continue;
        const GrowthFields& g = record.growth;
        row.speed = static_cast<std::uint8_t>(row.speed + (g.speedGain & 0x7F));
        row.guts = RaiseGrade(g.gutsPoints & 31, row.guts);
        row.burst = RaiseGrade(g.burstPoints & 31, row.burst);
        row.power = RaiseGrade(g.powerPoints & 31, row.power);
        row.flexibility = RaiseGrade(g.flexibilityPoints & 31, row.flexibility);
        row.mentality = RaiseGrade(g.mentalityPoints & 31, row.mentality);
        row.wisdom = RaiseGrade(g.wisdomPoints & 31, row.wisdom);
        row.health = RaiseGrade(g.healthPoints & 31, row.health);
    }
}

// Sire, sire line, dam and female line of a young horse or racehorse, through its parents'
// category records.
void FillParents(const Model& m, HorseRow& row, std::uint32_t sireSlot, std::uint32_t damSlot) {
    // The slot leads to a stallion record and only that record gives the pedigree index. The slot
    // itself must not be used as a pedigree index.
    const std::uint32_t sirePedigree = m.Stallion(sireSlot).pedigreeIndex & 0x7FFF;
    const PedigreeFields sire = m.Pedigree(sirePedigree);
    CopyText(row.sireName, sizeof row.sireName, m.PedigreeName(sirePedigree));
    CopyText(row.sireLineName, sizeof row.sireLineName, m.SireLineName(sire.sireLineIndex & 0xFF));
    const std::uint32_t damPedigree = m.Broodmare(damSlot).pedigreeIndex & 0x7FFF;
    CopyText(row.damName, sizeof row.damName, m.PedigreeName(damPedigree));
    const PedigreeFields dam = m.Pedigree(damPedigree);
    // The female line comes from the dam's pedigree. Without a family the field keeps the zeros of
    // the blank row.
    if (dam.femaleFamilyIndex < kNoFemaleFamily) {
        CopyText(row.femaleLineName, sizeof row.femaleLineName,
                 m.FemaleLineName(dam.femaleFamilyIndex));
    }
}

// Name, sire, dam, sire line and female line of a stallion or broodmare, from its own pedigree.
void FillOwnPedigree(const Model& m, HorseRow& row, std::uint32_t pedigreeIndex) {
    const PedigreeFields own = m.Pedigree(pedigreeIndex);
    CopyText(row.name, sizeof row.name, m.PedigreeName(pedigreeIndex));
    // Here the parents are pedigree indexes held in the horse's own pedigree, so no stallion or
    // broodmare slot is involved, unlike in FillParents.
    CopyText(row.sireName, sizeof row.sireName, m.PedigreeName(own.sirePedigreeIndex & 0x7FFF));
    CopyText(row.damName, sizeof row.damName, m.PedigreeName(own.damPedigreeIndex & 0x7FFF));
    CopyText(row.sireLineName, sizeof row.sireLineName, m.SireLineName(own.sireLineIndex & 0xFF));
    if (own.femaleFamilyIndex < kNoFemaleFamily) {
        CopyText(row.femaleLineName, sizeof row.femaleLineName,
                 m.FemaleLineName(own.femaleFamilyIndex));
    }
    row.factors = static_cast<std::uint8_t>(own.factors);
}

// Stallions and broodmares are assigned to an owner by farm and not by an owner code. Farms 30, 32
// and 33 answer to the player's bit and 31 to the second owner's. Any other farm passes only when
// the owner test is switched off.
bool PassesFarmOwnerTest(std::uint8_t ownerMask, std::uint32_t farmCode) {
    if (ownerMask & kNoOwnerTest) return true;
    if (IsPlayerFarm(farmCode)) return (ownerMask & kPlayerOwnerBit) != 0;
    if (farmCode == 31) return (ownerMask & kSecondOwnerBit) != 0;
    return false;
}

// A farm without a region has no bit to match, so it passes only when the region test is switched
// off.
bool PassesRegionTest(std::uint8_t regionMask, std::uint32_t farmCode) {
    return (regionMask & kNoRegionTest) != 0 || (regionMask & RegionOf(farmCode)) != 0;
}

void YoungHorses(const WorldBuilder& b, const Model& m, const DemoWorld& w, HorseFilter f,
                 std::vector<HorseRow>& rows) {
    for (std::uint32_t i = 0; i < b.YoungHorses().size(); ++i) {
        const YoungHorseFields& y = b.YoungHorses()[i];
        const std::uint32_t abilityIndex = y.abilityIndex & 0x7FFF;
        if (abilityIndex == kEmptyAbility) continue;
        const std::uint32_t owner = y.ownerCode & 0xFFF;
        const std::uint32_t age = y.age & 1;
        // The selected-owner bit replaces the usual filter: the horse must have owner code 45, and
        // its age and region are not tested. If the owner test is switched off as well, any owner
        // passes and age and region are still skipped.
        const bool selling = (f.ownerMask & kSelectedOwnerBit) != 0;
        if (!(f.ownerMask & kNoOwnerTest)) {
            if (selling) {
                if (owner != 45) continue;
            } else if (!((owner == 43 && (f.ownerMask & kPlayerOwnerBit)) ||
                         (owner == 44 && (f.ownerMask & kSecondOwnerBit)))) {
                continue;
            }
        }
        // The stored age is one bit, so the age codes here are 1 and 2, which use bits 0 and 1 of
        // the mask.
        if (!selling && !AgeSelected(f.ageMask, age + 1)) continue;
        const AbilityFields a = m.Ability(abilityIndex);
        if (!selling && !PassesRegionTest(f.regionMask, a.farmCode & 0x1FF)) continue;

        HorseRow row = BlankRow();
        FillParents(m, row, y.sireIndex & 0x7FF, y.damIndex & 0x3FFF);
        // A young horse is listed under its dam's name, so this must follow FillParents. A
        // historical horse has the name replaced further down.
        std::memcpy(row.name, row.damName, sizeof row.name);
        FillAbility(row, a);
        row.sex = static_cast<std::uint8_t>(y.sex & 1);
        row.ageCode = static_cast<std::uint8_t>(age + 1);
        row.flagRight = static_cast<std::uint8_t>(y.flagRight & 1);
        row.flagLeft = static_cast<std::uint8_t>(y.flagLeft & 1);
        row.longevity = static_cast<std::uint8_t>(y.longevity & 0x7F);
        row.legTrouble = static_cast<std::uint8_t>(y.legTrouble & 3);
        row.throatTrouble = static_cast<std::uint8_t>(y.throatTrouble & 3);
        row.backTrouble = static_cast<std::uint8_t>(y.backTrouble & 3);
        row.growthLimit = static_cast<std::uint8_t>(y.growthLimit & 15);
        row.amuletRank = static_cast<std::uint8_t>(y.amuletRank & 7);
        row.ownerCode = static_cast<std::uint16_t>(owner);
        row.priceUnits = static_cast<std::uint16_t>(y.valuation & 0x3FF);
        row.growthDegree = row.stride = row.raceSense = row.condition = kNotApplicable;
        row.conditionTrend = row.fatigue = row.trendHidden = kNotApplicable;
        // The slot number i also counts the slots that were skipped, so addresses and table
        // indexes stay those of the table and not of the result list. Slot 3 lies three record
        // sizes after the start, even if it gives the first row.
        row.horseAddress = w.values[0] + i * kYoungHorseRecordSize;
        row.abilityAddress = w.values[4] + abilityIndex * kAbilityRecordSize;
        row.tableIndex = static_cast<std::uint16_t>(i);
        row.abilityIndex = static_cast<std::uint16_t>(abilityIndex);
        const std::uint32_t historical = y.historicalIndex & 0x7FFF;
        if (historical < kNotHistorical) {
            // This needs the farm code that FillAbility put in the row, because the farm's region
            // decides between kana and alphabet.
            CopyText(row.name, sizeof row.name, m.HistoricalName(historical, row.farmCode, 33));
            row.isHistorical = 1;
        }
        // Growth applies to both owner codes 43 and 44 here, whereas racehorses get it for 43
        // only. It runs after the ability fields and tableIndex are set, since it changes the
        // former and searches by the latter.
        if (f.applyGrowth && (owner == 43 || owner == 44)) {
            ApplyGrowthEntries(row, b.YoungHorseGrowth(), 0xFFFF);
        }
        rows.push_back(row);
    }
}

void Racehorses(const WorldBuilder& b, const Model& m, const DemoWorld& w, HorseFilter f,
                std::vector<HorseRow>& rows) {
    for (std::uint32_t i = 0; i < b.Racehorses().size(); ++i) {
        const RacehorseFields& r = b.Racehorses()[i];
        const std::uint32_t abilityIndex = r.abilityIndex & 0x7FFF;
        if (abilityIndex == kEmptyAbility) continue;
        const std::uint32_t age = r.age & 7;
        const std::uint32_t owner = r.ownerCode & 0xFFF;
        // Stored ages 0 to 7 become age codes 3 to 10. Codes 3, 4 and 5 have their own bits in the
        // mask, and 6 to 10 share bit 5.
        if (!AgeSelected(f.ageMask, age + 3)) continue;
        if (!(f.ownerMask & kNoOwnerTest) && !((owner == 43 && (f.ownerMask & kPlayerOwnerBit)) ||
                                               (owner == 44 && (f.ownerMask & kSecondOwnerBit)))) {
            continue;
        }
        const AbilityFields a = m.Ability(abilityIndex);
        if (!PassesRegionTest(f.regionMask, a.farmCode & 0x1FF)) continue;

        HorseRow row = BlankRow();
        FillAbility(row, a);
        // The player's horses and horses kept in Japan are always named in kana.
        const bool alphabet = !m.kanaOnly() && RegionOf(row.farmCode) != kJapanBit && owner != 43;
        CopyText(row.name, sizeof row.name, m.Compose(r.namePiece1, r.namePiece2, alphabet, 33));
        FillParents(m, row, r.sireIndex & 0x7FF, r.damIndex & 0x3FFF);
        const std::uint8_t sex = static_cast<std::uint8_t>(r.sex & 1);
        // The gelded bit counts only for sex 0, which then becomes 2. A horse of sex 1 stays 1
        // even with the bit set.
        row.sex = (sex == 0 && (r.gelded & 1)) ? 2 : sex;
        row.ageCode = static_cast<std::uint8_t>(age + 3);
        row.flagRight = static_cast<std::uint8_t>(r.flagRight & 1);
        row.flagLeft = static_cast<std::uint8_t>(r.flagLeft & 1);
        row.growthDegree = static_cast<std::uint8_t>(r.growthDegree & 0x7F);
        row.longevity = static_cast<std::uint8_t>(r.longevity & 0x7F);
        row.stride = static_cast<std::uint8_t>(r.stride & 3);
        row.legTrouble = static_cast<std::uint8_t>(r.legTrouble & 3);
        row.throatTrouble = static_cast<std::uint8_t>(r.throatTrouble & 3);
        row.backTrouble = static_cast<std::uint8_t>(r.backTrouble & 3);
        row.raceSense = static_cast<std::uint8_t>(r.raceSense & 0x7F);
        row.growthLimit = static_cast<std::uint8_t>(r.growthLimit & 15);
        row.condition = static_cast<std::uint8_t>(r.condition & 0x3F);
        row.conditionTrend = static_cast<std::uint8_t>(r.conditionTrend & 3);
        row.fatigue = static_cast<std::uint8_t>(r.fatigue & 0x7F);
        row.trendHidden = static_cast<std::uint8_t>(r.trendHidden & 31);
        row.ownerCode = static_cast<std::uint16_t>(owner);
        // Only the mark is set: unlike a young horse, a historical racehorse keeps the name made
        // from its own two pieces.
        row.isHistorical = (r.historicalIndex & 0x7FFF) < kNotHistorical ? 1 : 0;
        row.amuletRank = kNotApplicable;
        row.priceUnits = 0;
        row.horseAddress = w.values[1] + i * kRacehorseRecordSize;
        row.abilityAddress = w.values[4] + abilityIndex * kAbilityRecordSize;
        row.tableIndex = static_cast<std::uint16_t>(i);
        row.abilityIndex = static_cast<std::uint16_t>(abilityIndex);
        // Racehorse growth records are matched on the low 14 bits of their index, where those of
        // young horses use 16.
        if (f.applyGrowth && owner == 43) ApplyGrowthEntries(row, b.RacehorseGrowth(), 0x3FFF);
        rows.push_back(row);
    }
}

void Stallions(const WorldBuilder& b, const Model& m, const DemoWorld& w, HorseFilter f,
               std::vector<HorseRow>& rows) {
    for (std::uint32_t i = 0; i < b.Stallions().size(); ++i) {
        const StallionFields& s = b.Stallions()[i];
        const std::uint32_t abilityIndex = s.abilityIndex & 0x7FFF;
        // A slot is skipped if it is marked inactive or has no ability record. The age mask of the
        // filter is not looked at for stallions, nor for broodmares below.
        if ((s.inactive & 1) || abilityIndex == kEmptyAbility) continue;
        const AbilityFields a = m.Ability(abilityIndex);
        const std::uint32_t farm = a.farmCode & 0x1FF;
        if (!PassesRegionTest(f.regionMask, farm) || !PassesFarmOwnerTest(f.ownerMask, farm)) {
            continue;
        }
        HorseRow row = BlankRow();
        FillOwnPedigree(m, row, s.pedigreeIndex & 0x7FFF);
        FillAbility(row, a);
        MarkRaceFieldsNotApplicable(row);
        row.sex = 0;
        // The six bits of age are counted from 3, so a stored 0 gives age code 3 and the largest
        // value, 63, gives 66.
        row.ageCode = static_cast<std::uint8_t>((s.age & 0x3F) + 3);
        row.isHistorical = (s.historicalIndex & 0x7FFF) < kNotHistorical ? 1 : 0;
        row.priceUnits = static_cast<std::uint16_t>(s.studFee & 0x7F);
        // This table has no owner code, so the row carries a fixed value; broodmares use 65535
        // instead.
        row.ownerCode = 255;
        row.amuletRank = kNotApplicable;
        row.horseAddress = w.values[2] + i * kStallionRecordSize;
        row.abilityAddress = w.values[4] + abilityIndex * kAbilityRecordSize;
        row.tableIndex = static_cast<std::uint16_t>(i);
        row.abilityIndex = static_cast<std::uint16_t>(abilityIndex);
        rows.push_back(row);
    }
}

void Broodmares(const WorldBuilder& b, const Model& m, const DemoWorld& w, HorseFilter f,
                std::vector<HorseRow>& rows) {
    for (std::uint32_t i = 0; i < b.Broodmares().size(); ++i) {
        const BroodmareFields& d = b.Broodmares()[i];
        const std::uint32_t abilityIndex = d.abilityIndex & 0x7FFF;
        if ((d.inactive & 1) || abilityIndex == kEmptyAbility) continue;
        const AbilityFields a = m.Ability(abilityIndex);
        const std::uint32_t farm = a.farmCode & 0x1FF;
        if (!PassesRegionTest(f.regionMask, farm) || !PassesFarmOwnerTest(f.ownerMask, farm)) {
            continue;
        }
        HorseRow row = BlankRow();
        FillOwnPedigree(m, row, d.pedigreeIndex & 0x7FFF);
        FillAbility(row, a);
        MarkRaceFieldsNotApplicable(row);
        row.sex = 1;
        row.ageCode = static_cast<std::uint8_t>((d.age & 31) + 3);
        row.isHistorical = (d.historicalIndex & 0x7FFF) < kNotHistorical ? 1 : 0;
        // The historical mating name depends only on its own index, not on the conception state
        // tested below. It takes the region of the mare's farm and is cut to 16 bytes.
        const std::uint32_t matingHistorical = d.matingHistoricalIndex & 0x7FFF;
        if (matingHistorical < kNotHistorical) {
            CopyText(row.matingHistoricalName, sizeof row.matingHistoricalName,
                     m.HistoricalName(matingHistorical, farm, 17));
        }
        const std::uint32_t state = d.conceptionState & 3;
        // An empty mare has no mating; a mare not in foal keeps it only on the player's farms.
        const bool showsMating = state != 0 && !(state == 2 && !(farm >= 30 && farm <= 33));
        if (showsMating) {
            const std::uint32_t pedigree = m.Stallion(d.matedStallionIndex & 0x7FF).pedigreeIndex;
            CopyText(row.matedStallionName, sizeof row.matedStallionName,
                     m.PedigreeName(pedigree & 0x7FFF));
        }
        row.conceptionState = static_cast<std::uint8_t>(state);
        row.amuletRank = static_cast<std::uint8_t>(d.amuletRank & 7);
        row.priceUnits = static_cast<std::uint16_t>(d.valuation & 0x3FF);
        row.ownerCode = 65535;
        row.horseAddress = w.values[3] + i * kBroodmareRecordSize;
        row.abilityAddress = w.values[4] + abilityIndex * kAbilityRecordSize;
        row.tableIndex = static_cast<std::uint16_t>(i);
        row.abilityIndex = static_cast<std::uint16_t>(abilityIndex);
        rows.push_back(row);
    }
}

}  // namespace

std::vector<HorseRow> ExpectedRows(const WorldBuilder& builder, const DemoWorld& world,
                                   HorseCategory category, HorseFilter filter) {
    // The kana switch is fixed for the whole call, so all names in the result follow the same
    // rule. A category outside the four cases gives an empty list.
    const Model model(builder, filter.kanaForeignNames != 0);
    std::vector<HorseRow> rows;
    switch (category) {
        case YoungHorseCategory:
            YoungHorses(builder, model, world, filter, rows);
            break;
        case RacehorseCategory:
            Racehorses(builder, model, world, filter, rows);
            break;
        case StallionCategory:
            Stallions(builder, model, world, filter, rows);
            break;
        case BroodmareCategory:
            Broodmares(builder, model, world, filter, rows);
            break;
    }
    return rows;
}

namespace {

// The kind decides what counts as a difference. Text ignores bytes behind the terminator,
// ZeroFilledText compares them too, and Number is read as an unsigned value.
enum class FieldKind { Text, ZeroFilledText, Number };

struct RowField {
    const char* name;
    std::size_t offset;
    std::size_t width;
    FieldKind kind;
    std::uint8_t categories;  // the categories that define the field
};

// These masks are tested against the category value itself, so the categories must be separate
// bits within the low four.
constexpr std::uint8_t kAll = 0x0F;
constexpr std::uint8_t kMares = BroodmareCategory;
constexpr std::uint8_t kStudBook = StallionCategory | BroodmareCategory;

// Takes the label, offset and width from the member's name, so a renamed member cannot leave an
// old offset behind. The label appears in the report as it is spelled here.
#define ZELKOR_ROW_FIELD(field, kind, categories)                                    \
    RowField {                                                                       \
#field, offsetof(HorseRow, field), sizeof(HorseRow::field), kind, categories \
    }

// The order here is the order of lines in a report. A new row member is not compared until it is
// added here. The walkers do not set listIndex, so its expected value is 0.
const RowField kRowFields[] = {
    ZELKOR_ROW_FIELD(name, FieldKind::Text, kAll),
    ZELKOR_ROW_FIELD(sireLineName, FieldKind::Text, kAll),
    ZELKOR_ROW_FIELD(sireName, FieldKind::Text, kAll),
    ZELKOR_ROW_FIELD(damName, FieldKind::Text, kAll),
    ZELKOR_ROW_FIELD(femaleLineName, FieldKind::ZeroFilledText, kAll),
    ZELKOR_ROW_FIELD(matedStallionName, FieldKind::ZeroFilledText, kMares),
    ZELKOR_ROW_FIELD(matingHistoricalName, FieldKind::ZeroFilledText, kMares),
    ZELKOR_ROW_FIELD(sex, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(ageCode, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(speed, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(stamina, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(temperament, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(power, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(flexibility, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(burst, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(guts, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(wisdom, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(trackAptitude, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(mentality, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(growthType, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(health, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(flagSmall, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(flagRight, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(flagLeft, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(growthDegree, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(longevity, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(stride, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(legTrouble, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(throatTrouble, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(backTrouble, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(growthPower, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(raceSense, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(coatColor, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(factors, FieldKind::Number, kStudBook),
    ZELKOR_ROW_FIELD(conceptionState, FieldKind::Number, kMares),
    ZELKOR_ROW_FIELD(growthLimit, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(produceRating, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(isHistorical, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(condition, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(conditionTrend, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(fatigue, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(trendHidden, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(amuletRank, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(runningStyle, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(farmCode, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(listIndex, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(horseAddress, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(abilityAddress, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(ownerCode, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(priceUnits, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(tableIndex, FieldKind::Number, kAll),
    ZELKOR_ROW_FIELD(abilityIndex, FieldKind::Number, kAll),
};

#undef ZELKOR_ROW_FIELD

// Builds the value byte by byte, so one function serves all widths up to 4 bytes: the bytes 34 12
// in hex give 0x1234. A wider field would shift past the 32 bits of the result.
std::uint32_t NumberAt(const HorseRow& row, const RowField& f) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&row) + f.offset;
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < f.width; ++k) value |= std::uint32_t{p[k]} << (8 * k);
    return value;  // little-endian on every machine this runs on
}

// The text of a field for comparing: up to the terminator, or every byte of a zero-filled one.
std::string TextAt(const HorseRow& row, const RowField& f) {
    const char* p = reinterpret_cast<const char*>(&row) + f.offset;
    if (f.kind == FieldKind::ZeroFilledText) {
        // Dropping trailing zeros hides no difference, since both rows have the same width and any
        // nonzero byte behind the terminator is kept. A, B, 0, C therefore differs from A, B, 0,
        // 0, though as plain Text they would be equal.
        std::size_t used = f.width;  // up to the last nonzero byte, for a short report
        while (used > 0 && p[used - 1] == 0) --used;
        return std::string(p, used);
    }
    // If there is no terminator, find returns the end of the field, so the read stays within its
    // width.
    return std::string(p, std::find(p, p + f.width, '\0'));
}

// Names are in the game's character code, so they are reported as hex pairs separated by spaces;
// an empty text gives just the two quotes.
std::string Hex(const std::string& bytes) {
    std::string out = "\"";
    char cell[4];
    for (char c : bytes) {
        // The cast to an unsigned byte comes first so that 0x9F prints as 9F. A signed char would
        // be extended to FFFFFF9F and cut off by the four-byte cell.
        std::snprintf(cell, sizeof cell, "%02X",
                      static_cast<unsigned>(static_cast<std::uint8_t>(c)));
        if (out.size() > 1) out += ' ';
        out += cell;
    }
    return out + "\"";
}

}  // namespace

std::string DescribeRowDifference(const HorseRow& expected, const HorseRow& actual,
                                  HorseCategory category) {
    std::string report;
    char line[160];
    for (const RowField& f : kRowFields) {
        // Fields the category leaves undefined are skipped, so whatever a reader has in
        // conceptionState of a stallion, for example, is not reported.
        if ((f.categories & category) == 0) continue;
        if (f.kind == FieldKind::Number) {
            const std::uint32_t e = NumberAt(expected, f);
            const std::uint32_t a = NumberAt(actual, f);
            if (e == a) continue;
            std::snprintf(line, sizeof line, "%s: expected %u, actual %u\n", f.name,
                          static_cast<unsigned>(e), static_cast<unsigned>(a));
            report += line;
        } else {
            const std::string e = TextAt(expected, f);
            const std::string a = TextAt(actual, f);
            if (e == a) continue;
            // Built as a string and not in the fixed line buffer, because two texts of 32 bytes
            // take 95 hex characters each and would not fit in 160.
            report += std::string(f.name) + ": expected " + Hex(e) + ", actual " + Hex(a) + "\n";
        }
    }
    return report;
}

}  // namespace demo
