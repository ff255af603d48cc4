// The data check's rules on what the indices of one table lead to in another: the records they
// lead to can be read, a horse's sire and dam are horses of their tables, its ability and
// pedigree records are not blank, its name pieces and lines have texts, its family names a line,
// and growth records belong to horses.
#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "base/byte_reader.h"
#include "horses/data_check/evidence.h"
#include "horses/data_check/relations.h"

namespace data_check {

using namespace game_value;

namespace {

// Whether a field holds a text: its first byte is not the terminator.
bool HasText(std::span<const std::uint8_t> field) {
    return !field.empty() && field[0] != 0;
}

// Whether record `index` of table `t`, that an index of `from` leads to, is there to judge.
// An index past the table's records leads to no record of it, and no rule applies. A record of
// the table behind the ones mapped cannot be read, as a refresh that follows the index could
// not read it: that counts against the pointer.
bool Mapped(const TableImage& t, int from, int to, std::uint32_t index, Evidence& e) {
    if (!t.readable || index >= t.records) return false;
    if (index < t.mapped) return true;
    e.Pointer(from, to).Count(DataProblem::UnreadableRecordPointedAt);
    return false;
}

// Counts one pointer rule when the table pointed into can be read.
void Count(const TableImage& t, int from, int to, DataProblem problem, bool kept, Evidence& e) {
    if (t.readable) e.Pointer(from, to).Count(kept ? DataProblem::None : problem);
}

// The ability record that a horse leads to is not blank.
void AbilityAt(const TableImage& abilities, int from, std::uint32_t index, Evidence& e) {
    if (Mapped(abilities, from, kAbilities, index, e)) {
        Count(abilities, from, kAbilities, DataProblem::BlankRecordPointedAt,
              LedRecordHolds(kAbilities, abilities.Record(index)), e);
    }
}

// A free name piece that a name leads to has a text.
void FreePiece(const TableImage& pieces, int from, std::uint32_t at, Evidence& e) {
    if (Mapped(pieces, from, kFreeNamePieces, at, e)) {
        Count(pieces, from, kFreeNamePieces, DataProblem::EmptyTextPointedAt,
              LedRecordHolds(kFreeNamePieces, pieces.Record(at)), e);
    }
}

// The sire line that a pedigree names has a name.
void SireLineAt(const TableImage& lines, std::uint32_t index, Evidence& e) {
    if (Mapped(lines, kPedigrees, kSireLines, index, e)) {
        Count(lines, kPedigrees, kSireLines, DataProblem::EmptyTextPointedAt,
              HasText(lines.Field(index, kSireLineNameOffset, kSireLineNameLength)), e);
    }
}

// The female line that a family names has a name.
void FemaleLineAt(const TableImage& lines, std::uint32_t index, Evidence& e) {
    if (Mapped(lines, kFemaleFamilies, kFemaleLines, index, e)) {
        Count(lines, kFemaleFamilies, kFemaleLines, DataProblem::EmptyTextPointedAt,
              HasText(lines.Field(index, kFemaleLineNameOffset, kFemaleLineNameLength)), e);
    }
}

// A historical index of a horse: the entry is read and names a pedigree (an entry of zeros
// names none, as a record of zeros does in the other tables). True when it is to be followed.
bool HistoricalEntry(const TableImage& historical, int from, std::uint32_t index, Evidence& e) {
    if (!Mapped(historical, from, kHistoricalHorses, index, e)) return false;
    const bool named = LedRecordHolds(kHistoricalHorses, historical.Record(index));
    e.Pointer(from, kHistoricalHorses)
        .Count(named ? DataProblem::None : DataProblem::BlankRecordPointedAt);
    return named;
}

// Whether name piece `piece` of a name finds a text where it leads (both forms of a dictionary
// entry for an alphabet name); true where it leads to no table that is read, as nothing is
// judged there. A piece that leads to no table at all is an empty piece, and has no rule.
bool PieceHasText(const GameImage& g, std::uint32_t piece, bool alphabet) {
    if (!g.valueRead[kNamePieceCount]) return true;
    const NamePieceSource source = SourceOfNamePiece(piece, g.dictionaryCount);
    if (source == NamePieceSource::Dictionary && g.countSensible) {
        const TableImage& dictionary = g.tables[kNamePieces];
        if (!dictionary.readable || piece >= dictionary.mapped) return true;
        const bool kana =
            HasText(dictionary.Field(piece, kNamePieceKanaOffset, kNamePieceFormLength));
        const bool latin =
            HasText(dictionary.Field(piece, kNamePieceAlphabetOffset, kNamePieceFormLength));
        return kana && (latin || !alphabet);
    }
    if (source == NamePieceSource::Free) {
        const TableImage& free = g.tables[kFreeNamePieces];
        const std::uint32_t at = piece - kFirstFreeNamePiece;
        if (!free.readable || at >= free.mapped) return true;
        return LedRecordHolds(kFreeNamePieces, free.Record(at));
    }
    return true;
}

class PointerRules {
public:
    PointerRules(const GameImage& game, const bool (&implausible)[kKeySlots], Evidence& evidence,
                 int deferred = 0, std::vector<PointerLeads::Lead>* leads = nullptr)
        : g_(game), implausible_(implausible), e_(evidence), deferred_(deferred), leads_(leads) {}

