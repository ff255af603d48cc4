// The search for the fifteen words as a constraint problem. The keys are its variables and the
// values of the game's static words their candidates. Each table's own rules screen its
// candidates once; the check's rules between two tables (what the indices of one find in the
// other) then narrow every key against the keys decided so far, and a change of one key judges
// again only the keys it bears on. Where that settles nothing more, the tie-breaks, one ordered
// list, narrow one key, and the rules take over again. What is still left several ways is
// reported undecided.
#include "horses/locate/locate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "gamelink/read_cache.h"
#include "horses/data_check/evidence.h"
#include "horses/data_check/relations.h"
#include "horses/game_tables.h"
#include "horses/locate/held_tables.h"
#include "horses/locate/search_pace.h"
#include "horses/locate/static_words.h"

using namespace data_check;
using namespace game_value;
using namespace locate;

namespace {

// The memory budget's shares. The images let go of stay in memory up to kIdleBytes, since the
// next judgments take the same ones up again; past it the oldest are read again when needed.
constexpr std::uint64_t kIdleBytes = std::uint64_t{8} << 20;
// The search reads the same stretches again and again (a table's first records, then all of it,
// and the same memory as several tables); what it read is kept up to this many bytes, so that
// the game is read about once. Past it, what is kept is let go of and fetching starts again. (On
// the game-like world the search goes back over about 30 MB: with 24 MB kept it read the game's
// 56 MB 23 times over, with 32 MB 14 times.)
constexpr std::uint64_t kReadCacheBytes = std::uint64_t{32} << 20;
// The lists of static words and candidates; a game whose static data needs more is not searched.
constexpr std::uint64_t kListBytes = std::uint64_t{16} << 20;
static_assert(kIdleBytes + kReadCacheBytes + kListBytes + (std::uint64_t{8} << 20) <=
                  kLocateMemoryBudget,
              "room is left for the tables in use");

// The bytes of a candidate's first records in use, judged before it is read whole.
constexpr std::uint32_t kFirstBytes = 16 * 1024;
// Before those, a glance at its first few records in use: memory that is no such table fails
// nearly all of them, a table keeps the rules in nine of ten, so more than half failing of at
// least half in use lets it go. (Tens of thousands of heap words are tried for every table.)
constexpr std::uint32_t kGlanceRecords = 24;
// The records that the decided tables lead to in a candidate, spread over its indices, that are
// looked at before it is read whole; a quarter of them failing lets it go (a table keeps the
// rules in nine records of ten, memory that is none fails nearly everywhere).
constexpr std::uint32_t kLeadSamples = 64;
constexpr std::uint32_t kLeadSampleFailShare = 4;
constexpr std::uint32_t kMoreLeadSamples = 256;
// The first records of a growth table looked at before it is read whole.
constexpr std::uint32_t kGrowthFirstRecords = 16;
constexpr std::uint32_t kGrowthFirstShare = 4;
// The first megabyte of the address space is the system's, not memory a game allocates: a process
// keeps its environment, its parameters and (on Windows XP) its first thread's stack there, Wine
// its DOS area, and a 64-bit process under Wine its loader's heaps.
constexpr std::uint32_t kSystemLowMemory = 0x100000;
// Blocks of at least this many bytes are allocations of their own, at a 64 KiB boundary plus a
// small header.
constexpr std::uint64_t kLargeAllocation = 0x80000;
constexpr std::uint32_t kLargeAlignment = 0x10000;
constexpr std::uint32_t kLeastLargeHeader = 8, kMostLargeHeader = 0x40;
// Views of a growth table are told apart where the records they share grow at least this many
// horses.
constexpr std::uint32_t kLeastAlikeRecords = 4;
// Pairs of views of a growth table compared at most, and the most memory read for one chain of
// them.
constexpr std::size_t kMostAlikePairs = 65536;
constexpr std::uint64_t kMostAlikeBytes = 8 << 20;
// The records nothing leads to that a tie-break looks at in each candidate, spread over the table.
constexpr std::uint32_t kUnledSamples = 64;
// A key with more candidates than this left to read whole is left undecided, with the first
// few named, rather than judged at a cost that grows with the game's static words.
constexpr std::size_t kMostJudged = 256;
constexpr std::size_t kNamedWhenTooMany = 8;
// The candidates let go of that a report names, with the rule each broke.
constexpr std::size_t kDeclinedNamed = 3;
// Progress: reading the image, screening, then solving.
constexpr std::uint32_t kReadShare = 200;
constexpr std::uint32_t kScreenShare = 400;

// The tie-breaks BreakTie knows, numbered from 1 in the order they are tried.
constexpr int kTieBreaks = 12;

// The order in which keys are narrowed by each tie-break: the horses first, whose indices lead
// into most other tables.
constexpr int kOrder[] = {kYoungHorses,      kRacehorses, kStallions,        kBroodmares,
                          kAbilities,        kPedigrees,  kHistoricalHorses, kRacehorseGrowth,
                          kYoungHorseGrowth, kSireLines,  kNamePieces,       kFreeNamePieces,
                          kFemaleFamilies,   kFemaleLines};

// The game's memory as the map describes it: a read of anything the map does not list as
// readable fails, as in a whole snapshot. (Wine lets a read of reserved memory that was never
// committed succeed; such memory must not make a table look longer than it is.)
class MappedMemory : public GameMemory {
public:
    MappedMemory(GameMemory& memory, const GameMemoryMap& map) : memory_(memory), map_(map) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        return map_.Readable(address, size) && memory_.Read(address, buffer, size);
    }

private:
    GameMemory& memory_;
    const GameMemoryMap& map_;
};

// The game's memory, counting the bytes read from it.
class CountedMemory : public GameMemory {
public:
    CountedMemory(GameMemory& memory, std::uint64_t& bytes) : memory_(memory), bytes_(bytes) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        bytes_ += size;
        return memory_.Read(address, buffer, size);
    }

private:
    GameMemory& memory_;
    std::uint64_t& bytes_;
};

// The highest index + 1 that a category table's horses hold into the abilities, the pedigrees
// and the historical horses.
constexpr int kReachedTables[] = {kAbilities, kPedigrees, kHistoricalHorses};
using Reach = std::array<std::uint32_t, std::size(kReachedTables)>;

// A value that may be a key's table.
struct Candidate {
    std::uint32_t value = 0;
    std::uint32_t sound = 0;  // records that kept the table's own rules
    Reach reach{};            // for the category tables
};

// What the check's rules between a candidate and the decided tables say of it. Unjudged: no
// index of a decided table leads into it or out of it (or a growth table's horses are not
// decided).
enum class Probe : std::uint8_t { Sound, Tolerated, Failing, Unjudged };

// A probe, and the rule broken most often where it failed.
struct Verdict {
    Probe probe = Probe::Unjudged;
    DataProblem problem = DataProblem::None;
    int otherKey = 0;
    bool pointsIntoOther = false;
};

// The records at or after `records` that a table is screened at: its capacity; the dictionary
// as far as a count may reach.
std::uint32_t ScreenRecords(const GameTable& t) {
    return TableRecords(t, kFirstFreeNamePiece);
}

// The tally of a table's own rules on it alone.
Tally OwnTallyOf(TableImage& image, int key) {
    GameImage g;
    g.valueRead[key] = true;
    g.values[key] = image.address;
    g.tables[key] = std::move(image);
    Evidence evidence;
    CollectOwnEvidence(g, evidence);
    image = std::move(g.tables[key]);
    return evidence.Own(key);
}

// Whether the keys known by what leads to them wait for a decided table leading there.
bool KnownByLeads(int key) {
    return !ShowsItself(key) && key != kNamePieceCount;
}

class Search {
public:
    Search(GameMemory& memory, const GameMemoryMap& map, LocateProgress* progress)
        : counted_(memory, report_.bytesRead),
          cache_(counted_, kReadCacheBytes, true),
          memory_(cache_, map),
          map_(map),
          pace_(progress, report_.bytesRead),
          held_(kIdleBytes) {}

    LocateReport Run() {
        report_.imageKnown = !map_.image.empty();
        if (!report_.imageKnown) return report_;
        try {
            words_.Read(memory_, map_, pace_, kReadShare, kListBytes);
            report_.staticWords = words_.WordsRead();
            NoteMemory();
            Screen();
            Solve();
        } catch (const Stopped&) {
            report_.cancelled = true;
            return Finish();
        } catch (const OverBudget&) {
            report_.overBudget = true;
            return Finish();
        }
        Conclude();
        return Finish();
    }

private:
    // What every judgment depends on besides the candidate judged: the keys that stand decided
    // and the count. A key judged again with the same is judged the same.
    using Signature_t = std::array<int, kKeySlots + 1>;
    Signature_t Signature() const {
        Signature_t s{};
        std::copy(std::begin(representative_), std::end(representative_), s.begin());
        s[kKeySlots] = static_cast<int>(count_);
        return s;
    }

    LocateReport Finish() {
        NoteMemory();
        return std::move(report_);
    }

