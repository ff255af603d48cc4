// What the data check's rules say about the tables as a whole: the tables that show themselves,
// the tables each judgment follows, how far the horses' indices reach, the growth tables'
// horses, and the counts that fit the dictionary.
#include "horses/data_check/relations.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "horses/game_layout.h"
#include "horses/game_tables.h"

namespace data_check {

using namespace game_value;

namespace {

constexpr std::uint32_t Bits(std::initializer_list<int> keys) {
    std::uint32_t bits = 0;
    for (int key : keys) bits |= 1u << key;
    return bits;
}

// By key: the tables whose indices the rules follow to reach each key's table, as the pointer
// rules walk them (the horses to their abilities, pedigrees and historical horses; the
// pedigrees of stallions and broodmares to their parents, lines, names and families; the
// families to their lines; the growth tables to their horses).
constexpr std::uint32_t kFollowed[kGameValueCount + 1] = {
    0,
    Bits({kYoungHorses, kYoungHorseGrowth}),
    Bits({kRacehorses, kRacehorseGrowth}),
    Bits({kYoungHorses, kRacehorses, kStallions, kBroodmares}),
    Bits({kYoungHorses, kRacehorses, kBroodmares}),
    Bits({kYoungHorses, kRacehorses, kStallions, kBroodmares}),
    Bits({kStallions, kBroodmares, kPedigrees, kHistoricalHorses}),
    Bits({kStallions, kBroodmares, kPedigrees}),
    Bits({kRacehorses, kStallions, kBroodmares, kPedigrees}),
    Bits({kRacehorses, kStallions, kBroodmares, kPedigrees}),
    Bits({kRacehorses, kStallions, kBroodmares, kPedigrees}),
    Bits({kYoungHorses, kRacehorses, kStallions, kBroodmares, kHistoricalHorses}),
    Bits({kRacehorseGrowth}),
    Bits({kYoungHorseGrowth}),
    Bits({kStallions, kBroodmares, kPedigrees}),
    Bits({kStallions, kBroodmares, kPedigrees, kFemaleFamilies}),
};

}  // namespace

bool ShowsItself(int key) {
    switch (key) {
        case kYoungHorses:
        case kRacehorses:
        case kStallions:
        case kBroodmares:
        case kSireLines:
        case kNamePieces:
        case kFemaleFamilies:
        case kFemaleLines:
            return true;
        default:
            return false;
    }
}

bool MarksEmptySlots(int key) {
    return key == kYoungHorses || key == kStallions || key == kBroodmares;
}

bool IsCategory(int key) {
    return key == kYoungHorses || key == kRacehorses || key == kStallions || key == kBroodmares;
}

bool ReachedFromHorses(int key) {
    return key == kAbilities || key == kPedigrees || key == kHistoricalHorses;
}

bool HoldsWhatIsLedTo(int key) {
    switch (key) {
        case kSireLines:
        case kFemaleLines:
            return true;
        default:
            return false;
    }
}

std::uint32_t TablesFollowedFor(int key) {
    return key >= 1 && key <= kGameValueCount ? kFollowed[key] : 0;
}

bool BearOnEachOther(int a, int b) {
    if (a == b) return false;
    // The count says which pieces the names take from the dictionary and which are free.
    const auto readsNames = [](int key) {
        return key == kRacehorses || key == kPedigrees || key == kNamePieces ||
               key == kFreeNamePieces;
    };
    if ((a == kNamePieceCount && readsNames(b)) || (b == kNamePieceCount && readsNames(a)))
        return true;
    const auto follows = [](int key, int other) {
        // The count is judged through the dictionary and the names that lead into it.
        const int table = key == kNamePieceCount ? kNamePieces : key;
        return (TablesFollowedFor(table) & (1u << other)) != 0 ||
               (key == kNamePieceCount && other == kNamePieces);
    };
    return follows(a, b) || follows(b, a);
}

std::uint32_t IndexReach(const TableImage& from, int fromKey, int to) {
    std::uint32_t reach = 0;
    const auto note = [&reach](std::uint32_t index, std::uint32_t limit) {
        if (index < limit) reach = std::max(reach, index + 1);
    };
    for (std::uint32_t i = 0; i < from.mapped; ++i) {
        if (from.IsBlank(i)) continue;
        std::uint32_t ability = kEmptyAbilityIndex, pedigree = 0x10000,
                      historical[2] = {kHistoricalCapacity, kHistoricalCapacity};
        bool active = true;
        if (fromKey == kYoungHorses) {
            const YoungHorseRecord r = from.Decode(i, DecodeYoungHorseRecord);
            ability = r.abilityIndex;
            historical[0] = r.historicalIndex;
        } else if (fromKey == kRacehorses) {
            const RacehorseRecord r = from.Decode(i, DecodeRacehorseRecord);
            ability = r.abilityIndex;
            historical[0] = r.historicalIndex;
        } else if (fromKey == kStallions) {
            const StallionRecord r = from.Decode(i, DecodeStallionRecord);
            ability = r.abilityIndex;
            pedigree = r.pedigreeIndex;
            historical[0] = r.historicalIndex;
            active = r.inactive == 0;
        } else {
            const BroodmareRecord r = from.Decode(i, DecodeBroodmareRecord);
            ability = r.abilityIndex;
            pedigree = r.pedigreeIndex;
            historical[0] = r.historicalIndex;
            historical[1] = r.matingHistoricalIndex;
            active = r.inactive == 0;
        }
        if (ability == kEmptyAbilityIndex || !active) continue;
        if (to == kAbilities) note(ability, kEmptyAbilityIndex);
        if (to == kPedigrees) note(pedigree, 0x10000);
        if (to == kHistoricalHorses) {
            for (std::uint32_t h : historical) note(h, kHistoricalCapacity);
        }
    }
    return reach;
}

std::vector<std::uint32_t> PlayersSlots(const TableImage& horses, int horsesKey) {
    std::vector<std::uint32_t> slots;
    for (std::uint32_t i = 0; i < horses.mapped; ++i) {
        if (horses.IsBlank(i)) continue;
        if (horsesKey == kYoungHorses) {
            const std::uint32_t owner = horses.Decode(i, DecodeYoungHorseRecord).ownerCode;
            if (owner == kPlayerOwner || owner == kSecondOwner || owner == kSelectedYoungOwner)
                slots.push_back(i);
        } else if (horses.Decode(i, DecodeRacehorseRecord).ownerCode == kPlayerOwner) {
            slots.push_back(i);
        }
    }
    return slots;
}

std::uint32_t HorsesAbility(const TableImage& t, int key, std::uint32_t i) {
    switch (key) {
        case kYoungHorses:
            return t.Decode(i, DecodeYoungHorseRecord).abilityIndex;
        case kRacehorses:
            return t.Decode(i, DecodeRacehorseRecord).abilityIndex;
        case kStallions: {
            const StallionRecord r = t.Decode(i, DecodeStallionRecord);
            return r.inactive == 0 ? r.abilityIndex : kEmptyAbilityIndex;
        }
        default: {
            const BroodmareRecord r = t.Decode(i, DecodeBroodmareRecord);
            return r.inactive == 0 ? r.abilityIndex : kEmptyAbilityIndex;
        }
    }
}

std::vector<std::uint32_t> HorsesSlots(const TableImage& horses, int horsesKey) {
    std::vector<std::uint32_t> slots;
    for (std::uint32_t i = 0; i < horses.mapped; ++i) {
        if (!horses.IsBlank(i) && HorsesAbility(horses, horsesKey, i) != kEmptyAbilityIndex)
            slots.push_back(i);
    }
    return slots;
}

GrownSlots GrownSlotsOf(const TableImage& growth, int growthKey) {
    GrownSlots grown;
    for (std::uint32_t i = 0; i < growth.mapped; ++i) {
        if (growth.IsBlank(i)) continue;
        grown.slots.push_back(growthKey == kYoungHorseGrowth
                                  ? growth.Decode(i, DecodeYoungHorseGrowthRecord).tableIndex
                                  : growth.Decode(i, DecodeRacehorseGrowthRecord).tableIndex);
    }
    std::sort(grown.slots.begin(), grown.slots.end());
    return grown;
}

bool GrowsSlots(const GrownSlots& grown, const std::vector<std::uint32_t>& playersSlots,
                std::uint32_t share) {
    std::size_t records = 0, horses = 0;
    std::size_t p = 0;
    for (std::size_t g = 0; g < grown.slots.size(); ++g) {
        while (p < playersSlots.size() && playersSlots[p] < grown.slots[g]) ++p;
        if (p == playersSlots.size() || playersSlots[p] != grown.slots[g]) continue;
        ++records;
        if (g == 0 || grown.slots[g - 1] != grown.slots[g]) ++horses;
    }
    const std::size_t inUse = grown.slots.size();
    return records * share >= inUse && horses * share >= inUse;
}

bool GrowsThePlayersHorses(const TableImage& growth, int key, const TableImage& horses) {
    return GrowsSlots(GrownSlotsOf(growth, key), PlayersSlots(horses, GrownTable(key)));
}

bool CountFit::Sound() const {
    return count >= 1 && count <= kFirstFreeNamePiece && !cutsShort && brokenBelow == 0 &&
           (std::uint64_t{emptyBelow} + unlikeBelow) * kSoundShare <= count &&
           piecesBeyond * std::uint64_t{kSoundShare} <= piecesNamed;
}

std::int64_t CountFit::Score() const {
    return std::int64_t{count} - 2 * (std::int64_t{emptyBelow} + unlikeBelow);
}

std::vector<std::uint32_t> DictionaryCounts::FirstPieces(const GameImage& game) {
    const bool implausible[kKeySlots] = {};
    const PointerLeads leads(game, implausible, kNamePieceCount);
    std::vector<std::uint32_t> pieces;
    pieces.reserve(leads.Leads().size());
    for (const PointerLeads::Lead& lead : leads.Leads()) pieces.push_back(lead.index);
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

DictionaryCounts::DictionaryCounts(std::vector<std::uint32_t> firstPieces,
                                   const TableImage& dictionary)
    : firstPieces_(std::move(firstPieces)) {
    const std::uint32_t entries = dictionary.readable ? dictionary.mapped : 0;
    emptyUpTo_.assign(entries + 1, 0);
    brokenUpTo_.assign(entries + 1, 0);
    textUpTo_.assign(entries + 1, 0);
    unpaddedUpTo_.assign(entries + 1, 0);
    decodes_.assign(entries, false);
    padded_.assign(entries, false);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const EntryText text = NamePieceEntryText(dictionary, i);
        const bool hasText = text == EntryText::Decodes || text == EntryText::OneForm;
        // An entry like the dictionary's own has both forms: a count stops before one.
        decodes_[i] = text == EntryText::Decodes;
        padded_[i] = NamePieceEntryPadded(dictionary, i);
        emptyUpTo_[i + 1] = emptyUpTo_[i] + (text == EntryText::None ? 1 : 0);
        brokenUpTo_[i + 1] = brokenUpTo_[i] + (text == EntryText::Broken ? 1 : 0);
        textUpTo_[i + 1] = textUpTo_[i] + (hasText ? 1 : 0);
        unpaddedUpTo_[i + 1] = unpaddedUpTo_[i] + (hasText && !padded_[i] ? 1 : 0);
    }
    // A count takes in no entry that does not decode, and past the entries read each one counts
    // as empty: (count - entries) * share <= count.
    std::uint32_t most =
        static_cast<std::uint32_t>(std::uint64_t{entries} * kSoundShare / (kSoundShare - 1));
    const auto broken = std::upper_bound(brokenUpTo_.begin(), brokenUpTo_.end(), 0u);
    if (broken != brokenUpTo_.end()) {
        most = static_cast<std::uint32_t>(broken - brokenUpTo_.begin()) - 1;
    }
    mostSound_ = std::min(most, kFirstFreeNamePiece);
}

CountFit DictionaryCounts::Fit(std::uint32_t count) const {
    CountFit fit;
    fit.count = count;
    const auto entries = static_cast<std::uint32_t>(emptyUpTo_.size() - 1);
    // Entries past what could be read hold no text.
    const std::uint32_t within = std::min(count, entries);
    fit.emptyBelow = emptyUpTo_[within] + (count - within);
    fit.brokenBelow = brokenUpTo_[within];
    // Where nearly all entries of the count's first half are zero-filled behind their texts,
    // that is what the dictionary's entries are like, and one that is not is other memory. (The
    // first half is the dictionary's own even for a count well past its end.)
    const std::uint32_t half = within / 2;
    const bool padded =
        textUpTo_[half] > 0 && unpaddedUpTo_[half] * std::uint64_t{kSoundShare} <= textUpTo_[half];
    fit.unlikeBelow = padded ? unpaddedUpTo_[within] : 0;
    // What follows the dictionary may be other memory, whose bytes are no entry's texts.
    fit.cutsShort = count < entries && decodes_[count] && (!padded || padded_[count]);
    fit.piecesNamed = static_cast<std::uint32_t>(firstPieces_.size());
    fit.piecesBeyond = static_cast<std::uint32_t>(
        firstPieces_.end() - std::lower_bound(firstPieces_.begin(), firstPieces_.end(), count));
    return fit;
}

}  // namespace data_check
