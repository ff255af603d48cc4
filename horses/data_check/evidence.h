// The inside of the data check: the game's tables as read for it, and the tallies its rules keep.
// A rule about a table's own records counts against that table; a rule about a record that an
// index of one table leads to counts on the pointer from that table to the other, and the check
// decides afterwards which of the two is to blame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/byte_reader.h"
#include "horses/data_check/data_check.h"
#include "horses/game_layout.h"

namespace data_check {

// Keys run from 1 to 15; arrays indexed by key have one unused place at 0.
constexpr int kKeySlots = kGameValueCount + 1;

// The bytes of a table as read. They are made without zeroing, since every byte is read into as
// soon as it is made: zeroing megabytes first cost the search for Zelkor.dat a fifth of its time,
// and making them one by one cost the fuzz engine a hook for every byte.
class TableBytes {
public:
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::uint8_t* data() { return bytes_.get(); }
    // Room for `capacity` bytes without a copy.
    void reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        if (size_ != 0) std::memcpy(bigger.get(), bytes_.get(), size_);
        bytes_ = std::move(bigger);
        capacity_ = capacity;
    }
    // Keeps the first bytes; new ones hold whatever the memory held until written.
    void resize(std::size_t size) {
        reserve(size);
        size_ = size;
    }
    // Gives back the room beyond the bytes held.
    void shrink_to_fit() {
        if (capacity_ == size_) return;
        std::unique_ptr<std::uint8_t[]> exact;
        if (size_ != 0) {
            exact = std::make_unique_for_overwrite<std::uint8_t[]>(size_);
            std::memcpy(exact.get(), bytes_.get(), size_);
        }
        bytes_ = std::move(exact);
        capacity_ = size_;
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// One table as read for the check: its records from the first one on, as far as they are mapped.
struct TableImage {
    const GameTable* table = nullptr;
    std::uint32_t address = 0;
    std::uint32_t records = 0;  // the records it has: its capacity, or the count that gives them
    std::uint32_t mapped = 0;   // the records from the first one on that could be read
    bool readable = false;      // whether it can be judged at all (see ReadTableImage)
    // The mapped records; every byte of it was read from the game.
    TableBytes bytes;

    bool Holds(std::uint32_t index) const { return readable && index < mapped; }
    // The bytes of record `index`; none when the table does not hold it. (Inline, as the rules
    // ask it of every slot of thousands of candidate tables.)
    std::span<const std::uint8_t> Record(std::uint32_t index) const {
        if (!Holds(index)) return {};
        return std::span(bytes.data() + std::size_t{index} * table->recordSize, table->recordSize);
    }
    // The `length` bytes at `offset` of record `index`; none when the table does not hold the
    // record or the field passes its end.
    std::span<const std::uint8_t> Field(std::uint32_t index, std::size_t offset,
                                        std::size_t length) const {
        return ByteReader(Record(index)).Bytes(offset, length);
    }
    // Decodes record `index` with a decoder of the layout. A record the table does not hold
    // decodes as one of zeros.
    template <std::uint32_t Size, class Decoded>
    Decoded Decode(std::uint32_t index, Decoded (*decode)(const std::uint8_t (&)[Size])) const {
        const std::span<const std::uint8_t> held = Record(index);
        // A record held whole is decoded where it lies: the check decodes every slot of every
        // table, and the search for Zelkor.dat does so thousands of times.
        if (held.size() >= Size)
            return decode(*reinterpret_cast<const std::uint8_t(*)[Size]>(held.data()));
        std::uint8_t record[Size] = {};
        std::copy_n(held.begin(), held.size(), record);
        return decode(record);
    }
    // True when every byte of record `index` is zero (or the table does not hold it).
    bool IsBlank(std::uint32_t index) const {
        if (index < blank_.size() && Holds(index)) return blank_[index] != 0;
        return IsBlankRecord(index);
    }
    // Notes which records are blank, once, for the rules that ask it of every slot again and
    // again; the bytes must not change after.
    void NoteBlankRecords();

private:
    bool IsBlankRecord(std::uint32_t index) const;
    std::vector<std::uint8_t> blank_;  // by record, where noted: 1 for a blank one
};

// Reads the first `records` records of `table` at `address` as far as they are mapped, and
// decides whether the table can be judged. The capacities are our own reading of the layout and
// a game may well keep fewer records, with nothing mapped behind them, so a table is judged by
// what is mapped, up to its records: the records from the first one on, up to the first that
// cannot be read, and the records that other tables lead to. It can be judged when its first
// record can be read (or it has none); a table that the readers walk whole only when every
// record can be read, as every refresh reads each one. A record behind the mapped ones that an
// index leads to cannot be read as a refresh would read it: the pointer rules count it
// (UnreadableRecordPointedAt).
TableImage ReadTableImage(GameMemory& memory, const GameTable& table, std::uint32_t address,
                          std::uint32_t records);

// The game as the check sees it.
struct GameImage {
    bool valueRead[kKeySlots] = {};
    std::uint32_t values[kKeySlots] = {};
    TableImage tables[kKeySlots];  // by the key of their address; none at DATA09
    // The dictionary's count, and whether it is one the layout allows. Without a sensible count
    // the dictionary is not read, and not judged.
    std::uint32_t dictionaryCount = 0;
    bool countSensible = false;

    bool Readable(int key) const { return tables[key].readable; }
    // Whether the table of `key` has a count value that cannot be used (DATA08 without DATA09).
    bool Unjudged(int key) const {
        const GameTable* t = tables[key].table;
        return valueRead[key] && t != nullptr && t->countValue != 0 && !countSensible;
    }
};

// Reads each of the fifteen values kept at `addresses` (addresses[0] is DATA01) on its own, then
// each table that a value locates with ReadTableImage.
GameImage ReadGameImage(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount]);

// Applies every rule to `game` and decides which values to blame: the check of the values kept at
// `addresses`, once their tables are read.
DataCheckReport JudgeGameImage(const GameImage& game,
                               const std::uint32_t (&addresses)[kGameValueCount]);

constexpr std::size_t kProblemCount =
    static_cast<std::size_t>(DataProblem::UnreadableRecordPointedAt) + 1;

// How many records the rules were applied to, how many broke one, and which rules they broke.
struct Tally {
    std::uint32_t checked = 0;
    std::uint32_t failed = 0;
    std::uint32_t byProblem[kProblemCount] = {};