    std::uint64_t ListBytes() const {
        std::uint64_t bytes = words_.Bytes() + verdicts_.size() * kVerdictBytes;
        for (int key = 0; key < kKeySlots; ++key) {
            bytes +=
                cands_[key].capacity() * sizeof(Candidate) + domain_[key].capacity() * sizeof(int);
        }
        return bytes;
    }
    void NoteMemory() {
        report_.peakBytes =
            std::max(report_.peakBytes, held_.Bytes() + ListBytes() + kReadCacheBytes);
    }
    // Adds a candidate only while the lists fit their budget.
    void AddCandidate(int key, const Candidate& c) {
        std::vector<Candidate>& list = cands_[key];
        if (list.size() == list.capacity()) {
            const std::size_t more = std::max<std::size_t>(16, list.capacity());
            if (ListBytes() + more * (sizeof(Candidate) + sizeof(int)) > kListBytes)
                throw OverBudget{};
            list.reserve(list.capacity() + more);
        }
        list.push_back(c);
    }

    // Notes a candidate let go of and the rule it broke, for the report.
    void Decline(int key, std::uint32_t value, DataProblem problem, int otherKey,
                 bool pointsIntoOther = false) {
        LocatedKey& located = report_.keys[key - 1];
        ++located.declinedCount;
        if (located.declined.size() < kDeclinedNamed) {
            located.declined.push_back({value, problem, otherKey, pointsIntoOther});
        }
    }

    // ---- The candidates and their own rules --------------------------------------------------

    // The candidates of every key: the values of the static words at which its table can be read
    // as far as it must be, and, for the tables that show themselves, whose records keep its own
    // rules, those keeping them best first.
    void Screen() {
        std::uint32_t step = 0;
        const std::vector<StaticWord>& pointers = words_.Pointers();
        for (const GameTable& table : kGameTables) {
            const int key = table.addressValue;
            const std::uint64_t needed =
                std::uint64_t{table.walked ? ScreenRecords(table) : 1} * table.recordSize;
            for (std::size_t w = 0; w < pointers.size(); ++w) {
                const std::uint32_t value = pointers[w].value;
                if (w > 0 && pointers[w - 1].value == value) continue;
                if (!map_.Readable(value, needed)) continue;
                if (ShowsItself(key)) {
                    ReadAndScreen(table, value);
                } else {
                    AddCandidate(key, Candidate{value});
                }
            }
            std::vector<int>& domain = domain_[key];
            for (std::size_t i = 0; i < cands_[key].size(); ++i) {
                domain.push_back(static_cast<int>(i));
            }
            std::stable_sort(domain.begin(), domain.end(), [&](int a, int b) {
                return cands_[key][a].sound > cands_[key][b].sound;
            });
            ++step;
            pace_.Advance(kReadShare +
                          static_cast<std::uint32_t>(step * kScreenShare / kGameTableCount));
        }
        NoteMemory();
    }

    // Reads a candidate and keeps it when it can be read as far as it must and its own records
    // keep the rules: first its first records in use, then all of it.
    void ReadAndScreen(const GameTable& table, std::uint32_t value) {
        const int key = table.addressValue;
        const std::uint32_t records = ScreenRecords(table);
        pace_.Judged();
        if (key == kNamePieces) return ScreenDictionary(table, value);
        // Memory that is no such table breaks its rules nearly everywhere, and where it starts.
        // A table that marks its empty slots may keep a blank first stretch (slots not yet in
        // use); it is judged from its first slot that is not blank.
        const auto failsFirst = [&](std::uint32_t firstRecords, bool glance) {
            TableImage first = ReadTableImage(memory_, table, value, firstRecords);
            if (!first.readable) return true;
            std::uint32_t blank = 0;
            while (MarksEmptySlots(key) && blank < first.mapped && first.IsBlank(blank)) ++blank;
            if (blank > 0 && blank < first.mapped) {
                first = ReadTableImage(memory_, table, value + blank * table.recordSize,
                                       std::min(firstRecords, records - blank));
            }
            // A first stretch all blank is judged with the whole table below.
            if (blank >= first.mapped) return false;
            const Tally own = OwnTallyOf(first, key);
            const bool fails = glance
                                   ? own.checked * 2 >= firstRecords && own.failed * 2 > own.checked
                                   : TooMany(own);
            if (fails) Decline(key, value, own.Problem(), 0);
            return fails;
        };
        const std::uint32_t firstRecords =
            std::min(records, std::max(1u, kFirstBytes / table.recordSize));
        if (kGlanceRecords < firstRecords && failsFirst(kGlanceRecords, true)) return;
        if (firstRecords < records && failsFirst(firstRecords, false)) return;
        TableImage image = ReadTableImage(memory_, table, value, records);
        if (!image.readable) return Decline(key, value, DataProblem::FirstRecordUnreadable, 0);
        const Tally own = OwnTallyOf(image, key);
        const std::uint32_t sound = own.checked - own.failed;
        if (TooMany(own) || sound == 0) {
            return Decline(key, value,
                           sound == 0 && !TooMany(own) ? DataProblem::NoNamedLine : own.Problem(),
                           0);
        }
        Candidate c{value, sound};
        if (IsCategory(key)) {
            for (std::size_t t = 0; t < c.reach.size(); ++t) {
                c.reach[t] = IndexReach(image, key, kReachedTables[t]);
            }
        }
        AddCandidate(key, c);
        const int index = static_cast<int>(cands_[key].size() - 1);
        held_.Keep(key, index, std::move(image));
        held_.Release(key, index);
        NoteMemory();
    }

    // A dictionary shows itself by a count that fits it: it is read as far as a count may reach
    // (up to its first entry whose text does not decode, as a dictionary allocated to its
    // entries may be followed by any memory), and kept when a count fits it alone, the most
    // entries first.
    void ScreenDictionary(const GameTable& table, std::uint32_t value) {
        GameImage alone;
        alone.valueRead[kNamePieces] = true;
        alone.tables[kNamePieces] = ReadDictionary(table, value);
        const std::vector<std::uint32_t> fitting = FittingCountsOf(alone, {});
        TableImage image = std::move(alone.tables[kNamePieces]);
        if (fitting.empty()) return Decline(kNamePieces, value, DataProblem::CountUnusable, 0);
        AddCandidate(kNamePieces, Candidate{value, fitting.back()});
        const int index = static_cast<int>(cands_[kNamePieces].size() - 1);
        held_.Keep(kNamePieces, index, std::move(image));
        held_.Release(kNamePieces, index);
        NoteMemory();
    }

    // Reads a dictionary up to its first entry whose text does not decode (a count stops before
    // it; that entry stays, so that a count there is seen not to cut it short), or until it has
    // more entries without a text than any sound count allows, in growing pieces.
    TableImage ReadDictionary(const GameTable& table, std::uint32_t value) {
        const std::uint32_t most = ScreenRecords(table);
        constexpr std::uint32_t kMostEmpty = kFirstFreeNamePiece / kSoundShare;
        for (std::uint32_t records = std::min(most, 256u);; records = std::min(most, records * 4)) {
            TableImage image = ReadTableImage(memory_, table, value, records);
            std::uint32_t empty = 0, entry = 0;
            for (; entry < image.mapped; ++entry) {
                const EntryText text = NamePieceEntryText(image, entry);
                if (text == EntryText::Broken || (text == EntryText::None && ++empty > kMostEmpty))
                    break;
            }
            if (entry < image.mapped || image.mapped < records || records == most) {
                image.mapped = std::min(image.mapped, entry + 1);
                image.records = image.mapped;
                image.bytes.resize(std::size_t{image.mapped} * table.recordSize);
                image.bytes.shrink_to_fit();  // held by its size: nothing beyond it stays
                return image;
            }
            pace_.Tick();
        }
    }

    // The image of a candidate, read again when it was dropped.
    TableImage& Hold(int key, int index) {
        if (TableImage* held = held_.Find(key, index)) return *held;
        const GameTable& table = *TableOfGameValue(key);
        pace_.Judged();
        // A dictionary is read again as far as it was screened.
        const std::uint32_t value = cands_[key][index].value;
        TableImage& image = held_.Keep(
            key, index,
            key == kNamePieces ? ReadDictionary(table, value)
                               : ReadTableImage(memory_, table, value, ScreenRecords(table)));
        NoteMemory();
        return image;
    }

    // ---- Judging candidates against the decided keys -----------------------------------------

    // The candidate that stands for a key when others are judged: its only one, or its first when
    // every one left holds the same bytes (a table kept twice leads where its copy leads).
    int Representative(int key) const { return representative_[key]; }

