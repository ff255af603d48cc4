// Pending growth: the game keeps, beside the ability records, growth records of young horses and
// racehorses. Applying one raises speed by its gain and each of seven grades by one step per ten
// growth points, up to the top grade.
#pragma once

#include <cstdint>

#include "gamelink/result_code.h"
#include "horses/game_layout.h"
#include "horses/horse_row.h"

// The highest grade (S) and the highest real speed: 255 means "not applicable" in a row.
constexpr std::uint8_t kTopGrade = 3;
constexpr std::uint8_t kMaxGrownSpeed = 254;

// Read every record of the game's growth table of the category (always all of them: 100 for
// young horses, 210 for racehorses) into a new list. UnexpectedError when the link is closed or
// an argument is missing, OutOfMemory when the list cannot be allocated, MemoryReadFailed when a
// record cannot be read; on every failure the list is freed and null and 0 are stored.
ResultCode ReadYoungHorseGrowthList(GrowthEntry** list, std::int32_t* count);
ResultCode ReadRacehorseGrowthList(GrowthEntry** list, std::int32_t* count);
void FreeGrowthList(GrowthEntry* list);

// The grade raised by points / 10 steps, at most to the top grade; a grade already at the top
// (or above) stays as it is.
std::uint8_t RaiseGrade(std::uint32_t points, std::uint8_t grade);

// Applies one entry to `row`: speed rises by the gain (never past 254), then guts, burst, power,
// flexibility, mentality, wisdom and health each rise by RaiseGrade when their points reach 10.
void ApplyGrowth(HorseRow& row, const GrowthEntry& entry);

// Applies, in list order, every entry of `list` that belongs to table index `tableIndex`.
void ApplyGrowthList(HorseRow& row, std::uint32_t tableIndex, const GrowthEntry* list,
                     std::int32_t count);