    // Only the rules that involve the horse table `key` are walked: the tables whose indices
    // lead into it, and its own.
    void FocusOn(int key) { focus_ = key; }

    void Run() {
        if (Walks(kYoungHorses)) YoungHorses();
        if (Walks(kRacehorses)) Racehorses();
        if (Walks(kStallions)) Stallions();
        if (Walks(kBroodmares)) Broodmares();
        if (Walks(kHistoricalHorses)) HistoricalHorses();
        if (Walks(kPedigrees)) Pedigrees();
        for (int key : {kRacehorseGrowth, kYoungHorseGrowth}) {
            if (Walks(key)) Growth(g_.tables[key], key);
        }
    }

private:
    // A table whose own records passed: its indices are worth following.
    bool Trusted(int key) const { return g_.Readable(key) && !implausible_[key]; }
    bool Walks(int key) const {
        return Trusted(key) && (focus_ == 0 || (TablesFollowedFor(focus_) & (1u << key)) != 0);
    }
    // Whether a rule from table `from` into `to` is judged.
    bool Keeps(int from, int to) const { return focus_ == 0 || from == focus_ || to == focus_; }

    void Count(int from, int to, DataProblem problem, bool kept) {
        data_check::Count(g_.tables[to], from, to, problem, kept, e_);
    }
    bool Mapped(int from, int to, std::uint32_t index) {
        return data_check::Mapped(g_.tables[to], from, to, index, e_);
    }

    // Whether slot `index` of a category table holds a horse (retired ones included): a slot
    // that is neither empty nor blank.
    template <class Record, std::uint32_t Size>
    bool HoldsHorse(int key, std::uint32_t index,
                    Record (*decode)(const std::uint8_t (&)[Size])) const {
        const TableImage& t = g_.tables[key];
        return t.Holds(index) && !t.IsBlank(index) &&
               t.Decode(index, decode).abilityIndex != kEmptyAbilityIndex;
    }

    void Ability(int from, std::uint32_t index) {
        if (!Keeps(from, kAbilities)) return;
        if (deferred_ == kAbilities) {
            leads_->push_back({from, index});
        } else {
            AbilityAt(g_.tables[kAbilities], from, index, e_);
        }
    }

    // A pedigree that is a horse's: not blank, and naming a piece.
    bool IsPedigree(std::uint32_t index) const {
        const TableImage& t = g_.tables[kPedigrees];
        return t.Holds(index) && LedRecordHolds(kPedigrees, t.Record(index));
    }

    // The own pedigree of a stallion or broodmare; good ones are followed further.
    void OwnPedigree(int from, std::uint32_t index) {
        if (!Keeps(from, kPedigrees)) return;
        if (deferred_ == kPedigrees) {
            if (index < 0x10000) leads_->push_back({from, index});
            return;
        }
        if (!Mapped(from, kPedigrees, index)) return;
        const bool good = IsPedigree(index);
        Count(from, kPedigrees, DataProblem::BlankRecordPointedAt, good);
        if (good) pedigrees_.push_back(index);
    }

    // A historical index of a horse, followed when its entry names one.
    void Historical(int from, std::uint32_t index) {
        if (index >= kHistoricalCapacity || !Keeps(from, kHistoricalHorses)) return;
        if (deferred_ == kHistoricalHorses) {
            leads_->push_back({from, index});
        } else if (HistoricalEntry(g_.tables[kHistoricalHorses], from, index, e_)) {
            historical_.push_back(index);
        }
    }

    void Sire(int from, std::uint32_t index) {
        if (index < kStallionCapacity && Keeps(from, kStallions)) {
            Count(from, kStallions, DataProblem::EmptySlotPointedAt,
                  HoldsHorse(kStallions, index, DecodeStallionRecord));
        }
    }