    void NoteRepresentative(int key) {
        const std::vector<int>& domain = domain_[key];
        // A key known by what leads to it stands for nothing until a decided table led there.
        int chosen = domain.size() == 1 && (!KnownByLeads(key) || judged_[key]) ? domain[0] : -1;
        if (domain.size() > 1 && domain.size() <= 4 && (!KnownByLeads(key) || judged_[key])) {
            // A dictionary is the same as far as the count that fits it alone: it was read up to
            // whatever memory follows it, which differs from copy to copy.
            const auto compared = [&](int index, const TableImage& image) {
                const std::size_t entries =
                    key == kNamePieces
                        ? std::size_t{cands_[key][index].sound} * TableOfGameValue(key)->recordSize
                        : image.bytes.size();
                return std::min(entries, image.bytes.size());
            };
            bool same = true;
            const TableImage& first = Hold(key, domain[0]);
            const std::vector<std::uint8_t> bytes(first.bytes.data(),
                                                  first.bytes.data() + compared(domain[0], first));
            held_.Release(key, domain[0]);
            for (std::size_t i = 1; same && i < domain.size(); ++i) {
                const TableImage& other = Hold(key, domain[i]);
                same = compared(domain[i], other) == bytes.size() &&
                       (bytes.empty() ||
                        std::memcmp(other.bytes.data(), bytes.data(), bytes.size()) == 0);
                held_.Release(key, domain[i]);
            }
            if (same) chosen = domain[0];
        }
        representative_[key] = chosen;
    }

    // The choice of every key for judging: the representatives, with `key` at `index`.
    struct Choice {
        int of[kKeySlots];
    };
    Choice ChoiceWith(int key, int index) const {
        Choice c;
        for (int k = 0; k < kKeySlots; ++k) c.of[k] = representative_[k];
        if (key > 0 && key != kNamePieceCount) c.of[key] = index;
        return c;
    }

    // The tables of `choice` moved into `game` for judging, with the count that stands or, for a
    // dictionary on trial (`trying`), the one that fits it; Restore moves them back.
    struct Trying {
        Choice choice;
        std::uint32_t readRecords = 0, readMapped = 0;
        bool readReadable = false;
    };
    void Assemble(const Choice& choice, int trying, GameImage& game, Trying& t) {
        t.choice = choice;
        for (const GameTable& table : kGameTables) game.tables[table.addressValue].table = &table;
        for (int k = 1; k <= kGameValueCount; ++k) {
            if (k == kNamePieceCount || choice.of[k] < 0) {
                t.choice.of[k] = -1;
                continue;
            }
            TableImage& image = Hold(k, choice.of[k]);
            game.valueRead[k] = true;
            game.values[k] = cands_[k][choice.of[k]].value;
            game.tables[k] = std::move(image);
        }
        std::uint32_t count = count_;
        if (trying == kNamePieces && game.valueRead[kNamePieces]) {
            // Counts that fit equally well judge the decided names alike: the least stands.
            const std::vector<std::uint32_t> fitting = FittingCounts(game);
            count = fitting.empty() ? 0 : fitting.front();
        }
        if (count != 0) {
            game.valueRead[kNamePieceCount] = true;
            game.values[kNamePieceCount] = count;
            game.dictionaryCount = count;
            game.countSensible = count <= kFirstFreeNamePiece;
        }
        // The dictionary was read as far as any count may reach; the rules see it as far as
        // this count says.
        TableImage& dictionary = game.tables[kNamePieces];
        t.readRecords = dictionary.records;
        t.readMapped = dictionary.mapped;
        t.readReadable = dictionary.readable;
        if (game.valueRead[kNamePieces] && game.countSensible) {
            dictionary.records = TableRecords(*dictionary.table, count);
            dictionary.mapped = std::min(dictionary.mapped, dictionary.records);
            dictionary.readable = dictionary.mapped > 0 || dictionary.records == 0;
        }
    }
    void Restore(GameImage& game, const Trying& t) {
        TableImage& dictionary = game.tables[kNamePieces];
        dictionary.records = t.readRecords;
        dictionary.mapped = t.readMapped;
        dictionary.readable = t.readReadable;
        for (int k = 1; k <= kGameValueCount; ++k) {
            if (k == kNamePieceCount || t.choice.of[k] < 0 || !game.valueRead[k]) continue;
            TableImage* held = held_.Find(k, t.choice.of[k]);
            if (held != nullptr) *held = std::move(game.tables[k]);
            // Candidates on trial are let go of at once: thousands may be tried, and holding
            // them all would pass the budget.
            held_.Release(k, t.choice.of[k]);
        }
    }

    // The tables a judgment of `key` follows the indices of (a bit per key).
    static std::uint32_t Followed(int key) {
        std::uint32_t followed = TablesFollowedFor(key) | (1u << key);
        // The count is judged through the dictionary and the names that lead into it.
        if (key == kNamePieceCount)
            followed |= TablesFollowedFor(kNamePieces) | (1u << kNamePieces);
        return followed;
    }

    // The tables whose indices are not followed in a judgment of `key`.
    static void IgnoredFor(int key, bool (&ignored)[kKeySlots]) {
        const std::uint32_t followed = Followed(key);
        for (int k = 0; k < kKeySlots; ++k) ignored[k] = (followed & (1u << k)) == 0;
    }

    // What the tallies involving `key` say: `into`, only those that lead into its table.
    static Verdict VerdictOf(int key, const Evidence& evidence, bool horsesDecided,
                             bool growthFitsItsHorses, bool into) {
        const auto involves = [key, into](const PointerTally& t) {
            return (t.from == key && !into) || t.to == key ||
                   (key == kNamePieceCount && t.to == kNamePieces);
        };
        Verdict v;
        bool any = false, sound = true, tolerated = true;
        for (const PointerTally& t : evidence.pointers) {
            if (!involves(t) || t.checked == 0) continue;
            any = true;
            sound &= Sound(t);
            if (TooMany(t) && tolerated) {
                tolerated = false;
                v.problem = t.Problem();
                v.otherKey = t.from == key ? t.to : t.from;
                v.pointsIntoOther = t.from == key;
            }
        }
        if (!any || !horsesDecided) return v;
        if (!growthFitsItsHorses && tolerated) {
            v.problem = DataProblem::EmptySlotPointedAt;
            v.otherKey = GrownTable(key);
            v.probe = Probe::Failing;
            return v;
        }
        v.probe = sound ? Probe::Sound : tolerated ? Probe::Tolerated : Probe::Failing;
        return v;
    }

    // Judges candidate `index` of `key` against the decided keys: `into`, only by the indices
    // that lead into it. Both verdicts come from one walk, and are kept until a decided key or
    // the count changes.
    Verdict Judge(int key, int index, bool into) {
        const auto at = std::pair{key, index};
        auto known = verdicts_.find(at);
        if (known == verdicts_.end() || known->second.at != Signature()) {
            const Verdicts v = JudgeAnew(key, index);
            // Kept only while the lists fit their budget; past it, judged anew each time.
            if (known != verdicts_.end()) {
                known->second = v;
            } else if (ListBytes() + kVerdictBytes <= kListBytes) {
                verdicts_.emplace(at, v);
            }
            return into ? v.into : v.all;
        }
        return into ? known->second.into : known->second.all;
    }
    struct Verdicts {
        Signature_t at;
        Verdict all, into;
    };
    // The game with candidate `index` of `key` among the decided tables, and the tallies of the
    // rules between them; Restore gives the tables back. True, with no rule walked, for a
    // dictionary that no count fits while decided names take pieces from it: it fails there
    // (without a count its rules would not be judged at all).
    bool AssembleEvidence(int key, int index, GameImage& game, Trying& trying, Evidence& evidence) {
        Assemble(ChoiceWith(key, index), key, game, trying);
        const bool countless =
            key == kNamePieces && !game.valueRead[kNamePieceCount] && !firstPieces_.empty();
        if (countless) return true;
        bool ignored[kKeySlots];
        IgnoredFor(key, ignored);
        CollectPointerEvidenceOn(game, ignored, key, evidence);
        return false;
    }
    Verdicts JudgeAnew(int key, int index) {
        GameImage game;
        Trying trying;
        Evidence evidence;
        const bool countless = AssembleEvidence(key, index, game, trying, evidence);
        const bool growth = IsGrowthTable(key);
        const bool horsesDecided = !growth || game.valueRead[GrownTable(key)];
        const bool fits =
            !growth || (horsesDecided && game.valueRead[key] &&
                        GrowsThePlayersHorses(game.tables[key], key, game.tables[GrownTable(key)]));
        Restore(game, trying);
        pace_.Judged();
        if (countless) {
            const Verdict failing{Probe::Failing, DataProblem::PieceBeyondCount, kNamePieceCount};
            return {Signature(), failing, failing};
        }
        return {Signature(), VerdictOf(key, evidence, horsesDecided, fits, false),
                VerdictOf(key, evidence, horsesDecided, fits, true)};
    }

