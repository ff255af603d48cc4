// The walk of five generations through the pedigree table, with the rule that makes an ancestor
// unknown; the crosses among the places, the factor carriers, and the prepared blood of a parent
// for setting many matings side by side.
#include "horses/pedigree/ancestors.h"

#include <algorithm>
#include <utility>

// The order matters: the record's name pieces are looked at only after the table has delivered the
// record. Callers must go by the result, not by what `record` holds.
bool IsHorseRecord(const PedigreeTable& table, std::uint32_t index, PedigreeRecord& record) {
    return table.Record(index, record) && !table.IsBlank(index) &&
           NamesAPiece(record.namePiece1, record.namePiece2);
}

// Places are numbered like a binary tree: the horse is 1, and the sire and dam of place p are 2p
// and 2p + 1. Place 5 is therefore the dam of place 2, the horse's sire. Going up in number
// settles each child before its parents are looked up.
FiveGenerations WalkAncestors(const PedigreeTable& table, const HorseLineage& lineage) {
    FiveGenerations g;
    AncestorPlace& horse = g.places[1];
    // With an own record the parents come from that record alone, and the lineage's sire and dam
    // are not used. If that record is no horse, the whole walk stays unknown.
    const bool ownRecord = lineage.self != kNoPedigree;
    if (ownRecord) {
        horse.index = lineage.self;
        horse.known = IsHorseRecord(table, lineage.self, horse.record);
    }
    for (int place = kFirstAncestorPlace; place < kPlaceCount; ++place) {
        const AncestorPlace& child = g.places[static_cast<std::size_t>(place / 2)];
        const bool sire = place % 2 == 0;
        std::uint32_t index = kNoPedigree;
        // Without an own record place 1 stays unknown, so places 2 and 3 must take their indices
        // from the lineage before the test on the child.
        if (place / 2 == 1 && !ownRecord) {
            index = sire ? lineage.sire : lineage.dam;
        } else if (child.known) {
            index = sire ? child.record.sirePedigreeIndex : child.record.damPedigreeIndex;
        } else {
            continue;  // behind an unknown place everything is unknown
        }
        AncestorPlace& here = g.places[static_cast<std::size_t>(place)];
        // The index is kept even when the place ends up unknown, so `known` must be tested before
        // the index or record is used.
        here.index = index;
        if (index == kNoPedigree || !IsHorseRecord(table, index, here.record)) continue;
        // A horse that already stands on the path to this place would be its own ancestor.
        bool loop = false;
        // Halving the place number follows the path back to the horse: from place 11 it visits 5,
        // 2 and 1. Other branches are not compared, because a horse standing on two branches is a
        // cross and not a loop.
        for (int on = place / 2; on >= 1 && !loop; on /= 2) {
            const AncestorPlace& before = g.places[static_cast<std::size_t>(on)];
            loop = before.known && before.index == index;
        }
        here.known = !loop;
    }
    return g;
}

FiveGenerations FoalOf(const PedigreeTable& table, std::uint32_t sireIndex,
                       std::uint32_t damIndex) {
    return WalkAncestors(table, HorseLineage{kNoPedigree, sireIndex, damIndex});
}

// Joins two finished walks without reading the table. The parents' last generation is dropped, as
// it would be the foal's sixth, and the foal's own place 1 stays unknown.
FiveGenerations FoalOfParents(const FiveGenerations& sire, const FiveGenerations& dam) {
    FiveGenerations foal;
    // Place p of a parent, at depth d, is the foal's place p + 2^d (sire) or p + 2^(d+1) (dam).
    for (int place = 1; place < kPlaceCount / 2; ++place) {
        // Holds 2^d, not d. Place 5 of a parent is at depth 2, so this is 4, and the place becomes
        // 9 on the sire's side and 13 on the dam's.
        const int depth = 1 << GenerationOfPlace(place);
        foal.places[static_cast<std::size_t>(place + depth)] =
            sire.places[static_cast<std::size_t>(place)];
        foal.places[static_cast<std::size_t>(place + 2 * depth)] =
            dam.places[static_cast<std::size_t>(place)];
    }
    return foal;
}

