// Whether the fifteen values of Zelkor.dat fit the game they are read from. Each value is read on
// its own, each table it locates is read as far as it is mapped (up to its full size), and the
// records are judged by the game's layout alone: empty-slot and absence marks, index fields
// against the tables they point into, records that indices lead to and that cannot be read,
// texts against the game's name code (code page 932 for female lines), overlapping tables and a
// sensible dictionary count. A value whose records break these rules is named, together with
// what failed and how often.
#pragma once

#include <cstdint>

#include "gamelink/game_link.h"
#include "gamelink/game_memory.h"
#include "gamelink/result_code.h"
#include "horses/game_tables.h"

// Unjudged: the value could not be judged, because another one it depends on is not usable (the
// dictionary without a usable count). It is not fine.
enum class DataVerdict : std::uint8_t { Fine, Unreadable, Implausible, Unjudged };

// Why a value is not fine. The problems from EmptySlotPointedAt on concern records that the
// indices of one table lead to in another: the check names the value it blames, and the other
// table of the two as `otherKey`. A table blamed for records led to that cannot be read is
// Unreadable, as a refresh that follows those indices fails to read them; a table blamed for
// indices that lead to records that cannot be read is Implausible.
enum class DataProblem : std::uint8_t {
    None,
    ValueUnreadable,        // the four bytes at the value's address cannot be read
    TableUnreadable,        // a table the readers walk whole cannot be read to its end
    FirstRecordUnreadable,  // the first record of the table cannot be read
    CountUnusable,          // the dictionary: DATA09 cannot be read or is not sensible
    CountTooLarge,          // DATA09 reaches into the free piece numbers
    Overlap,                // the table overlaps the table of `otherKey`
    NeitherHorseNorEmpty,   // a slot of zeros: no horse, and no empty mark either
    IndexPastTable,         // an index field past the records of the table it points into
    SharedAbilityRecord,    // a horse whose ability record another horse of its table has too
    NoNamePiece,            // a name with neither piece in a piece range
    UndecodableName,        // a text that is not the game's name code (female lines: code page 932)
    NoNamedLine,            // not one line has a name, although the game has horses
    FamilyWithoutLine,      // a female family whose two line indices name no line
    EmptySlotPointedAt,     // a sire, dam, mated stallion or growth record's horse: an empty slot
    BlankRecordPointedAt,   // an ability or pedigree record of zeros, or one naming no piece
    PieceBeyondCount,       // a first name piece numbered at or past the dictionary's count
    EmptyTextPointedAt,     // a name piece or a line without a text
    UnreadableRecordPointedAt,  // a record of the table that cannot be read (unmapped)
};

// What the check found for one value.
struct DataKeyCheck {
    std::uint32_t address = 0;  // where Zelkor.dat says the value is kept
    std::uint32_t value = 0;    // the value read there: a table's address, or DATA09's count
    DataVerdict verdict = DataVerdict::Fine;
    DataProblem problem = DataProblem::None;
    // The other table the problem involves, 0 for none: the one overlapping this one, the one
    // whose indices lead here, or (pointsIntoOther) the one this table's indices lead into.
    int otherKey = 0;
    bool pointsIntoOther = false;
    // Records that broke the rule of `problem`, and records the rule was applied to. For a table
    // that cannot be read to its end: the records that cannot be read, and its records.
    std::uint32_t failed = 0;
    std::uint32_t checked = 0;
};

struct DataCheckReport {
    DataKeyCheck keys[kGameValueCount];  // keys[n - 1] is DATAnn

    const DataKeyCheck& Key(int number) const { return keys[number - 1]; }
    int FineCount() const;
    bool AllFine() const { return FineCount() == kGameValueCount; }
};

// Checks the values kept at `addresses` (addresses[0] is DATA01) in `memory`.
DataCheckReport CheckGameData(GameMemory& memory,
                              const std::uint32_t (&addresses)[kGameValueCount]);

#ifdef _WIN32
// Finds the running game and the Zelkor.dat beside this program as a refresh does and checks the
// values. Fails as a refresh fails when the game is not running or Zelkor.dat is missing.
ResultCode CheckRunningGame(DataCheckReport& report);
#endif