    // The same for many candidates of a table that no rule follows far out of: the indices of the
    // decided tables are followed once, and what they lead to is looked up in each candidate.
    std::vector<Verdict> JudgeByLeads(int key, const std::vector<int>& pool) {
        std::vector<Verdict> verdicts(pool.size());
        GameImage game;
        Trying trying;
        Assemble(ChoiceWith(key, -1), key, game, trying);
        bool ignored[kKeySlots];
        IgnoredFor(key, ignored);
        const PointerLeads leads(game, ignored, key);
        const bool growth = IsGrowthTable(key);
        const bool horsesDecided = !growth || game.valueRead[GrownTable(key)];
        if (!leads.None() && horsesDecided) {
            for (std::size_t n = 0; n < pool.size(); ++n) {
                TableImage& image = Hold(key, pool[n]);
                Evidence evidence;
                if (image.readable) leads.Apply(image, evidence);
                const bool fits =
                    !growth || (image.readable &&
                                GrowsThePlayersHorses(image, key, game.tables[GrownTable(key)]));
                verdicts[n] = VerdictOf(key, evidence, horsesDecided, fits, false);
                // The table's own rules hold as well (the free pieces' texts decode).
                const Tally own = image.readable ? OwnTallyOf(image, key) : Tally{};
                if (TooMany(own)) verdicts[n] = {Probe::Failing, own.Problem(), 0};
                if (!image.readable)
                    verdicts[n] = {Probe::Failing, DataProblem::FirstRecordUnreadable, 0};
                held_.Release(key, pool[n]);
                pace_.Judged();
            }
        }
        Restore(game, trying);
        return verdicts;
    }

    // The indices of the decided tables that lead into the table of `key`, ascending and once
    // each; none where no decided table leads there. `from`: the table of the first of them.
    std::vector<std::uint32_t> LeadIndices(int key, int& from) {
        GameImage game;
        Trying trying;
        Assemble(ChoiceWith(key, -1), key, game, trying);
        bool ignored[kKeySlots];
        IgnoredFor(key, ignored);
        const PointerLeads leads(game, ignored, key);
        std::vector<std::uint32_t> indices;
        for (const PointerLeads::Lead& lead : leads.Leads()) indices.push_back(lead.index);
        from = leads.Leads().empty() ? 0 : leads.Leads().front().from;
        Restore(game, trying);
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        return indices;
    }

    // Lets go of the candidates of a key known by what leads to it whose records, where the
    // decided tables lead, mostly fail what the rules ask there (a few records, read one by
    // one): before any is read whole. A growth table is looked at in its first records.
    bool ScreenByLeads(int key) {
        const GameTable& table = *TableOfGameValue(key);
        if (IsGrowthTable(key)) {
            std::vector<int> kept;
            const int horses = Representative(GrownTable(key));
            if (horses < 0) return false;
            const std::vector<std::uint32_t> players =
                PlayersSlots(Hold(GrownTable(key), horses), GrownTable(key));
            for (int i : domain_[key]) {
                const TableImage first =
                    ReadTableImage(memory_, table, cands_[key][i].value, kGrowthFirstRecords);
                pace_.Judged();
                // A few records: a quarter of them may do, the whole table is judged later.
                if (first.readable &&
                    GrowsSlots(GrownSlotsOf(first, key), players, kGrowthFirstShare)) {
                    kept.push_back(i);
                } else {
                    Decline(key, cands_[key][i].value, DataProblem::EmptySlotPointedAt,
                            GrownTable(key));
                }
            }
            held_.Release(GrownTable(key), horses);
            domain_[key] = std::move(kept);
            return true;
        }
        int from = 0;
        const std::vector<std::uint32_t> leads = LeadIndices(key, from);
        if (leads.empty()) return false;
        // A pedigree is judged with what its names lead to, and with its parents, which are in
        // the same table; a historical horse's entry with the pedigree it names.
        GameImage names;
        Trying trying;
        const bool pedigrees = key == kPedigrees;
        const bool historical = key == kHistoricalHorses;
        if (pedigrees || historical) Assemble(ChoiceWith(key, -1), key, names, trying);
        const auto readRecord = [&](std::uint32_t value, std::uint32_t index, std::uint8_t* into) {
            return ReadRecordAt(value, index, table.recordSize, into);
        };
        const auto holds = [&](std::uint32_t value, const std::uint8_t* record) {
            if (historical) {
                return LedRecordHolds(key, {record, table.recordSize}) &&
                       HistoricalPedigreeHolds(names, {record, table.recordSize});
            }
            if (!pedigrees) return LedRecordHolds(key, {record, table.recordSize});
            if (!LedPedigreeHolds(names, {record, kPedigreeRecordSize})) return false;
            const PedigreeRecord p = DecodePedigreeRecord(
                *reinterpret_cast<const std::uint8_t(*)[kPedigreeRecordSize]>(record));
            for (std::uint32_t parent : {p.sirePedigreeIndex, p.damPedigreeIndex}) {
                std::uint8_t bytes[kPedigreeRecordSize];
                if (!readRecord(value, parent, bytes) ||
                    !LedPedigreeHolds(names, {bytes, kPedigreeRecordSize}))
                    return false;
            }
            return true;
        };
        // First a few records of each candidate, of which a quarter may fail; where that leaves
        // too many to judge whole, more records, of which no more may fail than the rules
        // tolerate.
        for (const auto& [most, failShare] : {std::pair{kLeadSamples, kLeadSampleFailShare},
                                              std::pair{kMoreLeadSamples, kTolerance}}) {
            if (failShare == kTolerance && domain_[key].size() <= kMostJudged) break;
            const std::vector<std::uint32_t> sample = Spread(leads, most);
            std::vector<int> kept;
            for (int i : domain_[key]) {
                // The records led to, side by side, also judged by the table's own rules.
                TableImage led;
                led.table = &table;
                led.address = cands_[key][i].value;
                led.bytes.resize(sample.size() * table.recordSize);
                std::uint32_t failed = 0;
                for (std::uint32_t index : sample) {
                    std::uint8_t* record =
                        led.bytes.data() + std::size_t{led.mapped} * table.recordSize;
                    if (!readRecord(cands_[key][i].value, index, record)) {
                        ++failed;
                        continue;
                    }
                    if (!holds(cands_[key][i].value, record)) ++failed;
                    ++led.mapped;
                }
                led.records = led.mapped;
                led.readable = led.mapped > 0;
                led.bytes.resize(std::size_t{led.mapped} * table.recordSize);
                led.NoteBlankRecords();
                const Tally own = OwnTallyOf(led, key);
                pace_.Judged();
                if (failed * failShare > sample.size()) {
                    Decline(key, cands_[key][i].value,
                            key == kFreeNamePieces ? DataProblem::EmptyTextPointedAt
                                                   : DataProblem::BlankRecordPointedAt,
                            from);
                } else if (TooMany(own)) {
                    Decline(key, cands_[key][i].value, own.Problem(), 0);
                } else {
                    kept.push_back(i);
                }
            }
            domain_[key] = std::move(kept);
        }
        if (pedigrees || historical) Restore(names, trying);
        return true;
    }

    // Reads record `index` of `size` bytes of the table at `value`; false where it is not
    // mapped or would pass the end of the address space.
    bool ReadRecordAt(std::uint32_t value, std::uint32_t index, std::uint32_t size,
                      std::uint8_t* into) {
        const std::uint64_t at = std::uint64_t{value} + std::uint64_t{index} * size;
        return at + size <= 0x100000000ull &&
               memory_.Read(static_cast<std::uint32_t>(at), into, size);
    }

    // Up to `most` of `indices`, spread evenly from the first to the last.
    static std::vector<std::uint32_t> Spread(const std::vector<std::uint32_t>& indices,
                                             std::uint32_t most) {
        std::vector<std::uint32_t> spread;
        const std::size_t n = std::min<std::size_t>(most, indices.size());
        for (std::size_t k = 0; k < n; ++k) {
            spread.push_back(indices[n == 1 ? 0 : k * (indices.size() - 1) / (n - 1)]);
        }
        return spread;
    }

    // The records that a table reached from the horses must hold at least: as far as every
    // candidate left of some category table leads into it.
    std::uint32_t NeededRecords(int key) const {
        const auto at = static_cast<std::size_t>(
            std::find(std::begin(kReachedTables), std::end(kReachedTables), key) -
            std::begin(kReachedTables));
        std::uint32_t needed = 1;
        for (int from : {kYoungHorses, kRacehorses, kStallions, kBroodmares}) {
            if (domain_[from].empty()) continue;
            std::uint32_t least = 0xFFFFFFFFu;
            for (int i : domain_[from]) least = std::min(least, cands_[from][i].reach[at]);
            needed = std::max(needed, least);
        }
        return needed;
    }

    // Whether a decided table bears on `key`.
    bool AnyDecidedBearsOn(int key) const {
        for (int k = 1; k <= kGameValueCount; ++k) {
            if (k != key && Representative(k) >= 0 && BearOnEachOther(k, key)) return true;
        }
        return false;
    }

