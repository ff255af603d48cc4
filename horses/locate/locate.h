// Finding the fifteen words of Zelkor.dat in the game, from its memory and the layout alone. The
// words are looked for among the static words of the game's program image, since only those
// stay where they are from one start of the game to the next. A word holding an address is
// taken for a table when the table there keeps the layout's rules and the tables it leads to and
// that lead to it agree with it, as the check judges them; the dictionary's count is looked for
// beside the dictionary's word. Where the layout cannot tell several words apart, all are
// reported and none is chosen.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/game_link.h"
#include "gamelink/game_memory.h"
#include "gamelink/memory_map.h"
#include "horses/data_check/data_check.h"

enum class LocateOutcome : std::uint8_t {
    Found,      // one value qualified
    Ambiguous,  // several values qualified and nothing in the layout tells them apart
    NotFound,   // no static word leads to a table that keeps the rules
};

// A value that qualified for a key, and the static words that hold it (ascending). Words that
// hold the same value are equally right; the first is the one written.
struct LocateCandidate {
    std::uint32_t value = 0;
    std::vector<std::uint32_t> words;
    // Of an undecided key: the table holds the same bytes as the first candidate's.
    bool sameAsFirst = false;
};

// A candidate let go of: its value, the rule it broke and the other table of that rule (0 for
// its own records).
struct LocateDeclined {
    std::uint32_t value = 0;
    DataProblem problem = DataProblem::None;
    int otherKey = 0;
    bool pointsIntoOther = false;  // the rule is on what this table's indices lead to there
};

struct LocatedKey {
    LocateOutcome outcome = LocateOutcome::NotFound;
    std::vector<LocateCandidate> candidates;  // Found: one; Ambiguous: every one that qualified
    // Ambiguous because more candidates were left than the search judges: the first few only,
    // of `left`.
    bool tooMany = false;
    std::uint32_t left = 0;
    // Candidates let go of, and the first few of them with the rule each broke: for a key not
    // found, why.
    std::uint32_t declinedCount = 0;
    std::vector<LocateDeclined> declined;

    // The word written for the key: the first word of the first candidate; 0 for none.
    std::uint32_t Word() const;
    std::uint32_t Value() const;
};

// What the search may hold besides the tables it finally chooses, whatever the game's memory: the
// table images it keeps while judging, what it read of the game, and its lists of static words
// and candidates. A game whose static data would take more ends the search (overBudget).
constexpr std::uint64_t kLocateMemoryBudget = std::uint64_t{64} << 20;

struct LocateReport {
    bool imageKnown = false;  // without the image's ranges nothing is searched
    bool cancelled = false;
    // The static words that may lead to tables, and their candidates, would not fit the budget:
    // nothing was decided.
    bool overBudget = false;
    LocatedKey keys[kGameValueCount];  // keys[n - 1] is DATAnn
    bool checked = false;              // every key has a word, and the check judged them
    DataCheckReport check;
    std::uint64_t staticWords = 0;  // words of the image read
    std::uint64_t trials = 0;       // combinations of tables judged
    std::uint64_t bytesRead = 0;    // bytes read from the game
    // The most the search held at once by its own count (images, read cache, word and
    // candidate lists), and the bytes of the tables it chose, which the final check reads.
    std::uint64_t peakBytes = 0;
    std::uint64_t chosenBytes = 0;

    const LocatedKey& Key(int number) const { return keys[number - 1]; }
    // Every key found, each one value, and the check found all fifteen fine.
    bool AllFound() const;
    // The words written for each key (0 where none).
    void Words(std::uint32_t (&addresses)[kGameValueCount]) const;
};

// Told how far the search has come; returns false to stop it. It is asked after every bounded
// piece of work: a block of static data, a candidate read or judged.
class LocateProgress {
public:
    virtual ~LocateProgress() = default;
    virtual bool Advance(std::uint32_t done, std::uint32_t total) = 0;
    // The work done so far, told right before each Advance: bytes read from the game and
    // candidates judged (read and screened, probed or tried with the others).
    virtual void Worked(std::uint64_t /*bytesRead*/, std::uint64_t /*judged*/) {}
};

LocateReport LocateGameData(GameMemory& memory, const GameMemoryMap& map,
                            LocateProgress* progress = nullptr);
