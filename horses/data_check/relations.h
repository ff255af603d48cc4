// What the data check's rules say about the tables as a whole, for the search for Zelkor.dat to
// ask instead of restating them: which tables show what they are by their own records, which
// tables' indices a judgment of each key follows, which keys bear on one another, how far the
// horses' indices reach, whether a growth table grows the player's horses, and which counts
// make the dictionary sound.
#pragma once

#include <cstdint>
#include <vector>

#include "horses/data_check/evidence.h"

namespace data_check {

// Tables that show what they are by what they hold: at least one record keeps their own rules.
// The others hold nothing their own rules look at, and are known by what leads to them.
bool ShowsItself(int key);

// Whether a blank slot of the table breaks its rules: the young horse, stallion and broodmare
// tables mark their empty slots, so there a slot of zeros holds neither a horse nor the mark;
// the layout knows no mark for the racehorse table, whose unused slots may well be zeros.
bool MarksEmptySlots(int key);

// The category tables: the horses, whose indices lead into most other tables.
bool IsCategory(int key);

// The tables whose candidates are many (any stretch of memory passes their own rules), and which
// are therefore judged only as far as the horses' indices into them reach.
bool ReachedFromHorses(int key);

// The tables whose records are there for the indices of other tables, all of which the rules
// follow: the sire lines (named by the pedigrees) and the female lines (by the families). The
// game keeps in them the lines it uses, so a record nothing leads to is mostly blank, while
// other memory read as such a table is in use throughout. (The abilities, free pieces, historical
// horses and families also hold records that the followed tables do not lead to: those of
// retired horses, of names not in use, of historical horses not yet born, of ancestors.)
bool HoldsWhatIsLedTo(int key);

// The tables (a bit per key) whose indices a judgment of `key` follows: the key's own table, the
// tables whose indices lead into it, and those that the rules pass through on the way.
std::uint32_t TablesFollowedFor(int key);

// Whether a rule joins the tables of `a` and `b`, so that a change of one may change what the
// check says of the other.
bool BearOnEachOther(int a, int b);

// The highest index + 1 that the horses of category table `from` (key `fromKey`) that the rules
// follow hold into table `to` (the abilities, the pedigrees or the historical horses).
std::uint32_t IndexReach(const TableImage& from, int fromKey, int to);

// Whether most records in use of a growth table belong to the player's horses (young horses of
// the player, the second owner and the sale list; the player's racehorses), and to different
// horses: the game keeps a horse's growth in one record, now and then two. Memory that is not a
// growth table names other slots, or the same slot over and over.
bool GrowsThePlayersHorses(const TableImage& growth, int key, const TableImage& horses);
// The same in parts, for many growth tables against many tables of horses: the slots that hold
// the player's horses (ascending), the slots a growth table's records in use name (ascending,
// one per record), and whether those grow the player's horses.
std::vector<std::uint32_t> PlayersSlots(const TableImage& horses, int horsesKey);
// The ability index of the horse in slot `i` of a category table, or the empty mark where the
// slot holds none the rules look at (retired stallions and broodmares stay in their tables but
// count as empty slots, as the readers skip them).
std::uint32_t HorsesAbility(const TableImage& t, int key, std::uint32_t i);
// The slots of a category table that hold a horse, whoever owns it (ascending).
std::vector<std::uint32_t> HorsesSlots(const TableImage& horses, int horsesKey);
struct GrownSlots {
    std::vector<std::uint32_t> slots;
};
GrownSlots GrownSlotsOf(const TableImage& growth, int growthKey);
// `share`: the records in use of which at least one in `share` must grow a player's horse (the
// rule asks half; a screen of a table's first records, a few of them, may ask less).
bool GrowsSlots(const GrownSlots& grown, const std::vector<std::uint32_t>& playersSlots,
                std::uint32_t share = 2);

// How a dictionary count fits the dictionary: the entries below the count are like the
// dictionary's own (texts that decode, zero-filled behind them where nearly all of its entries
// are), the entry at the count is none like them with both forms (a count does not cut the
// dictionary short; what follows a dictionary allocated to its entries is other memory, whose
// bytes often pass for the game's name code, but seldom in both forms and zero-filled like the
// entries), and every first name piece that the horses' names take from the dictionary lies
// below the count.
struct CountFit {
    std::uint32_t count = 0;
    std::uint32_t emptyBelow = 0;    // entries below the count without a text
    std::uint32_t unlikeBelow = 0;   // entries below it with a text, unlike the others
    std::uint32_t brokenBelow = 0;   // entries below the count whose text does not decode
    bool cutsShort = false;          // the entry at the count is one like the others, both forms
    std::uint32_t piecesBeyond = 0;  // first pieces named at or past the count
    std::uint32_t piecesNamed = 0;   // first pieces named from the dictionary's numbers

    // The count leaves the dictionary sound: at most one entry in a hundred below it without a
    // text or unlike the others, none that does not decode, none cut off, and the names' first
    // pieces below it.
    bool Sound() const;
    // How well the count fits, to choose among sound ones: the entries below it like the
    // dictionary's own, less those that are not. A count past the dictionary's end takes in
    // other memory; one short of it leaves entries out.
    std::int64_t Score() const;
};

// The dictionary read at its candidate (as far as any count may reach, TableRecords with the
// first free piece number) and the first pieces that the tables of `game` name, gathered once to
// judge many counts.
class DictionaryCounts {
public:
    // The first name pieces in the dictionary's numbers that the names of `game` take from it,
    // ascending: what a count must lie above. The dictionary and count of `game` are not looked
    // at, so many dictionaries can be judged with the same pieces.
    static std::vector<std::uint32_t> FirstPieces(const GameImage& game);

    DictionaryCounts(std::vector<std::uint32_t> firstPieces, const TableImage& dictionary);
    CountFit Fit(std::uint32_t count) const;
    // No count past this one is Sound: the entries past what was read hold no text, and the
    // first that does not decode ends the dictionary.
    std::uint32_t MostSoundCount() const { return mostSound_; }

private:
    std::vector<std::uint32_t> emptyUpTo_;     // entries without a text below n, by n
    std::vector<std::uint32_t> brokenUpTo_;    // entries whose text does not decode below n
    std::vector<std::uint32_t> textUpTo_;      // entries with a text below n
    std::vector<std::uint32_t> unpaddedUpTo_;  // of those, entries not zero-filled behind it
    std::vector<bool> decodes_;                // by entry: both forms decode
    std::vector<bool> padded_;                 // by entry
    std::vector<std::uint32_t> firstPieces_;   // ascending
    std::uint32_t mostSound_ = 0;
};

}  // namespace data_check