    // Narrows `key` against the decided keys: the candidates whose rules with them fail are let
    // go of. A key known by what leads to it waits until a decided table leads there.
    void Narrow(int key) {
        if (key == kNamePieceCount) return NarrowCount();
        std::vector<int>& domain = domain_[key];
        if (domain.empty() || !AnyDecidedBearsOn(key)) return;
        if (narrowedAt_[key] && *narrowedAt_[key] == Signature()) return;
        narrowedAt_[key] = Signature();
        if (KnownByLeads(key)) {
            if (ReachedFromHorses(key)) {
                const std::uint64_t needed =
                    std::uint64_t{NeededRecords(key)} * TableOfGameValue(key)->recordSize;
                std::vector<int> kept;
                for (int i : domain) {
                    if (map_.Readable(cands_[key][i].value, needed)) kept.push_back(i);
                }
                // Too short for the horses' indices: counted, not named (there are many).
                report_.keys[key - 1].declinedCount +=
                    static_cast<std::uint32_t>(domain.size() - kept.size());
                domain = std::move(kept);
            }
            // Nothing decided leads there yet: the key waits.
            if (!ScreenByLeads(key)) return;
            report_.keys[key - 1].tooMany = domain.size() > kMostJudged;
            report_.keys[key - 1].left = static_cast<std::uint32_t>(domain.size());
            if (report_.keys[key - 1].tooMany) return;
        }
        judged_[key] = true;
        if (domain.size() <= 1 && !KnownByLeads(key)) return;
        std::vector<Verdict> verdicts;
        if (PointerLeads::Defers(key)) {
            verdicts = JudgeByLeads(key, domain);
        } else {
            for (int i : domain) verdicts.push_back(Judge(key, i, false));
        }
        std::vector<int> kept;
        for (std::size_t n = 0; n < domain.size(); ++n) {
            if (verdicts[n].probe == Probe::Failing) {
                Decline(key, cands_[key][domain[n]].value, verdicts[n].problem,
                        verdicts[n].otherKey, verdicts[n].pointsIntoOther);
            } else {
                kept.push_back(domain[n]);
            }
        }
        domain = std::move(kept);
    }

    // ---- The count -------------------------------------------------------------------------

    // The counts that fit the dictionary of `game` best, with the names of its other tables: of
    // every value that static words hold, those that leave the dictionary sound, with the fewest
    // first pieces past them and then the best score (entries like the dictionary's own below
    // them, less the others). One, unless several fit equally well; none without a dictionary.
    std::vector<std::uint32_t> FittingCounts(const GameImage& game) {
        // The names' pieces change only with the decided tables.
        if (!firstPiecesAt_ || *firstPiecesAt_ != Signature()) {
            firstPieces_ = DictionaryCounts::FirstPieces(game);
            firstPiecesAt_ = Signature();
        }
        return FittingCountsOf(game, firstPieces_);
    }
    // The same with the names' first pieces given.
    std::vector<std::uint32_t> FittingCountsOf(const GameImage& game,
                                               std::vector<std::uint32_t> pieces) const {
        std::vector<std::uint32_t> best;
        const TableImage& dictionary = game.tables[kNamePieces];
        if (!game.valueRead[kNamePieces] || !dictionary.readable) return best;
        const DictionaryCounts counts(std::move(pieces), dictionary);
        const std::vector<std::uint32_t>& values = words_.CountValues();
        CountFit bestFit;
        const auto rank = [](const CountFit& f) { return std::pair{f.piecesBeyond, -f.Score()}; };
        // Only the values up to the most a sound count may be are tried.
        const auto end = std::upper_bound(values.begin(), values.end(), counts.MostSoundCount());
        for (auto value = values.begin(); value != end; ++value) {
            const CountFit fit = counts.Fit(*value);
            if (!fit.Sound()) continue;
            if (best.empty() || rank(fit) < rank(bestFit)) {
                best.clear();
                bestFit = fit;
            }
            if (rank(fit) == rank(bestFit)) best.push_back(fit.count);
        }
        return best;
    }

    // The count is the one that fits the decided dictionary, with the decided names.
    void NarrowCount() {
        std::vector<std::uint32_t> fitting;
        if (Representative(kNamePieces) >= 0) {
            GameImage game;
            Trying trying;
            Assemble(ChoiceWith(0, -1), 0, game, trying);
            fitting = FittingCounts(game);
            Restore(game, trying);
            pace_.Judged();
        }
        // Several that fit equally well leave the count undecided; the least stands for it in
        // judging the other keys, as each judges the decided names alike.
        count_ = fitting.empty() ? 0 : fitting.front();
        countValues_ = std::move(fitting);
    }

    // The words holding the count `value`: those nearest a word holding the dictionary's address
    // `dictionary` first (a count stands beside what it counts more often than not), then by
    // address.
    std::vector<std::uint32_t> CountWordsHolding(std::uint32_t value,
                                                 std::uint32_t dictionary) const {
        const std::vector<std::uint32_t> dictionaryWords = words_.Holding(dictionary);
        const auto distance = [&dictionaryWords](std::uint32_t address) {
            std::uint32_t nearest = 0xFFFFFFFFu;
            for (std::uint32_t w : dictionaryWords) {
                nearest = std::min(nearest, w > address ? w - address : address - w);
            }
            return nearest;
        };
        std::vector<std::pair<std::uint32_t, std::uint32_t>> words;
        for (std::uint32_t address : words_.Holding(value)) {
            words.push_back({distance(address), address});
        }
        std::sort(words.begin(), words.end());
        std::vector<std::uint32_t> addresses;
        for (const auto& w : words) addresses.push_back(w.second);
        return addresses;
    }

    // ---- Solving ---------------------------------------------------------------------------

    // What a key is now, to tell whether narrowing changed it.
    std::pair<std::size_t, int> StateOf(int key) const {
        if (key == kNamePieceCount) return {countValues_.size(), static_cast<int>(count_)};
        return {domain_[key].size(), representative_[key]};
    }

    // Narrows the keys of `queue` and every key that a change bears on, until nothing changes.
    void Propagate(std::deque<int> queue) {
        bool queued[kKeySlots] = {};
        for (int key : queue) queued[key] = true;
        while (!queue.empty()) {
            const int key = queue.front();
            queue.pop_front();
            queued[key] = false;
            const auto before = StateOf(key);
            Narrow(key);
            if (key != kNamePieceCount) NoteRepresentative(key);
            ++steps_;
            pace_.Advance(kReadShare + kScreenShare +
                          std::min<std::uint32_t>(steps_ * 4,
                                                  kProgressTotal - kReadShare - kScreenShare - 1));
            if (StateOf(key) == before) continue;
            for (int other = 1; other <= kGameValueCount; ++other) {
                if (!queued[other] && BearOnEachOther(key, other)) {
                    queue.push_back(other);
                    queued[other] = true;
                }
            }
        }
    }