    void Dam(int from, std::uint32_t index) {
        if (index < kBroodmareCapacity && Keeps(from, kBroodmares)) {
            Count(from, kBroodmares, DataProblem::EmptySlotPointedAt,
                  HoldsHorse(kBroodmares, index, DecodeBroodmareRecord));
        }
    }

    // The two pieces of a name: each one that leads to a dictionary entry or a free piece finds
    // a text there (both forms of an entry for an alphabet name), and a first piece numbered in
    // the dictionary's numbers lies below its count.
    void NamePieces(int from, std::uint32_t piece1, std::uint32_t piece2, bool alphabet) {
        if (!Keeps(from, kNamePieces)) return;
        // Judging counts: the first pieces in the dictionary's numbers are kept.
        if (deferred_ == kNamePieceCount) {
            if (piece1 < kFirstFreeNamePiece) leads_->push_back({from, piece1});
            return;
        }
        if (!g_.valueRead[kNamePieceCount]) return;
        const std::uint32_t count = g_.dictionaryCount;
        if (g_.countSensible && piece1 < kFirstFreeNamePiece) {
            e_.Pointer(from, kNamePieceCount)
                .Count(piece1 < count ? DataProblem::None : DataProblem::PieceBeyondCount);
        }
        for (std::uint32_t piece : {piece1, piece2}) {
            const NamePieceSource source = SourceOfNamePiece(piece, count);
            if (source == NamePieceSource::Dictionary && g_.countSensible) {
                if (!Mapped(from, kNamePieces, piece)) continue;
                const TableImage& dictionary = g_.tables[kNamePieces];
                const bool kana =
                    HasText(dictionary.Field(piece, kNamePieceKanaOffset, kNamePieceFormLength));
                const bool latin = HasText(
                    dictionary.Field(piece, kNamePieceAlphabetOffset, kNamePieceFormLength));
                Count(from, kNamePieces, DataProblem::EmptyTextPointedAt,
                      kana && (latin || !alphabet));
            } else if (source == NamePieceSource::Free) {
                const std::uint32_t at = piece - kFirstFreeNamePiece;
                if (deferred_ == kFreeNamePieces) {
                    leads_->push_back({from, at});
                } else {
                    FreePiece(g_.tables[kFreeNamePieces], from, at, e_);
                }
            }
        }
    }

    template <class Record, std::uint32_t Size>
    void EachHorse(int key, Record (*decode)(const std::uint8_t (&)[Size]),
                   void (PointerRules::*follow)(const Record&)) {
        const TableImage& t = g_.tables[key];
        for (std::uint32_t i = 0; i < t.mapped; ++i) {
            if (t.IsBlank(i)) continue;
            const Record r = t.Decode(i, decode);
            if (r.abilityIndex != kEmptyAbilityIndex) (this->*follow)(r);
        }
    }

    void YoungHorses() {
        EachHorse(kYoungHorses, DecodeYoungHorseRecord, &PointerRules::YoungHorse);
    }
    void YoungHorse(const YoungHorseRecord& r) {
        Sire(kYoungHorses, r.sireIndex);
        Dam(kYoungHorses, r.damIndex);
        Ability(kYoungHorses, r.abilityIndex);
        Historical(kYoungHorses, r.historicalIndex);
    }

    void Racehorses() { EachHorse(kRacehorses, DecodeRacehorseRecord, &PointerRules::Racehorse); }
    void Racehorse(const RacehorseRecord& r) {
        Sire(kRacehorses, r.sireIndex);
        Dam(kRacehorses, r.damIndex);
        Ability(kRacehorses, r.abilityIndex);
        NamePieces(kRacehorses, r.namePiece1, r.namePiece2, false);
        Historical(kRacehorses, r.historicalIndex);
    }

    void Stallions() { EachHorse(kStallions, DecodeStallionRecord, &PointerRules::Stallion); }
    void Stallion(const StallionRecord& r) {
        if (r.inactive != 0) return;
        Ability(kStallions, r.abilityIndex);
        OwnPedigree(kStallions, r.pedigreeIndex);
        Historical(kStallions, r.historicalIndex);
    }

