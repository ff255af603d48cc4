// The data check's rules on each table's own records, as far as they are mapped: slots that hold
// a horse or the empty mark, index fields inside the tables they point into, names that decode,
// families that name a line, and a dictionary count that leaves the free piece numbers free.
#include <algorithm>
#include <bitset>
#include <span>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "horses/data_check/evidence.h"
#include "horses/data_check/relations.h"

namespace data_check {

using namespace game_value;

namespace {

// The text of a field: up to its terminator, all of it when it has none.
std::string_view FieldText(std::span<const std::uint8_t> field) {
    std::size_t n = 0;
    while (n < field.size() && field[n] != 0) ++n;
    return {reinterpret_cast<const char*>(field.data()), n};
}

bool IsGameName(std::string_view text) {
    for (char c : text) {
        if (!game_name_code::IsCharacter(static_cast<std::uint8_t>(c))) return false;
    }
    return true;
}

// A sire line is named after the stallion it comes from, and a horse's name has two characters
// or more. (A one-byte "name" is what an array of small numbers shows at the name's place.)
bool IsSireLineName(std::string_view text) {
    return text.size() >= 2 && IsGameName(text);
}

// Counts the slots of a category table: `judge(index, broken)` applies the table's own rules to
// a slot that is not blank, sets the rule the slot broke, and returns false for an empty slot.
template <class Judge>
void JudgeSlots(const TableImage& t, int key, Evidence& evidence, Judge&& judge) {
    if (!t.readable) return;
    Tally& slots = evidence.Own(key);
    for (std::uint32_t i = 0; i < t.mapped; ++i) {
        DataProblem broken = DataProblem::None;
        if (t.IsBlank(i)) {
            if (MarksEmptySlots(key)) slots.Count(DataProblem::NeitherHorseNorEmpty);
        } else if (judge(i, broken)) {
            slots.Count(broken);
        }
    }
}

constexpr DataProblem Unless(bool kept, DataProblem problem) {
    return kept ? DataProblem::None : problem;
}

// The game names only the slots it keeps: a sire or dam index at or past a table's capacity is
// a broken record here, although the index's bits reach further (2048 stallions, 16384 mares)
// and the readers follow such an index that far, so that a wrong file cannot make them fail.

// Every horse has an ability record of its own: the ability indices that more than one horse of
// the table holds. (Memory that is no such table, read as one, repeats the same few small numbers
// where the indices would be.) The indices are fields of 15 bits at most, so a set of bits holds
// them; many candidate tables are judged, and this is cheaper than sorting each one's indices.
class SharedAbilities {
public:
    SharedAbilities(const TableImage& t, int key) {
        for (std::uint32_t i = 0; t.readable && i < t.mapped; ++i) {
            if (t.IsBlank(i)) continue;
            const std::uint32_t ability = HorsesAbility(t, key, i);
            if (ability == kEmptyAbilityIndex || ability >= kLimit) continue;
            if (held_.test(ability)) shared_.set(ability);
            held_.set(ability);
        }
    }
    bool Holds(std::uint32_t ability) const { return ability < kLimit && shared_.test(ability); }

private:
    static constexpr std::uint32_t kLimit = 1u << 16;
    std::bitset<kLimit> held_, shared_;
};

// The slots of a category table: a horse's own record is judged by `judge` (which sets the rule
// it broke), and a horse that keeps those rules but shares its ability record breaks that one.
template <class Judge>
void JudgeHorses(const TableImage& t, int key, Evidence& e, Judge&& judge) {
    const SharedAbilities shared(t, key);
    JudgeSlots(t, key, e, [&](std::uint32_t i, DataProblem& broken) {
        const std::uint32_t ability = HorsesAbility(t, key, i);
        if (ability == kEmptyAbilityIndex) return false;
        judge(i, broken);
        if (broken == DataProblem::None && shared.Holds(ability)) {
            broken = DataProblem::SharedAbilityRecord;
        }
        return true;
    });
}

void JudgeYoungHorses(const GameImage& g, Evidence& e) {
    const TableImage& t = g.tables[kYoungHorses];
    JudgeHorses(t, kYoungHorses, e, [&](std::uint32_t i, DataProblem& broken) {
        const YoungHorseRecord r = t.Decode(i, DecodeYoungHorseRecord);
        broken = Unless(r.damIndex < kBroodmareCapacity && r.sireIndex < kStallionCapacity,
                        DataProblem::IndexPastTable);
    });
}

void JudgeRacehorses(const GameImage& g, Evidence& e) {
    const TableImage& t = g.tables[kRacehorses];
    JudgeHorses(t, kRacehorses, e, [&](std::uint32_t i, DataProblem& broken) {
        const RacehorseRecord r = t.Decode(i, DecodeRacehorseRecord);
        broken = r.damIndex < kBroodmareCapacity && r.sireIndex < kStallionCapacity
                     ? Unless(NamesAPiece(r.namePiece1, r.namePiece2), DataProblem::NoNamePiece)
                     : DataProblem::IndexPastTable;
    });
}

void JudgeStallions(const GameImage& g, Evidence& e) {
    JudgeHorses(g.tables[kStallions], kStallions, e, [](std::uint32_t, DataProblem&) {});
}

void JudgeBroodmares(const GameImage& g, Evidence& e) {
    const TableImage& t = g.tables[kBroodmares];
    JudgeHorses(t, kBroodmares, e, [&](std::uint32_t i, DataProblem& broken) {
        const BroodmareRecord r = t.Decode(i, DecodeBroodmareRecord);
        broken = Unless(r.matedStallionIndex < kStallionCapacity, DataProblem::IndexPastTable);
    });
}

// Whether a category table holds a horse: a slot that is neither blank nor empty.
bool HasHorses(Evidence& e) {
    for (int key : {kYoungHorses, kRacehorses, kStallions, kBroodmares}) {
        const Tally& slots = e.Own(key);
        if (slots.checked >
            slots.byProblem[static_cast<std::size_t>(DataProblem::NeitherHorseNorEmpty)]) {
            return true;
        }
    }
    return false;
}

// The names of a line table: every name there decodes; and as every horse belongs to lines,
// a game with horses has named lines.
template <class Decodes>
void JudgeLineNames(const TableImage& t, int key, std::uint32_t offset, std::uint32_t length,
                    bool horsesExist, Evidence& e, Decodes&& decodes) {
    if (!t.readable) return;
    Tally& names = e.Own(key);
    for (std::uint32_t i = 0; i < t.mapped; ++i) {
        const std::string_view name = FieldText(t.Field(i, offset, length));
        if (!name.empty()) names.Count(Unless(decodes(name), DataProblem::UndecodableName));
    }
    if (names.checked == 0 && horsesExist) names.Add(DataProblem::NoNamedLine, t.mapped);
}

void JudgeNamePieces(const GameImage& g, Evidence& e) {
    const TableImage& dictionary = g.tables[kNamePieces];
    Tally& pieces = e.Own(kNamePieces);
    for (std::uint32_t i = 0; dictionary.readable && i < dictionary.mapped; ++i) {
        const EntryText text = NamePieceEntryText(dictionary, i);
        if (text != EntryText::None)
            pieces.Count(Unless(text != EntryText::Broken, DataProblem::UndecodableName));
    }
    const TableImage& free = g.tables[kFreeNamePieces];
    Tally& freePieces = e.Own(kFreeNamePieces);
    for (std::uint32_t i = 0; free.readable && i < free.mapped; ++i) {
        const std::string_view piece = FieldText(free.Field(i, 0, kFreeNamePieceSize));
        if (!piece.empty())
            freePieces.Count(Unless(IsGameName(piece), DataProblem::UndecodableName));
    }
    // A count past 20000 would hand free piece numbers to the dictionary.
    if (g.valueRead[kNamePieceCount] && !g.countSensible) {
        e.Own(kNamePieceCount).Count(DataProblem::CountTooLarge);
    }
}

void JudgeFemaleFamilies(const GameImage& g, Evidence& e) {
    const TableImage& t = g.tables[kFemaleFamilies];
    Tally& families = e.Own(kFemaleFamilies);
    for (std::uint32_t i = 0; t.readable && i < t.mapped; ++i) {
        if (t.IsBlank(i)) continue;
        const FemaleFamilyRecord family = t.Decode(i, DecodeFemaleFamilyRecord);
        families.Count(
            Unless(FemaleLineOfFamily(family) != kNoFemaleLine, DataProblem::FamilyWithoutLine));
    }
}

}  // namespace

EntryText NamePieceEntryText(const TableImage& dictionary, std::uint32_t index) {
    const std::string_view kana =
        FieldText(dictionary.Field(index, kNamePieceKanaOffset, kNamePieceFormLength));
    const std::string_view alphabet =
        FieldText(dictionary.Field(index, kNamePieceAlphabetOffset, kNamePieceFormLength));
    if (kana.empty() && alphabet.empty()) return EntryText::None;
    if (!IsGameName(kana) || !IsGameName(alphabet)) return EntryText::Broken;
    return kana.empty() || alphabet.empty() ? EntryText::OneForm : EntryText::Decodes;
}

bool NamePieceEntryPadded(const TableImage& dictionary, std::uint32_t index) {
    for (std::uint32_t offset : {kNamePieceKanaOffset, kNamePieceAlphabetOffset}) {
        const std::span<const std::uint8_t> form =
            dictionary.Field(index, offset, kNamePieceFormLength);
        const std::size_t text = FieldText(form).size();
        if (!std::all_of(form.begin() + static_cast<std::ptrdiff_t>(text), form.end(),
                         [](std::uint8_t b) { return b == 0; }))
            return false;
    }
    return true;
}

void CollectOwnEvidence(const GameImage& game, Evidence& evidence) {
    JudgeYoungHorses(game, evidence);
    JudgeRacehorses(game, evidence);
    JudgeStallions(game, evidence);
    JudgeBroodmares(game, evidence);
    const bool horses = HasHorses(evidence);
    JudgeLineNames(game.tables[kSireLines], kSireLines, kSireLineNameOffset, kSireLineNameLength,
                   horses, evidence, IsSireLineName);
    JudgeLineNames(game.tables[kFemaleLines], kFemaleLines, kFemaleLineNameOffset,
                   kFemaleLineNameLength, horses, evidence, IsPrintableCp932);
    JudgeNamePieces(game, evidence);
    JudgeFemaleFamilies(game, evidence);
}

}  // namespace data_check
