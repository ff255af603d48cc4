// A horse's five generations of ancestors out of a pedigree table, the inbreeding crosses among
// them and the ancestors that carry a factor; and the same for the foal of a mating. Plain
// pedigree arithmetic on what the records hold: no formula of the game's own.
//
// Places are numbered as in a heap: the horse is place 1, the sire of place p is place 2p and
// its dam 2p + 1. The ancestors are places 2 to 63 in the order 父, 母, 父父, 父母, 母父, 母母,
// then the third generation and on, each generation from the sire's side down.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "horses/pedigree/pedigree_table.h"

constexpr int kPedigreeGenerations = 5;
constexpr int kFirstAncestorPlace = 2;
constexpr int kPlaceCount = 64;  // places 1 to 63; place 0 is not used
constexpr int kAncestorCount = kPlaceCount - kFirstAncestorPlace;  // 62

// The generation of place `place` (1 for the parents, 5 for the farthest); 0 for the horse.
constexpr int GenerationOfPlace(int place) {
    int generation = 0;
    while (place > 1) {
        place >>= 1;
        ++generation;
    }
    return generation;
}
// Whether ancestor place `place` lies on the sire's side (under place 2).
constexpr bool IsSireSide(int place) {
    while (place > 3) place >>= 1;
    return place == 2;
}

// One place of the five generations. An unknown ancestor has no record: it could not be read, is
// blank, names no piece, or stands already on the path from the horse to it (a loop); every place
// behind it is unknown too.
struct AncestorPlace {
    bool known = false;
    std::uint32_t index = kNoPedigree;
    PedigreeRecord record{};
};

struct FiveGenerations {
    std::array<AncestorPlace, kPlaceCount> places{};
};

// Whether record `index` of `table` is a horse's: readable, not blank, naming a piece.
bool IsHorseRecord(const PedigreeTable& table, std::uint32_t index, PedigreeRecord& record);

// The five generations of a horse that stands where `lineage` says.
FiveGenerations WalkAncestors(const PedigreeTable& table, const HorseLineage& lineage);
// The five generations of the foal of stallion `sireIndex` and broodmare `damIndex`.
FiveGenerations FoalOf(const PedigreeTable& table, std::uint32_t sireIndex, std::uint32_t damIndex);
// The same out of the parents' own generations (walked on their own records): their places 1 to
// 31 are the foal's sire's and dam's sides. For many matings of one parent, walked once.
FiveGenerations FoalOfParents(const FiveGenerations& sire, const FiveGenerations& dam);

// Shares of blood are counted in 1/32: a parent brings 16, an ancestor of generation 5 one.
constexpr std::uint32_t kShareUnitsPerHorse = 32;
constexpr std::uint32_t ShareOfGeneration(int generation) {
    return std::uint32_t{1} << (kPedigreeGenerations - generation);
}

// An ancestor that stands in more than one place of the five generations.
struct Cross {
    std::uint32_t index = 0;
    PedigreeRecord record{};
    std::uint32_t share = 0;  // in 1/32
    int nearest = 0;          // its nearest generation
    // How many of its places lie at each generation (1 to 5) on the sire's and the dam's side.
    std::array<std::uint8_t, kPedigreeGenerations + 1> sireSide{}, damSide{};
};

// The crosses of `generations`: strongest share first, then the nearest generation, then the
// pedigree index. Unknown places are never crosses.
std::vector<Cross> FindCrosses(const FiveGenerations& generations);

// Whether a factors byte names a factor: one of its nibbles is 0 to 8.
constexpr bool CarriesFactor(std::uint32_t factors) {
    return (factors & 0x0Fu) <= 8 || ((factors >> 4) & 0x0Fu) <= 8;
}
// How many known ancestors of generations 1 to `lastGeneration` carry a factor.
int CountFactorCarriers(const FiveGenerations& generations, int lastGeneration);

// One parent of many matings, made ready to be set against the other side's parents: its known
// ancestors of generations 0 (itself) to 4, each as (pedigree index << 5) | the share it brings a
// foal (16 for the parent itself, 1 for its generation 4), sorted.
struct ParentBlood {
    std::array<std::uint32_t, 31> keys{};
    int count = 0;
};
ParentBlood BloodOfParent(const PedigreeTable& table, std::uint32_t index);

// How many crosses a foal of `sire` and `dam` has, and the strongest share (in 1/32; 0 for none):
// what FindCrosses gives on FoalOf, computed from the two parents' prepared blood alone.
struct CrossSummary {
    int count = 0;
    std::uint32_t strongest = 0;
};
CrossSummary SummariseCrosses(const ParentBlood& sire, const ParentBlood& dam);