std::vector<Cross> FindCrosses(const FiveGenerations& generations) {
    // The known places by pedigree index, nearer places first within an index.
    std::array<std::pair<std::uint32_t, int>, kAncestorCount> known{};
    std::size_t count = 0;
    for (int place = kFirstAncestorPlace; place < kPlaceCount; ++place) {
        const AncestorPlace& here = generations.places[static_cast<std::size_t>(place)];
        if (here.known) known[count++] = {here.index, place};
    }
    // Pairs sort by index, then place, which brings the places of one horse together; lower place
    // numbers are never in a later generation.
    std::sort(known.begin(), known.begin() + static_cast<std::ptrdiff_t>(count));

    std::vector<Cross> crosses;
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        while (end < count && known[end].first == known[first].first) ++end;
        if (end - first >= 2) {
            Cross cross;
            cross.index = known[first].first;
            cross.record = generations.places[static_cast<std::size_t>(known[first].second)].record;
            // Starts at the furthest generation, so the minimum below can only bring it nearer.
            cross.nearest = kPedigreeGenerations;
            for (std::size_t k = first; k < end; ++k) {
                const int generation = GenerationOfPlace(known[k].second);
                cross.share += ShareOfGeneration(generation);
                cross.nearest = std::min(cross.nearest, generation);
                // The condition picks the array of the side, and the increment then goes to that
                // array's entry for the generation.
                ++(IsSireSide(known[k].second)
                       ? cross.sireSide
                       : cross.damSide)[static_cast<std::size_t>(generation)];
            }
            crosses.push_back(cross);
        }
        first = end;
    }
    // Strongest share first, then the nearest. Each index has only one cross, so the last
    // comparison leaves no ties and the order is always the same.
    std::sort(crosses.begin(), crosses.end(), [](const Cross& a, const Cross& b) {
        if (a.share != b.share) return a.share > b.share;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.index < b.index;
    });
    return crosses;
}

// Counts places, not horses: a carrier standing at two places counts twice. The horse itself at
// place 1 is left out.
int CountFactorCarriers(const FiveGenerations& generations, int lastGeneration) {
    int carriers = 0;
    for (int place = kFirstAncestorPlace; place < kPlaceCount; ++place) {
        const AncestorPlace& here = generations.places[static_cast<std::size_t>(place)];
        if (GenerationOfPlace(place) <= lastGeneration && here.known &&
            CarriesFactor(here.record.factors)) {
            ++carriers;
        }
    }
    return carriers;
}

ParentBlood BloodOfParent(const PedigreeTable& table, std::uint32_t index) {
    const FiveGenerations g = WalkAncestors(table, HorseLineage{index});
    ParentBlood blood;
    // The parent and its generations 1 to 4 are the foal's generations 1 to 5.
    for (int place = 1; place < kPlaceCount / 2; ++place) {
        const AncestorPlace& here = g.places[static_cast<std::size_t>(place)];
        if (!here.known) continue;
        const std::uint32_t share = ShareOfGeneration(GenerationOfPlace(place) + 1);
        // Packs the index above five bits of share: index 100 with share 16 gives 3216, from which
        // 3216 >> 5 is 100 and 3216 & 31 is 16. The share must stay below 32 and the index below
        // 2^27, or the parts would run into each other.
        blood.keys[static_cast<std::size_t>(blood.count++)] = here.index << 5 | share;
    }
    std::sort(blood.keys.begin(), blood.keys.begin() + blood.count);
    return blood;
}

// Merges the two sorted key lists in one pass, so both must come sorted as BloodOfParent leaves
// them. As in FindCrosses, two places make a cross even when both are on one parent's side.
CrossSummary SummariseCrosses(const ParentBlood& sire, const ParentBlood& dam) {
    CrossSummary summary;
    int i = 0;
    int j = 0;
    // No key shifted right by 5 can equal this, so the first key always opens a new group; closing
    // the empty group before it adds nothing.
    std::uint32_t current = 0xFFFFFFFFu;
    int places = 0;
    std::uint32_t share = 0;
    const auto close = [&] {
        if (places >= 2) {
            ++summary.count;
            summary.strongest = std::max(summary.strongest, share);
        }
    };
    while (i < sire.count || j < dam.count) {
        std::uint32_t key;
        if (j >= dam.count || (i < sire.count && sire.keys[static_cast<std::size_t>(i)] <=
                                                     dam.keys[static_cast<std::size_t>(j)])) {
            key = sire.keys[static_cast<std::size_t>(i++)];
        } else {
            key = dam.keys[static_cast<std::size_t>(j++)];
        }
        if (key >> 5 != current) {
            close();
            current = key >> 5;
            places = 0;
            share = 0;
        }
        ++places;
        // Keys 3208 from the sire and 3204 from the dam both belong to index 100, and their shares
        // 8 and 4 add up to 12 over two places.
        share += key & 31u;
    }
    // The loop closes a group only when the next index appears, so the last one is closed here.
    // With two empty lists the summary stays as it began.
    close();
    return summary;
}