    // The tie-breaks, in order, for a key the rules leave several ways. Tie-break `rule` (1 to
    // kTieBreaks) keeps the candidates it prefers, when that tells some apart; the rules then
    // take over again. True when the key narrowed.
    bool BreakTie(int key, int rule) {
        std::vector<int>& domain = domain_[key];
        const auto keep = [&domain](std::vector<int> kept) {
            if (kept.empty() || kept.size() == domain.size()) return false;
            domain = std::move(kept);
            return true;
        };
        // Keeps the candidates whose value `wanted` holds for.
        const auto keepWhere = [&](auto wanted) {
            std::vector<int> kept;
            for (int i : domain) {
                if (wanted(cands_[key][i].value)) kept.push_back(i);
            }
            return keep(std::move(kept));
        };
        switch (rule) {
            case 1:
                // A stretch of memory is one table: what another key has decided is not taken.
                return keepWhere(
                    [&](std::uint32_t value) { return !DecidedElsewhere(key, value); });
            case 2: {
                // Candidates whose indices with the decided tables are sound go before those whose
                // indices only fail less often than the rules tolerate. For a table that shows
                // itself only the indices into it count: memory of zeros read as the table leads
                // every index of its own to slot 0 and so looks sound.
                if (domain.size() > kMostJudged) return false;
                std::vector<Verdict> verdicts;
                if (PointerLeads::Defers(key)) {
                    verdicts = JudgeByLeads(key, domain);
                } else {
                    for (int i : domain) verdicts.push_back(Judge(key, i, ShowsItself(key)));
                }
                std::vector<int> kept;
                for (std::size_t n = 0; n < domain.size(); ++n) {
                    if (verdicts[n].probe == Probe::Sound) kept.push_back(domain[n]);
                }
                return keep(std::move(kept));
            }
            case 3: {
                // For a table that shows itself, candidates whose own indices the decided tables
                // find sound go before those that nothing judges: memory of zeros holds no horse,
                // and leads nowhere, while the table's horses lead into the tables decided around
                // it.
                if (!ShowsItself(key)) return false;
                std::vector<int> kept;
                for (int i : domain) {
                    if (Judge(key, i, false).probe == Probe::Sound) kept.push_back(i);
                }
                return keep(std::move(kept));
            }
            case 4:
                return KeepViewsMostAlike(key) || KeepPaddedPieces(key);
            // 5. to 9.: what a table holds where nothing leads, and the rules it breaks.
            case 5:
                return KeepInUseWhereLed(key);
            case 6:
                return KeepMostGrown(key);
            case 7:
                return KeepMostKeepingOwnRules(key);
            case 8:
                return KeepFewestSharedPedigrees(key);
            case 9:
                return KeepFewestBroken(key);
            case 10: {
                // An array made with new[] keeps its element count in the word before it: memory
                // whose first word holds the table's records is such a count, with the table 4
                // bytes on, and memory whose first word is a record goes first. (A view of an old
                // table from its block's start keeps every rule the table does.)
                const std::uint32_t records = TableRecords(*TableOfGameValue(key), count_);
                return keepWhere([&](std::uint32_t value) {
                    std::uint32_t first = 0;
                    return !(memory_.Read(value, &first, 4) && first == records);
                });
            }
            case 11:
                // A word leads to memory the game allocated: tables above the system's first
                // megabyte go first, then, for a table known by what leads to it, tables outside
                // the image (a table that shows itself may be an array of the image's own).
                return keepWhere([](std::uint32_t value) { return value >= kSystemLowMemory; }) ||
                       (KnownByLeads(key) &&
                        keepWhere([&](std::uint32_t value) { return !map_.InImage(value); }));
            case 12: {
                const std::uint64_t bytes =
                    std::uint64_t{TableRecords(*TableOfGameValue(key), count_)} *
                    TableOfGameValue(key)->recordSize;
                // A table of more than half a megabyte has an allocation of its own: memory at such
                // an allocation's start (64 KiB aligned) behind a small header goes first; of
                // those, memory whose allocation starts readable memory of its own (the 64 KiB
                // boundary inside a larger stretch of memory is no allocation's start); of those,
                // memory whose readable memory ends within a page behind the table (an allocation
                // is committed as far as it was asked for, to a page).
                if (bytes < kLargeAllocation) return false;
                return keepWhere([](std::uint32_t value) { return AtLargeAllocation(value); }) ||
                       keepWhere([&](std::uint32_t value) {
                           return StartsReadableMemory(value / kLargeAlignment * kLargeAlignment);
                       }) ||
                       keepWhere([&](std::uint32_t value) {
                           const std::uint64_t end = ReadableEnd(value);
                           return end >= value + bytes && end < value + bytes + kGamePageSize;
                       });
            }
            default:
                return false;
        }
    }

    // Where the readable memory that holds `address` ends; 0 when none holds it.
    std::uint64_t ReadableEnd(std::uint32_t address) const {
        const auto& ranges = map_.readable;
        auto at =
            std::upper_bound(ranges.begin(), ranges.end(), address,
                             [](std::uint32_t a, const MemoryRange& r) { return a < r.address; });
        if (at == ranges.begin()) return 0;
        --at;
        const std::uint64_t end = std::uint64_t{at->address} + at->length;
        return address < end ? end : 0;
    }

    // Whether readable memory starts at `address`, with nothing readable right before it.
    bool StartsReadableMemory(std::uint32_t address) const {
        const auto& ranges = map_.readable;
        const auto at =
            std::lower_bound(ranges.begin(), ranges.end(), address,
                             [](const MemoryRange& r, std::uint32_t a) { return r.address < a; });
        return at != ranges.end() && at->address == address;
    }

    // Whether `value` lies a small header into a 64 KiB-aligned allocation (4 bytes more for an
    // array made with new[]).
    static bool AtLargeAllocation(std::uint32_t value) {
        const std::uint32_t in = value % kLargeAlignment;
        return in >= kLeastLargeHeader && in <= kMostLargeHeader + 4 && in % 4 == 0;
    }

    // Keeps the candidates whose ranks are the best (the least), when that tells some apart.
    bool KeepBest(int key, const std::vector<std::uint64_t>& ranks) {
        std::vector<int>& domain = domain_[key];
        const std::uint64_t best = *std::min_element(ranks.begin(), ranks.end());
        std::vector<int> kept;
        for (std::size_t n = 0; n < domain.size(); ++n) {
            if (ranks[n] == best) kept.push_back(domain[n]);
        }
        if (kept.size() == domain.size()) return false;
        domain = std::move(kept);
        return true;
    }

    // 4. For a growth table, of two views of one stretch of memory shifted onto each other by
    // whole records, the one whose own records (those the other does not hold) hold records
    // unlike the table's goes, when the other's own records hold none. A growth record leaves
    // the bytes behind its fields zero: a record that sets a byte past the last byte any of the
    // records the two views share sets is unlike them (as is a record that cannot be read), where
    // the shared records grow at least kLeastAlikeRecords horses. A view that runs onto an object
    // before or after the table takes in such records. Likewise for a table known by what leads
    // to it, with few candidates left: where every record two views share is in use, a record of
    // a view's own that is not is unlike the table's.
    bool KeepViewsMostAlike(int key) {
        std::vector<int>& domain = domain_[key];
        const bool growth = IsGrowthTable(key);
        // A table known by what leads to it is looked at once its candidates are few: each
        // chain of views is read whole.
        if ((!growth && (!KnownByLeads(key) || domain.size() > kMostJudged)) || domain.size() < 2)
            return false;
        const int horses = growth ? Representative(GrownTable(key)) : -1;
        if (growth && horses < 0) return false;
        const GameTable& table = *TableOfGameValue(key);
        const std::uint32_t size = table.recordSize;
        const std::uint64_t length = std::uint64_t{table.capacity} * size;
        // The candidates in chains of views: on one grid of records, each less than a table's
        // length after the one before.
        std::vector<int> order = domain;
        std::sort(order.begin(), order.end(), [&](int x, int y) {
            const std::uint32_t vx = cands_[key][x].value, vy = cands_[key][y].value;
            return std::pair{vx % size, vx} < std::pair{vy % size, vy};
        });
        std::vector<std::uint32_t> slots;
        std::vector<int> beaten;
        std::size_t pairs = 0;
        for (std::size_t first = 0; first < order.size();) {
            std::size_t end = first + 1;
            while (end < order.size()) {
                const std::uint32_t before = cands_[key][order[end - 1]].value;
                const std::uint32_t value = cands_[key][order[end]].value;
                if (value % size != before % size || value - before >= length) break;
                ++end;
            }
            if (end - first > 1) {
                if (growth && slots.empty()) {
                    slots = HorsesSlots(Hold(GrownTable(key), horses), GrownTable(key));
                    held_.Release(GrownTable(key), horses);
                }
                pairs += BeatenViews(key, std::span<const int>(order).subspan(first, end - first),
                                     slots, beaten);
                // Many words into one table: left to the other tie-breaks.
                if (pairs > kMostAlikePairs) return false;
            }
            first = end;
        }
        std::sort(beaten.begin(), beaten.end());
        std::vector<int> kept;
        for (int i : domain) {
            if (!std::binary_search(beaten.begin(), beaten.end(), i)) kept.push_back(i);
        }
        if (kept.empty() || kept.size() == domain.size()) return false;
        domain = std::move(kept);
        return true;
    }

    // Of a chain of views of one stretch of memory (in address order, on one grid of records),
    // adds to `beaten` each view that another view of the chain less than a table's length away
    // beats. `slots`: for a growth table, the slots of the horses grown. The pairs compared.
    std::size_t BeatenViews(int key, std::span<const int> chain,
                            const std::vector<std::uint32_t>& slots, std::vector<int>& beaten) {
        const GameTable& table = *TableOfGameValue(key);
        const std::uint32_t size = table.recordSize;
        const std::uint32_t records = table.capacity;
        const std::uint32_t low = cands_[key][chain.front()].value;
        const std::uint64_t spanRecords =
            std::uint64_t{cands_[key][chain.back()].value - low} / size + records;
        if (spanRecords * size > kMostAlikeBytes) return 0;
        const TableImage span =
            ReadTableImage(memory_, table, low, static_cast<std::uint32_t>(spanRecords));
        pace_.Judged();
        if (!span.readable) return 0;
        // Of each record: whether it is in use (grows a horse, or holds what a record led to
        // must), and where its bytes end (0: blank).
        const bool growth = IsGrowthTable(key);
        std::vector<bool> inUse(span.mapped, false);
        std::vector<std::uint32_t> ends(span.mapped, 0);
        for (std::uint32_t i = 0; i < span.mapped; ++i) {
            const std::span<const std::uint8_t> record = span.Record(i);
            for (std::uint32_t b = size; b > 0 && ends[i] == 0; --b) {
                if (record[b - 1] != 0) ends[i] = b;
            }
            if (ends[i] == 0) continue;
            if (!growth) {
                inUse[i] = LedRecordHolds(key, record);
                continue;
            }
            const std::uint32_t slot = key == kYoungHorseGrowth
                                           ? span.Decode(i, DecodeYoungHorseGrowthRecord).tableIndex
                                           : span.Decode(i, DecodeRacehorseGrowthRecord).tableIndex;
            inUse[i] = std::binary_search(slots.begin(), slots.end(), slot);
        }
        std::size_t pairs = 0;
        for (std::size_t x = 0; x < chain.size(); ++x) {
            const std::uint32_t first = (cands_[key][chain[x]].value - low) / size;
            for (std::size_t y = x + 1; y < chain.size(); ++y) {
                const std::uint32_t second = (cands_[key][chain[y]].value - low) / size;
                if (second - first >= records) break;
                ++pairs;
                const int outcome =
                    growth ? CompareGrowthViews(inUse, ends, span.mapped, first, second, records)
                           : CompareDenseViews(inUse, span.mapped, first, second, records);
                if (outcome < 0) beaten.push_back(chain[y]);
                if (outcome > 0) beaten.push_back(chain[x]);
            }
        }
        return pairs;
    }

