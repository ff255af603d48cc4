// The operations the four readers share: read one record of the game through the open game link
// and decode it, build names out of the game's name pieces, look up the names of sire lines,
// female lines and historical horses, and test a horse against the age and region selections.
//
// Every operation but the two tests returns Success, UnexpectedError (the link is closed where
// it is checked, or an argument is missing) or MemoryReadFailed (a read of the game failed), and
// stops at its first failure. Every text it writes is bounded by the size of its result field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamelink/result_code.h"
#include "horses/game_layout.h"

// Result fields: a horse name (32 bytes and terminator), a name piece (31 and terminator), a
// female line name (52 and terminator, code page 932).
constexpr std::size_t kHorseNameSize = 33;
constexpr std::size_t kNamePieceSize = kNamePieceFormLength + 1;
constexpr std::size_t kFemaleLineNameSize = kFemaleLineNameLength + 1;

// Category records: check that the link is open, then read record `index` of the table and keep
// its address.
ResultCode ReadYoungHorseRecord(std::uint32_t index, YoungHorseRecord* record);
ResultCode ReadRacehorseRecord(std::uint32_t index, RacehorseRecord* record);
ResultCode ReadStallionRecord(std::uint32_t index, StallionRecord* record);
ResultCode ReadBroodmareRecord(std::uint32_t index, BroodmareRecord* record);

// The ability record `index` and its address; with a closed link the read fails.
ResultCode ReadAbilityRecord(std::uint32_t index, AbilityRecord* record);

// Name piece `piece`: below the dictionary's count, its kana form or (alphabet) its alphabet
// form; from 20000 to 46000 the free piece of that number, which has one form only; any other
// number is an empty piece.
ResultCode ReadNamePiece(std::uint32_t piece, bool alphabet, char (&text)[kNamePieceSize]);

// Joins two name pieces into `name` (`size` bytes, zero-filled, at most size - 1 used). With
// alphabet set, a space goes between a first piece of at most 30 bytes that does not end with a
// full stop and a second piece that starts with a capital letter.
ResultCode ComposeName(std::uint32_t piece1, std::uint32_t piece2, bool alphabet, char* name,
                       std::size_t size);

// The joining rule of ComposeName on two pieces already read (each terminated, at most 31 bytes):
// for callers that hold the name pieces in memory.
void JoinNamePieces(const char* first, const char* second, bool alphabet, char* name,
                    std::size_t size);

// Pedigree record `index` and the horse's name, in its alphabet form when the record says it has
// one and kana names are not forced.
ResultCode ReadPedigree(std::uint32_t index, PedigreeRecord* pedigree,
                        char (&name)[kHorseNameSize]);

// The name of sire line `index`: the text up to its terminator, exactly 16 bytes when it has
// none. `name` is zero-filled and receives at most size - 1 bytes.
ResultCode ReadSireLineName(std::uint32_t index, char* name, std::size_t size);

// The name of the female line of female family `familyIndex`: the family's branch line when that
// is a line of the table, else its family line. A family whose two indices both lie outside the
// line table has no line and gives an empty name.
ResultCode ReadFemaleLineName(std::uint32_t familyIndex, char (&name)[kFemaleLineNameSize]);

// The name of historical horse `historicalIndex`, in its alphabet form when kana names are not
// forced and `farmCode` lies outside Japan; zero-filled field of `size` bytes.
ResultCode ReadHistoricalName(std::uint32_t historicalIndex, std::uint32_t farmCode, char* name,
                              std::size_t size);

// Bit ageCode - 1 of `ageMask` for age codes 1 to 5, bit 5 for every other age code.
bool IsAgeSelected(std::uint8_t ageMask, std::uint32_t ageCode);

// The farm's region bit in `regionMask`: kAmericaBit (32, 220 to 238), kEuropeBit (33, 239 to
// 259), kJapanBit (every other code up to 219). Codes from 260 belong to no region.
bool IsRegionSelected(std::uint8_t regionMask, std::uint32_t farmCode);

// The three places the "自" box selects for stallions and broodmares.
bool IsPlayerFarm(std::uint32_t farmCode);