    void Broodmares() { EachHorse(kBroodmares, DecodeBroodmareRecord, &PointerRules::Broodmare); }
    void Broodmare(const BroodmareRecord& r) {
        if (r.inactive != 0) return;
        Ability(kBroodmares, r.abilityIndex);
        OwnPedigree(kBroodmares, r.pedigreeIndex);
        // An empty mare may keep the index of her last stallion, or none.
        if (r.conceptionState != 0) Sire(kBroodmares, r.matedStallionIndex);
        Historical(kBroodmares, r.historicalIndex);
        Historical(kBroodmares, r.matingHistoricalIndex);
    }

    // The historical horses of the horses followed: each entry names a pedigree.
    void HistoricalHorses() {
        for (std::uint32_t index : historical_) {
            HistoricalPedigree(g_.tables[kHistoricalHorses], index);
        }
    }
    void HistoricalPedigree(const TableImage& historical, std::uint32_t index) {
        ByteReader entry(historical.Record(index));
        const std::uint32_t pedigree = entry.U16(0);
        if (!entry.Failed() && Mapped(kHistoricalHorses, kPedigrees, pedigree)) {
            Count(kHistoricalHorses, kPedigrees, DataProblem::BlankRecordPointedAt,
                  IsPedigree(pedigree));
        }
    }

    // The pedigrees of the stallions and broodmares: their parents' pedigrees, their sire line,
    // name pieces and female family.
    void Pedigrees() {
        const TableImage& t = g_.tables[kPedigrees];
        for (std::uint32_t index : pedigrees_) {
            const PedigreeRecord p = t.Decode(index, DecodePedigreeRecord);
            for (std::uint32_t parent : {p.sirePedigreeIndex, p.damPedigreeIndex}) {
                if (Mapped(kPedigrees, kPedigrees, parent)) {
                    Count(kPedigrees, kPedigrees, DataProblem::BlankRecordPointedAt,
                          IsPedigree(parent));
                }
            }
            if (deferred_ == kSireLines) {
                leads_->push_back({kPedigrees, p.sireLineIndex});
            } else {
                SireLineAt(g_.tables[kSireLines], p.sireLineIndex, e_);
            }
            NamePieces(kPedigrees, p.namePiece1, p.namePiece2, p.alphabetName != 0);
            if (p.femaleFamilyIndex < kNoFemaleFamily) FemaleFamily(p.femaleFamilyIndex);
        }
    }

    void FemaleFamily(std::uint32_t index) {
        const TableImage& families = g_.tables[kFemaleFamilies];
        if (deferred_ == kFemaleFamilies) return leads_->push_back({kPedigrees, index});
        if (!Mapped(kPedigrees, kFemaleFamilies, index)) return;
        const std::int32_t line =
            FemaleLineOfFamily(families.Decode(index, DecodeFemaleFamilyRecord));
        // A family that a pedigree names is not blank: memory of zeros would name line 0.
        if (families.IsBlank(index)) {
            Count(kPedigrees, kFemaleFamilies, DataProblem::BlankRecordPointedAt, false);
            return;
        }
        Count(kPedigrees, kFemaleFamilies, DataProblem::FamilyWithoutLine, line != kNoFemaleLine);
        if (line == kNoFemaleLine || !Trusted(kFemaleFamilies)) return;
        const auto at = static_cast<std::uint32_t>(line);
        if (deferred_ == kFemaleLines) return leads_->push_back({kFemaleFamilies, at});
        FemaleLineAt(g_.tables[kFemaleLines], at, e_);
    }

