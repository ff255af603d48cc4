// Pending growth: the two growth tables read whole, and an entry's speed gain and grade steps
// applied to a row.
#include "horses/growth.h"

#include <cstdlib>

#include "gamelink/game_link.h"
#include "horses/reader_support.h"

namespace {

// Reads all `Capacity` records of `Size` bytes from `base` and decodes each with `decode`.
template <std::uint32_t Size>
ResultCode ReadGrowthList(std::uint32_t base, std::uint32_t capacity,
                          GrowthEntry (*decode)(const std::uint8_t (&)[Size]), GrowthEntry** list,
                          std::int32_t* count) {
    if (list == nullptr || count == nullptr) return ResultCode::UnexpectedError;
    *list = nullptr;
    *count = 0;
    if (!IsGameOpen()) return ResultCode::UnexpectedError;
    auto* entries =
        static_cast<GrowthEntry*>(AllocateHorseMemory(std::size_t{capacity} * sizeof(GrowthEntry)));
    if (entries == nullptr) return ResultCode::OutOfMemory;
    for (std::uint32_t n = 0; n < capacity; ++n) {
        std::uint8_t bytes[Size];
        if (!ReadGameMemory(base + n * Size, bytes, Size)) {
            std::free(entries);
            return ResultCode::MemoryReadFailed;
        }
        entries[n] = decode(bytes);
    }
    *list = entries;
    *count = static_cast<std::int32_t>(capacity);
    return ResultCode::Success;
}

// One grade with its points: only ten points or more make a step.
void Grow(std::uint8_t& grade, std::uint8_t points) {
    if (points >= 10) grade = RaiseGrade(points, grade);
}

}  // namespace

ResultCode ReadYoungHorseGrowthList(GrowthEntry** list, std::int32_t* count) {
    return ReadGrowthList(gameLink.data13, kYoungHorseGrowthCapacity, DecodeYoungHorseGrowthRecord,
                          list, count);
}

ResultCode ReadRacehorseGrowthList(GrowthEntry** list, std::int32_t* count) {
    return ReadGrowthList(gameLink.data12, kRacehorseGrowthCapacity, DecodeRacehorseGrowthRecord,
                          list, count);
}

void FreeGrowthList(GrowthEntry* list) {
    std::free(list);
}

std::uint8_t RaiseGrade(std::uint32_t points, std::uint8_t grade) {
    if (grade >= kTopGrade) return grade;
    const std::uint32_t raised = grade + points / 10;
    return raised > kTopGrade ? kTopGrade : static_cast<std::uint8_t>(raised);
}

void ApplyGrowth(HorseRow& row, const GrowthEntry& entry) {
    // Two entries for one horse could carry speed past 254 into the "not applicable" value or
    // wrap the byte; speed stops at 254.
    const std::uint32_t speed = std::uint32_t{row.speed} + entry.speedGain;
    row.speed = speed > kMaxGrownSpeed ? kMaxGrownSpeed : static_cast<std::uint8_t>(speed);
    Grow(row.guts, entry.gutsPoints);
    Grow(row.burst, entry.burstPoints);
    Grow(row.power, entry.powerPoints);
    Grow(row.flexibility, entry.flexibilityPoints);
    Grow(row.mentality, entry.mentalityPoints);
    Grow(row.wisdom, entry.wisdomPoints);
    Grow(row.health, entry.healthPoints);
}

void ApplyGrowthList(HorseRow& row, std::uint32_t tableIndex, const GrowthEntry* list,
                     std::int32_t count) {
    for (std::int32_t n = 0; list != nullptr && n < count; ++n) {
        if (list[n].tableIndex == tableIndex) ApplyGrowth(row, list[n]);
    }
}