    // Two views, `records` long, starting at records `first` < `second` of a stretch whose
    // first `mapped` records could be read (`grows`, `ends`: of each record, whether it grows a
    // horse and where its bytes end): -1 when only the second's own records hold records unlike
    // the table's, 1 when only the first's do, 0 otherwise or when the records they share grow
    // too few horses to tell by.
    static int CompareGrowthViews(const std::vector<bool>& grows,
                                  const std::vector<std::uint32_t>& ends, std::uint32_t mapped,
                                  std::uint32_t first, std::uint32_t second,
                                  std::uint32_t records) {
        const std::uint32_t sharedEnd = std::min(first + records, mapped);
        if (second >= sharedEnd) return 0;
        // The shared records' bytes end at `used`: a growth record leaves the rest zero.
        std::uint32_t used = 0, growing = 0;
        for (std::uint32_t i = second; i < sharedEnd; ++i) {
            growing += grows[i] ? 1 : 0;
            used = std::max(used, ends[i]);
        }
        if (growing < kLeastAlikeRecords) return 0;
        return CompareOwnRecords(first, second, records,
                                 [&](std::uint32_t i) { return i >= mapped || ends[i] > used; });
    }

    // The same for a table known by what leads to it, by `inUse`: where every record the two
    // views share is in use (at least kLeastAlikeRecords), a record of a view's own that is not
    // (or cannot be read) is unlike the table's.
    static int CompareDenseViews(const std::vector<bool>& inUse, std::uint32_t mapped,
                                 std::uint32_t first, std::uint32_t second, std::uint32_t records) {
        const std::uint32_t sharedEnd = first + records;
        if (second >= sharedEnd || sharedEnd > mapped || sharedEnd - second < kLeastAlikeRecords)
            return 0;
        for (std::uint32_t i = second; i < sharedEnd; ++i) {
            if (!inUse[i]) return 0;
        }
        return CompareOwnRecords(first, second, records,
                                 [&](std::uint32_t i) { return i >= mapped || !inUse[i]; });
    }

    // Two views, `records` long, starting at records `first` < `second`, by their own records
    // (the first's before the second's start, the second's behind the first's end) and whether
    // each is `unlike(i)` the table's: -1 when only the second's hold such a record, 1 when only
    // the first's do, 0 otherwise.
    template <class Unlike>
    static int CompareOwnRecords(std::uint32_t first, std::uint32_t second, std::uint32_t records,
                                 Unlike&& unlike) {
        const auto any = [&](std::uint32_t from, std::uint32_t to) {
            for (std::uint32_t i = from; i < to; ++i) {
                if (unlike(i)) return true;
            }
            return false;
        };
        const bool own = any(first, second), other = any(first + records, second + records);
        return own == other ? 0 : own ? 1 : -1;
    }

    // 4, too. For the free pieces: memory whose texts are zero-filled behind them, where a
    // candidate's nearly all are (at most one in kSoundShare not), goes before memory whose texts
    // are not. A view of the pieces that starts inside a piece holds in each record the end of one
    // text and the start of the next, behind the end's zero.
    bool KeepPaddedPieces(int key) {
        std::vector<int>& domain = domain_[key];
        if (key != kFreeNamePieces || domain.size() < 2 || domain.size() > kMostJudged)
            return false;
        std::vector<std::uint64_t> unpadded;
        bool anyPadded = false;
        for (int i : domain) {
            const TableImage& image = Hold(key, i);
            std::uint64_t texts = 0, odd = 0;
            for (std::uint32_t n = 0; n < image.mapped; ++n) {
                const std::span<const std::uint8_t> piece = image.Record(n);
                const auto end = std::find(piece.begin(), piece.end(), std::uint8_t{0});
                if (end == piece.begin()) continue;
                ++texts;
                odd += std::any_of(end, piece.end(), [](std::uint8_t b) { return b != 0; }) ? 1 : 0;
            }
            held_.Release(key, i);
            pace_.Judged();
            const bool padded = texts >= kLeastAlikeRecords && odd * kSoundShare <= texts;
            anyPadded |= padded;
            unpadded.push_back(padded ? 0 : 1);
        }
        return anyPadded && KeepBest(key, unpadded);
    }

    // 5. For a table that holds what is led to, memory whose records are in use where
    // the decided tables lead and blank elsewhere goes first: a game keeps there what its
    // horses use, while other memory read as the table is in use where nothing leads, or blank
    // where something does. A few records of each kind are looked at, the same in each
    // candidate, and the candidates with the fewest that do not fit are kept.
    bool KeepInUseWhereLed(int key) {
        if (!HoldsWhatIsLedTo(key) || domain_[key].size() < 2) return false;
        int from = 0;
        const std::vector<std::uint32_t> leads = LeadIndices(key, from);
        if (leads.empty()) return false;
        const GameTable& table = *TableOfGameValue(key);
        const std::uint32_t records = TableRecords(table, count_);
        std::vector<std::uint32_t> unled;
        const std::uint32_t step = std::max<std::uint32_t>(1, records / (2 * kUnledSamples));
        for (std::uint32_t index = 0; index < records && unled.size() < kUnledSamples;
             index += step) {
            if (!std::binary_search(leads.begin(), leads.end(), index)) unled.push_back(index);
        }
        const std::vector<std::uint32_t> led = Spread(leads, kUnledSamples);
        std::vector<std::uint8_t> record(table.recordSize);
        // Whether record `index` of the candidate at `value` is in use; memory past a table's
        // end holds none of its records.
        const auto inUse = [&](std::uint32_t value, std::uint32_t index) {
            return ReadRecordAt(value, index, table.recordSize, record.data()) &&
                   LedRecordHolds(key, record);
        };
        std::vector<std::uint64_t> misfits;
        for (int i : domain_[key]) {
            const std::uint32_t value = cands_[key][i].value;
            std::uint64_t n = 0;
            for (std::uint32_t index : unled) n += inUse(value, index) ? 1 : 0;
            for (std::uint32_t index : led) n += inUse(value, index) ? 0 : 1;
            misfits.push_back(n);
            pace_.Judged();
        }
        return KeepBest(key, misfits);
    }

    // 6. For a growth table, memory that grows the most of the player's horses goes first, then
    // the memory with the most records that grow a horse of its table: memory of zeros grows none
    // and breaks no rule, and a view of the table shifted by a record loses one of its records at
    // an end.
    bool KeepMostGrown(int key) {
        if (!IsGrowthTable(key) || domain_[key].size() < 2) return false;
        const int horses = Representative(GrownTable(key));
        if (horses < 0) return false;
        const TableImage& grownTable = Hold(GrownTable(key), horses);
        const std::vector<std::uint32_t> players = PlayersSlots(grownTable, GrownTable(key));
        const std::vector<std::uint32_t> all = HorsesSlots(grownTable, GrownTable(key));
        held_.Release(GrownTable(key), horses);
        const GameTable& table = *TableOfGameValue(key);
        std::vector<std::uint64_t> ranks;
        for (int i : domain_[key]) {
            const TableImage image =
                ReadTableImage(memory_, table, cands_[key][i].value, table.capacity);
            const GrownSlots grown = GrownSlotsOf(image, key);
            std::uint64_t playersGrown = 0, records = 0;
            for (std::size_t n = 0; n < grown.slots.size(); ++n) {
                const std::uint32_t slot = grown.slots[n];
                if (std::binary_search(all.begin(), all.end(), slot)) ++records;
                if ((n == 0 || grown.slots[n - 1] != slot) &&
                    std::binary_search(players.begin(), players.end(), slot))
                    ++playersGrown;
            }
            ranks.push_back(~(playersGrown << 32 | records));
            pace_.Judged();
        }
        return KeepBest(key, ranks);
    }