    // One record: None when it kept every rule, else the rule it broke.
    void Count(DataProblem broken) { Add(broken, 1); }
    void Add(DataProblem broken, std::uint32_t records) {
        checked += records;
        if (broken == DataProblem::None) return;
        failed += records;
        byProblem[static_cast<std::size_t>(broken)] += records;
    }
    // The rule broken most often.
    DataProblem Problem() const;
};

// More than one record in ten breaking the rules makes a table implausible. A game keeps a few
// records that its other tables have moved on from (a horse whose dam has left the broodmare
// table), but memory that is not the table breaks a rule far more often than that.
constexpr std::uint32_t kTolerance = 10;
inline bool TooMany(const Tally& t) {
    return t.failed * std::uint64_t{kTolerance} > t.checked;
}

// Where the check has to weigh one table against another, only pointers of which at most one in
// a hundred fail count as sound: a pointer that fails less often than the tolerance but more
// often than that proves nothing either way.
constexpr std::uint32_t kSoundShare = 100;
inline bool Sound(const Tally& t) {
    return t.checked > 0 && t.failed * std::uint64_t{kSoundShare} <= t.checked;
}

// The rules on a table's own records.
struct OwnTally : Tally {
    int key = 0;
};

// The rules on the records that the indices of table `from` lead to in table `to`.
struct PointerTally : Tally {
    int from = 0;
    int to = 0;
};

// The tallies; a tally stays where it is while others are added.
struct Evidence {
    Evidence() = default;
    // The index below points into this object's own tallies.
    Evidence(const Evidence&) = delete;
    Evidence& operator=(const Evidence&) = delete;