    // A growth record that names a slot of its category table names a horse there; one that
    // names a slot past the table belongs to none.
    void Growth(const TableImage& t, int key) {
        const int category = GrownTable(key);
        const TableImage& horses = g_.tables[category];
        for (std::uint32_t i = 0; i < t.mapped; ++i) {
            if (t.IsBlank(i)) continue;
            const std::uint32_t slot = key == kYoungHorseGrowth
                                           ? t.Decode(i, DecodeYoungHorseGrowthRecord).tableIndex
                                           : t.Decode(i, DecodeRacehorseGrowthRecord).tableIndex;
            if (!horses.Holds(slot)) continue;
            const bool horse = category == kYoungHorses
                                   ? HoldsHorse(kYoungHorses, slot, DecodeYoungHorseRecord)
                                   : HoldsHorse(kRacehorses, slot, DecodeRacehorseRecord);
            Count(key, category, DataProblem::EmptySlotPointedAt, horse);
        }
    }

public:
    // The rules on what the leads recorded for the deferred table find in `table`.
    void ApplyLeads(int key, const TableImage& table,
                    const std::vector<PointerLeads::Lead>& leads) {
        // Nothing leads into a growth table: its own indices are followed.
        if (IsGrowthTable(key)) {
            if (table.readable && !implausible_[key]) Growth(table, key);
            return;
        }
        for (const PointerLeads::Lead& lead : leads) {
            if (key == kAbilities) {
                AbilityAt(table, lead.from, lead.index, e_);
            } else if (key == kFreeNamePieces) {
                FreePiece(table, lead.from, lead.index, e_);
            } else if (key == kSireLines) {
                SireLineAt(table, lead.index, e_);
            } else if (key == kFemaleLines) {
                FemaleLineAt(table, lead.index, e_);
            } else if (HistoricalEntry(table, lead.from, lead.index, e_) && table.readable &&
                       !implausible_[kHistoricalHorses]) {
                HistoricalPedigree(table, lead.index);
            }
        }
    }

private:
    const GameImage& g_;
    const bool (&implausible_)[kKeySlots];
    Evidence& e_;
    // The table whose records are not looked at: the indices into it are kept in leads_.
    int deferred_;
    int focus_ = 0;
    std::vector<PointerLeads::Lead>* leads_;
    std::vector<std::uint32_t> pedigrees_;   // of the stallions and broodmares followed
    std::vector<std::uint32_t> historical_;  // historical indices of the horses followed
};

}  // namespace

bool LedRecordHolds(int key, std::span<const std::uint8_t> record) {
    const bool blank =
        std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; });
    switch (key) {
        case kFreeNamePieces:
            return HasText(record.first(std::min<std::size_t>(record.size(), kFreeNamePieceSize)));
        case kPedigrees: {
            if (blank || record.size() < kPedigreeRecordSize) return false;
            const PedigreeRecord p = DecodePedigreeRecord(
                *reinterpret_cast<const std::uint8_t(*)[kPedigreeRecordSize]>(record.data()));
            return NamesAPiece(p.namePiece1, p.namePiece2);
        }
        default:
            return !record.empty() && !blank;
    }
}

bool LedPedigreeHolds(const GameImage& names, std::span<const std::uint8_t> record) {
    if (!LedRecordHolds(kPedigrees, record)) return false;
    const PedigreeRecord p = DecodePedigreeRecord(
        *reinterpret_cast<const std::uint8_t(*)[kPedigreeRecordSize]>(record.data()));
    // A first piece in the dictionary's numbers lies below its count.
    const bool firstBelowCount = !names.valueRead[kNamePieceCount] || !names.countSensible ||
                                 p.namePiece1 >= kFirstFreeNamePiece ||
                                 p.namePiece1 < names.dictionaryCount;
    return firstBelowCount && PieceHasText(names, p.namePiece1, p.alphabetName != 0) &&
           PieceHasText(names, p.namePiece2, p.alphabetName != 0);
}

bool HistoricalPedigreeHolds(const GameImage& game, std::span<const std::uint8_t> entry) {
    const TableImage& pedigrees = game.tables[kPedigrees];
    ByteReader reader(entry);
    const std::uint32_t index = reader.U16(0);
    if (reader.Failed() || !pedigrees.readable || index >= pedigrees.mapped) return true;
    return LedPedigreeHolds(game, pedigrees.Record(index));
}

void CollectPointerEvidence(const GameImage& game, const bool (&implausible)[kKeySlots],
                            Evidence& evidence) {
    PointerRules(game, implausible, evidence).Run();
}

void CollectPointerEvidenceOn(const GameImage& game, const bool (&implausible)[kKeySlots], int key,
                              Evidence& evidence) {
    PointerRules rules(game, implausible, evidence);
    if (IsCategory(key)) rules.FocusOn(key);
    rules.Run();
}

bool PointerLeads::Defers(int key) {
    return key == kAbilities || key == kFreeNamePieces || key == kHistoricalHorses ||
           key == kSireLines || key == kFemaleLines || IsGrowthTable(key);
}

PointerLeads::PointerLeads(const GameImage& game, const bool (&implausible)[kKeySlots], int key)
    : game_(game), key_(key) {
    std::copy(std::begin(implausible), std::end(implausible), implausible_);
    if (IsGrowthTable(key)) return;
    Evidence ignored;
    PointerRules(game, implausible, ignored, key, &leads_).Run();
}

void PointerLeads::Apply(const TableImage& table, Evidence& evidence) const {
    PointerRules(game_, implausible_, evidence).ApplyLeads(key_, table, leads_);
}

}  // namespace data_check
