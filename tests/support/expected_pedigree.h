// What the pedigree views must show for a world, worked out from the builder's model alone (the
// pedigrees as added), without the pedigree computation of horses/: which places of a foal's five
// generations are known, and its crosses as "NOTATION SHARE" strongest first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/world_builder.h"

namespace demo {

struct ExpectedPedigree {
    std::array<bool, 64> known{};           // by place: 2, 3 the parents, 4 to 7 and on
    std::array<std::uint32_t, 64> index{};  // the pedigree index at each known place
    std::vector<std::string> crosses;       // "4×5 9.38%", strongest first
    int factorCarriers = 0;                 // known places of generations 1 to 3 with a factor
};

// The five generations of a horse whose sire and dam are the pedigrees `sire` and `dam`.
ExpectedPedigree ExpectedFoal(const WorldBuilder& builder, std::uint32_t sire, std::uint32_t dam);

}  // namespace demo