    std::deque<OwnTally> own;
    std::deque<PointerTally> pointers;

    Tally& Own(int key);
    Tally& Pointer(int from, int to);

private:
    // The tally of each pair once it exists: the rules ask for one at every record they follow.
    PointerTally* pointerTally_[kKeySlots][kKeySlots] = {};
};

// What an entry of the name-piece dictionary holds: no text in either form, texts in the game's
// name code in both forms or in one only, or a text that is not in that code.
enum class EntryText : std::uint8_t { None, Decodes, OneForm, Broken };
EntryText NamePieceEntryText(const TableImage& dictionary, std::uint32_t index);
// Whether each form of an entry is zero-filled behind its text to the form's end, as a
// dictionary whose entries were cleared before their texts were written keeps them.
bool NamePieceEntryPadded(const TableImage& dictionary, std::uint32_t index);

// Whether a record that an index leads to holds what the rules ask of it there: an ability
// record or a historical entry is not blank, a free name piece has a text, and a pedigree is not
// blank and names a piece.
bool LedRecordHolds(int key, std::span<const std::uint8_t> record);
// The same for a pedigree, with what its names lead to: it is not blank and names a piece, and
// each of its pieces that leads to a dictionary entry or a free piece of `names` (where those
// tables and the count are read) finds a text there, as a horse's name does.
bool LedPedigreeHolds(const GameImage& names, std::span<const std::uint8_t> record);
// Whether the pedigree that a historical horse's entry names is one of `game`'s pedigree table
// that holds, as LedPedigreeHolds says; true where the pedigrees are not read.
bool HistoricalPedigreeHolds(const GameImage& game, std::span<const std::uint8_t> entry);

// Applies every rule on the tables' own records.
void CollectOwnEvidence(const GameImage& game, Evidence& evidence);

// Follows the indices of the tables that are not `implausible` by their own records into the
// tables they point into, and applies the rules on the records they lead to.
void CollectPointerEvidence(const GameImage& game, const bool (&implausible)[kKeySlots],
                            Evidence& evidence);
// The same where only the tallies that involve `key` are wanted: for a horse table, only the
// tables whose indices lead into it are walked, and its own (many candidates are judged).
void CollectPointerEvidenceOn(const GameImage& game, const bool (&implausible)[kKeySlots], int key,
                              Evidence& evidence);

// The indices of the other tables that lead into the table of one key, followed once, so that
// the rules on what they lead to can be applied to many tables in turn at that key: the search
// for Zelkor.dat tries hundreds of them. For the keys it Defers, Apply gives the tallies that
// involve the key exactly as CollectPointerEvidence gives them with the table at the key.
class PointerLeads {
public:
    // The tables that no rule follows far out of: the abilities, the free name pieces, the sire
    // and female lines, the historical horses (their entries lead to pedigrees) and the growth
    // tables (nothing leads into them; their own indices are followed).
    static bool Defers(int key);
    // `game` (its table at `key` is not looked at) must stay as it is while Apply is used.
    PointerLeads(const GameImage& game, const bool (&implausible)[kKeySlots], int key);
    void Apply(const TableImage& table, Evidence& evidence) const;
    // Whether nothing leads into the key's table at all (a growth table is judged by its own
    // indices: never).
    bool None() const { return leads_.empty() && !game_value::IsGrowthTable(key_); }
    // An index of table `from` that leads to record `index` of the deferred table.
    struct Lead {
        int from = 0;
        std::uint32_t index = 0;
    };
    // The indices followed into the key's table; for the count (which is no table), the first
    // name pieces that the names take from the dictionary's numbers.
    const std::vector<Lead>& Leads() const { return leads_; }

private:
    const GameImage& game_;
    bool implausible_[kKeySlots] = {};
    int key_;
    std::vector<Lead> leads_;
};

}  // namespace data_check