    // 7. Memory whose own records are sound goes before memory whose records break the table's
    // rules only as often as they are tolerated. (Not the dictionary, whose entries are judged
    // with the count that fits them.) How many records keep the rules is no measure: a game keeps
    // its tables sparse, and a view of a table shifted onto an object of small numbers, or an
    // array whose every other word is zero read as families, keeps more than the table.
    bool KeepMostKeepingOwnRules(int key) {
        if (key == kNamePieces || domain_[key].size() < 2 || domain_[key].size() > kMostJudged)
            return false;
        std::vector<std::uint64_t> unsound;
        for (int i : domain_[key]) {
            TableImage& image = Hold(key, i);
            const Tally own = image.readable ? OwnTallyOf(image, key) : Tally{};
            held_.Release(key, i);
            unsound.push_back(Sound(own) ? 0 : 1);
            pace_.Judged();
        }
        return KeepBest(key, unsound);
    }

    // 8. For the historical horses, memory whose entries that the decided tables lead to name
    // the fewest pedigrees named by another entry as well goes first: each historical horse is a
    // horse of its own, with a pedigree of its own, while other memory of small numbers repeats
    // them.
    bool KeepFewestSharedPedigrees(int key) {
        if (key != kHistoricalHorses || domain_[key].size() < 2) return false;
        int from = 0;
        const std::vector<std::uint32_t> leads = LeadIndices(key, from);
        if (leads.empty()) return false;
        std::vector<std::uint64_t> ranks;
        std::vector<std::uint32_t> named;
        for (int i : domain_[key]) {
            named.clear();
            for (std::uint32_t index : leads) {
                std::uint8_t entry[kHistoricalEntrySize];
                if (ReadRecordAt(cands_[key][i].value, index, kHistoricalEntrySize, entry))
                    named.push_back(std::uint32_t{entry[0]} | std::uint32_t{entry[1]} << 8);
            }
            std::sort(named.begin(), named.end());
            std::uint64_t shared = 0;
            for (std::size_t n = 1; n < named.size(); ++n) shared += named[n] == named[n - 1];
            ranks.push_back(shared);
            pace_.Judged();
        }
        return KeepBest(key, ranks);
    }

    // 9. Memory that breaks the fewest rules goes first: the rules between it and the decided
    // tables, and its own. Memory that holds a table's records a few bytes off, or the records
    // of another table like it, breaks a few where the table breaks none. A blank record led to
    // is not counted: any memory without zeros keeps that rule everywhere, while the game's
    // sparse tables have a few blank records where horses and pedigrees lead (seen under Wine,
    // where the C runtime's heap won over the abilities, and on the game-like world, where an
    // array of numbers won over the families for one blank family of 6 105 led to).
    bool KeepFewestBroken(int key) {
        if (key == kNamePieceCount || domain_[key].size() < 2 || domain_[key].size() > kMostJudged)
            return false;
        std::vector<std::uint64_t> broken;
        for (int i : domain_[key]) {
            GameImage game;
            Trying trying;
            Evidence evidence;
            // A dictionary that no count fits breaks more than any other.
            const bool countless = AssembleEvidence(key, i, game, trying, evidence);
            std::uint64_t failed = countless ? std::uint64_t{1} << 40 : 0;
            for (const PointerTally& t : evidence.pointers) {
                if (t.from == key || t.to == key)
                    failed +=
                        t.failed -
                        t.byProblem[static_cast<std::size_t>(DataProblem::BlankRecordPointedAt)];
            }
            if (game.tables[key].readable) failed += OwnTallyOf(game.tables[key], key).failed;
            Restore(game, trying);
            broken.push_back(failed);
            pace_.Judged();
        }
        return KeepBest(key, broken);
    }

    // Whether `value` is the table of a key other than `key` that is decided (or left only
    // between copies that hold the same bytes).
    bool DecidedElsewhere(int key, std::uint32_t value) const {
        for (int k = 1; k <= kGameValueCount; ++k) {
            if (k == key || k == kNamePieceCount || representative_[k] < 0) continue;
            for (int i : domain_[k]) {
                if (cands_[k][i].value == value) return true;
            }
        }
        return false;
    }

    void Solve() {
        for (int key = 1; key <= kGameValueCount; ++key) {
            if (key != kNamePieceCount) NoteRepresentative(key);
        }
        std::deque<int> all;
        for (int key = 1; key <= kGameValueCount; ++key) all.push_back(key);
        Propagate(all);
        for (;;) {
            // Each tie-break is tried on every key before the next one on any: the stronger
            // evidence decides, whichever key it is about.
            bool narrowed = false;
            for (int rule = 1; rule <= kTieBreaks && !narrowed; ++rule) {
                for (int key : kOrder) {
                    // A key known by what leads to it is told apart only once something led there.
                    const bool tooMany = report_.keys[key - 1].tooMany;
                    if (KnownByLeads(key) && !judged_[key] && !tooMany) continue;
                    if (domain_[key].size() > 1 && BreakTie(key, rule)) {
                        // A key that had too many candidates to judge is judged again with fewer.
                        if (tooMany) narrowedAt_[key].reset();
                        NoteRepresentative(key);
                        std::deque<int> touched{key};
                        for (int other = 1; other <= kGameValueCount; ++other) {
                            if (BearOnEachOther(key, other)) touched.push_back(other);
                        }
                        Propagate(touched);
                        narrowed = true;
                        break;
                    }
                }
            }
            if (!narrowed) break;
        }
    }

    // ---- The report ------------------------------------------------------------------------

    void Conclude() {
        const int dictionary = domain_[kNamePieces].size() == 1 ? domain_[kNamePieces][0] : -1;
        for (int key = 1; key <= kGameValueCount; ++key) {
            LocatedKey& located = report_.keys[key - 1];
            if (key == kNamePieceCount) {
                const std::uint32_t at =
                    dictionary >= 0 ? cands_[kNamePieces][dictionary].value : 0;
                for (std::uint32_t value : countValues_) {
                    located.candidates.push_back({value, CountWordsHolding(value, at)});
                }
            } else {
                // Several left that hold the same bytes: a table kept twice.
                const bool copies = domain_[key].size() > 1 && representative_[key] >= 0;
                for (int i : domain_[key]) {
                    const std::uint32_t value = cands_[key][i].value;
                    located.candidates.push_back(
                        {value, words_.Holding(value), copies && !located.candidates.empty()});
                    if (located.tooMany && located.candidates.size() == kNamedWhenTooMany) break;
                }
            }
            located.outcome = located.candidates.empty()       ? LocateOutcome::NotFound
                              : located.candidates.size() == 1 ? LocateOutcome::Found
                                                               : LocateOutcome::Ambiguous;
        }
        std::uint32_t words[kGameValueCount];
        report_.Words(words);
        if (std::find(std::begin(words), std::end(words), 0u) != std::end(words)) return;
        // The final check reads the tables chosen anew: what the search held is let go of.
        held_.DropAll();
        for (int key = 1; key <= kGameValueCount; ++key) {
            const GameTable* table = TableOfGameValue(key);
            if (table == nullptr) continue;
            report_.chosenBytes +=
                std::uint64_t{TableRecords(*table, report_.Key(kNamePieceCount).Value())} *
                table->recordSize;
        }
        report_.check = CheckGameData(memory_, words);
        report_.checked = true;
    }

    LocateReport report_;
    CountedMemory counted_;
    ReadCache cache_;
    MappedMemory memory_;
    const GameMemoryMap& map_;
    SearchPace pace_;
    HeldTables held_;
    StaticWords words_;
    std::vector<Candidate> cands_[kKeySlots];
    std::vector<int> domain_[kKeySlots];  // the candidates left, best by their own records first
    int representative_[kKeySlots] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1};
    std::uint32_t count_ = 0;
    std::vector<std::uint32_t> countValues_;  // the counts that fit best
    std::uint32_t steps_ = 0;
    bool judged_[kKeySlots] = {};  // narrowed against a decided table at least once
    std::optional<Signature_t> narrowedAt_[kKeySlots];  // what each key was last narrowed with
    std::vector<std::uint32_t> firstPieces_;            // the names' first pieces, with
    std::optional<Signature_t> firstPiecesAt_;          // what they were gathered with
    // The verdicts of Judge, by key and candidate, with what they were reached with; each
    // counts as kVerdictBytes (the entry and the map's own bookkeeping).
    std::map<std::pair<int, int>, Verdicts> verdicts_;
    static constexpr std::uint64_t kVerdictBytes =
        sizeof(std::pair<int, int>) + sizeof(Verdicts) + 48;
};

}  // namespace

std::uint32_t LocatedKey::Word() const {
    return candidates.empty() || candidates[0].words.empty() ? 0 : candidates[0].words[0];
}

std::uint32_t LocatedKey::Value() const {
    return candidates.empty() ? 0 : candidates[0].value;
}

bool LocateReport::AllFound() const {
    for (const LocatedKey& key : keys) {
        if (key.outcome != LocateOutcome::Found) return false;
    }
    return checked && check.AllFine();
}

void LocateReport::Words(std::uint32_t (&addresses)[kGameValueCount]) const {
    for (int n = 0; n < kGameValueCount; ++n) addresses[n] = keys[n].Word();
}

LocateReport LocateGameData(GameMemory& memory, const GameMemoryMap& map,
                            LocateProgress* progress) {
    return Search(memory, map, progress).Run();
}
