// The test oracle of the readers: the rows each reader must return from a world that a
// demo::WorldBuilder describes, worked out from the builder's model, and a field-by-field account
// of how two rows differ. Test code only: no program that a player gets links it.
#pragma once

#include <string>
#include <vector>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "horses/horse_row.h"

namespace demo {

// The rows a reader must return for `category` under `filter` from the world that `builder`
// describes and that was built into `world` (whose values give the addresses). Worked out from
// the builder's own model, not from the bytes in memory. Fields a category leaves undefined are
// zero; text fields are zero-filled behind their terminator. The racehorse table is walked like
// the others: a slot whose ability index is 27140 is empty.
std::vector<HorseRow> ExpectedRows(const WorldBuilder& builder, const DemoWorld& world,
                                   HorseCategory category, HorseFilter filter);

// Compares two rows on the fields `category` defines (texts up to their terminator). Empty when
// they agree; otherwise one line per differing field, "field: expected X, actual Y".
std::string DescribeRowDifference(const HorseRow& expected, const HorseRow& actual,
                                  HorseCategory category);

}  // namespace demo
