// The model's five generations: a record is a horse's when it was added, is not all zero and
// names a piece; a horse met again on its own path ends the walk there.
#include "tests/support/expected_pedigree.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace demo {
namespace {

// The bounds check has to come before the record is read. One piece up to kLastFreePiece is enough
// to name a horse; a record with both pieces above it is none, even when its other fields are
// filled.
bool IsHorse(const WorldBuilder& b, std::uint32_t index) {
    if (index >= b.Pedigrees().size()) return false;  // never added: zeros in the table
    const PedigreeFields& p = b.Pedigrees()[index];
    const bool zeros = p.sirePedigreeIndex == 0 && p.damPedigreeIndex == 0 && p.alphabetName == 0 &&
                       p.sireLineIndex == 0 && p.factors == 0 && p.femaleFamilyIndex == 0 &&
                       p.namePiece1 == 0 && p.namePiece2 == 0;
    return !zeros && (p.namePiece1 <= kLastFreePiece || p.namePiece2 <= kLastFreePiece);
}

// Counts the halvings down to 1: places 2 and 3 are generation 1, 4 to 7 generation 2 and 32 to 63
// generation 5. Place 13 goes 6, 3, 1 and so is generation 3.
int Generation(int place) {
    int g = 0;
    for (; place > 1; place /= 2) ++g;
    return g;
}

}  // namespace

// Places are numbered like a binary heap: the foal is 1, and the horse at place p has its sire at
// 2p and its dam at 2p + 1. Going upwards settles each horse before its parents are looked up.
ExpectedPedigree ExpectedFoal(const WorldBuilder& b, std::uint32_t sire, std::uint32_t dam) {
    ExpectedPedigree e;
    for (int place = 2; place < 64; ++place) {
        std::uint32_t index = 0;
        if (place < 4) {
            index = place == 2 ? sire : dam;
        } else if (e.known[static_cast<std::size_t>(place / 2)]) {
            // A known place has passed IsHorse, so its index lies within the pedigrees.
            const PedigreeFields& child =
                b.Pedigrees()[e.index[static_cast<std::size_t>(place / 2)]];
            index = place % 2 == 0 ? child.sirePedigreeIndex : child.damPedigreeIndex;
        } else {
            // Behind an unknown horse all further places stay unknown.
            continue;
        }
        bool onPath = false;
        // Follows the path back towards the foal: place 20 is compared with 10, 5 and 2. The same
        // horse on another branch is allowed, as that makes a cross.
        for (int q = place / 2; q >= 2; q /= 2) {
            onPath = onPath || (e.known[static_cast<std::size_t>(q)] &&
                                e.index[static_cast<std::size_t>(q)] == index);
        }
        e.known[static_cast<std::size_t>(place)] = IsHorse(b, index) && !onPath;
        // Stored for unknown places too, so `known` must be checked before an index is used.
        e.index[static_cast<std::size_t>(place)] = index;
    }
    // Each index's places, then the crosses among them.
    std::map<std::uint32_t, std::vector<int>> places;
    for (int place = 2; place < 64; ++place) {
        if (!e.known[static_cast<std::size_t>(place)]) continue;
        places[e.index[static_cast<std::size_t>(place)]].push_back(place);
        const std::uint32_t factors =
            b.Pedigrees()[e.index[static_cast<std::size_t>(place)]].factors;
        // Either half up to 8 makes a carrier: 0xF8 counts, 0x99 does not. A horse at two places
        // counts twice.
        if (Generation(place) <= 3 && ((factors & 15) <= 8 || (factors >> 4) <= 8)) {
            ++e.factorCarriers;
        }
    }
    struct Found {
        int share, nearest;
        std::uint32_t index;
        std::string text;
    };
    std::vector<Found> found;
    for (const auto& [index, at] : places) {
        if (at.size() < 2) continue;
        std::vector<int> sireSide, damSide;
        int share = 0, nearest = 9;
        for (int place : at) {
            const int g = Generation(place);
            // In 32nds of the blood: 16 for a parent, 1 for generation 5.
            share += 32 >> g;
            nearest = std::min(nearest, g);
            int top = place;
            while (top > 3) top /= 2;
            (top == 2 ? sireSide : damSide).push_back(g);
        }
        std::sort(sireSide.begin(), sireSide.end());
        std::sort(damSide.begin(), damSide.end());
        std::string text;
        for (std::size_t k = 0; k < sireSide.size(); ++k)
            text += (k > 0 ? "・" : "") + std::to_string(sireSide[k]);
        text += "×";
        for (std::size_t k = 0; k < damSide.size(); ++k)
            text += (k > 0 ? "・" : "") + std::to_string(damSide[k]);
        // Percent with two decimals, half up: share / 32 is share × 312.5 hundredths of a
        // percent, here in hundredths of those so that it stays whole.
        const int fine = share * 31250;
        // For 4×5 the share is 2 + 1 = 3, so `fine` is 93750 and the result 938, printed as 9.38%.
        const int hundredths = (fine + 50) / 100;
        char percent[32];
        std::snprintf(percent, sizeof percent, " %d.%02d%%", hundredths / 100, hundredths % 100);
        found.push_back({share, nearest, index, text + percent});
    }
    // The index settles the last ties and occurs once per cross, so the order is fixed.
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.share != y.share) return x.share > y.share;
        if (x.nearest != y.nearest) return x.nearest < y.nearest;
        return x.index < y.index;
    });
    for (const Found& f : found) e.crosses.push_back(f.text);
    return e;
}

}  // namespace demo
