// The search for the fifteen words: the static words of the game's image, the tables each of
// them may lead to screened by their own records, and then the combinations judged by the check,
// one key at a time, until the choices settle.
#include "horses/locate/locate.h"

#include <algorithm>
#include <array>
#include <deque>
#include <new>
#include <optional>
#include <utility>

#include "base/byte_reader.h"
#include "gamelink/program_image.h"
#include "gamelink/read_cache.h"
#include "horses/data_check/evidence.h"
#include "horses/data_check/relations.h"
#include "horses/game_tables.h"

using namespace data_check;
using namespace game_value;

namespace {

// The image is read in blocks of this size.
constexpr std::uint32_t kReadBlock = 256 * 1024;
// The bytes of a candidate's first records in use, judged before it is read whole.
constexpr std::uint32_t kFirstBytes = 16 * 1024;
// The memory budget's shares. The candidates let go of stay in memory up to kIdleBytes, since
// the next rounds try the same ones again; past it the oldest are read again when tried again.
constexpr std::uint64_t kIdleBytes = std::uint64_t{16} << 20;
// The search reads the same stretches again and again (a table's first records, then all of it,
// and the same memory as several tables); the memory it has read is kept up to this many bytes,
// so that the game is read about once. Past it, reads go to the game.
constexpr std::uint64_t kReadCacheBytes = std::uint64_t{24} << 20;
// The lists of static words and candidates; a game whose static data needs more is not searched.
constexpr std::uint64_t kListBytes = std::uint64_t{16} << 20;
static_assert(kIdleBytes + kReadCacheBytes + kListBytes + (std::uint64_t{8} << 20) <=
                  kLocateMemoryBudget,
              "room is left for the tables in use");
// A key is judged when at most this many of its candidates are left to probe by what leads
// into them, and then to try with the other tables; past that it is left undecided and the
// first few are named.
constexpr std::size_t kMaxProbes = 1024;
constexpr std::size_t kMaxTrials = 256;
constexpr std::size_t kNamedWhenTooMany = 8;
// The choices settle within a few rounds; a search that keeps changing stops after this many.
constexpr int kMaxRounds = 4;
// Progress is reported in thousandths: reading the image, screening, judging.
constexpr std::uint32_t kProgressTotal = 1000;
constexpr std::uint32_t kReadShare = 200;
constexpr std::uint32_t kScreenShare = 400;

struct StaticWord {
    std::uint32_t value;
    std::uint32_t address;
    bool operator<(const StaticWord& o) const {
        return value != o.value ? value < o.value : address < o.address;
    }
};

// The records a table is screened at: its capacity; the dictionary as far as a count may reach.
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

// A value that may be a table's address. There are as many as static words for some keys, so
// the table as read there is held apart, while it is held.
struct Candidate {
    std::uint32_t value = 0;
    std::uint32_t sound = 0;  // records that kept the table's own rules
    std::int32_t held = -1;   // its place among the held images, or -1
};

// A table image held for a candidate.
struct Held {
    TableImage image;
    std::size_t bytes = 0;  // the image's bytes, also while the image is lent out for judging
    int key = 0;
    int index = -1;
    bool idle = false;         // let go of: the first to go when the budget runs short
    std::uint32_t idleAt = 0;  // when it was let go of, to tell stale entries of the queue
};

// The highest index + 1 that a category table's horses hold into the abilities, the pedigrees
// and the historical horses, kept for each candidate of the four.
constexpr int kReachedTables[] = {kAbilities, kPedigrees, kHistoricalHorses};
using Reach = std::array<std::uint32_t, std::size(kReachedTables)>;

// Ends the search from deep inside it: stopped by the progress, or over the budget.
struct Stopped {};
struct OverBudget {};

class Search {
public:
    Search(GameMemory& memory, const GameMemoryMap& map, LocateProgress* progress)
        : counted_(memory, report_.bytesRead),
          cache_(counted_, kReadCacheBytes),
          memory_(cache_, map),
          map_(map),
          progress_(progress) {}

    LocateReport Run() {
        report_.imageKnown = !map_.image.empty();
        if (!report_.imageKnown) return report_;
        try {
            ReadStaticWords();
            ScreenTables();
            Settle();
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
    LocateReport Finish() {
        NoteMemory();
        return std::move(report_);
    }

    // Looks at the progress after a bounded piece of work; ends the search when it says stop.
    void Tick() {
        if (progress_ == nullptr) return;
        progress_->Worked(report_.bytesRead, judged_);
        if (!progress_->Advance(std::min(done_, kProgressTotal), kProgressTotal)) throw Stopped{};
    }
    void Advance(std::uint32_t done) {
        done_ = std::max(done_, done);
        Tick();
    }

    // The bytes of the word and candidate lists, by what they have room for.
    std::uint64_t ListBytes() const {
        std::uint64_t bytes = (pointers_.capacity() + counts_.capacity()) * sizeof(StaticWord);
        for (const std::vector<Candidate>& c : cands_) bytes += c.capacity() * sizeof(Candidate);
        for (const std::vector<Reach>& r : reach_) bytes += r.capacity() * sizeof(Reach);
        return bytes + held_.capacity() * sizeof(Held);
    }
    // Adds to a list that may grow past the budget only when it fits.
    template <class T>
    void Append(std::vector<T>& list, T item) {
        if (list.size() == list.capacity()) {
            const std::size_t more = std::max<std::size_t>(16, list.capacity());
            if (ListBytes() + more * sizeof(T) > kListBytes) throw OverBudget{};
            list.reserve(list.capacity() + more);
        }
        list.push_back(std::move(item));
    }
    void NoteMemory() {
        report_.peakBytes = std::max(report_.peakBytes, heldBytes_ + ListBytes() + kReadCacheBytes);
    }

    // Every aligned word of the image's static data that is readable: those that lead into
    // readable memory, and those small enough to be the dictionary's count. The static ranges
    // and the readable ranges are both ascending and walked together, once.
    void ReadStaticWords() {
        // The program's variables lie in its writable sections; where the headers cannot be
        // read, the whole image is searched.
        std::vector<ImageRange> statics;
        for (const ImageRange& image : map_.image) {
            std::vector<ImageRange> sections;
            if (WritableSections(memory_, image, sections) && !sections.empty()) {
                statics.insert(statics.end(), sections.begin(), sections.end());
            } else {
                statics.push_back(image);
            }
            Tick();
        }
        std::uint64_t imageBytes = 0, done = 0;
        for (const ImageRange& r : statics) imageBytes += r.end - r.start;
        std::vector<std::uint8_t> block;
        std::size_t next = 0;  // the first readable range that may still meet a static range
        const std::vector<MemoryRange>& readable = map_.readable;
        for (const ImageRange& image : statics) {
            const auto endOf = [](const MemoryRange& r) {
                return std::uint64_t{r.address} + r.length;
            };
            while (next < readable.size() && endOf(readable[next]) <= image.start) ++next;
            for (std::size_t r = next; r < readable.size() && readable[r].address < image.end;
                 ++r) {
                const std::uint64_t start =
                    std::max<std::uint64_t>(image.start, readable[r].address);
                const std::uint64_t end = std::min<std::uint64_t>(image.end, endOf(readable[r]));
                for (std::uint64_t at = (start + 3) / 4 * 4; at + 4 <= end; at += kReadBlock) {
                    const auto size =
                        static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock, end - at));
                    block.resize(size);
                    const std::size_t got = ReadMappedPrefix(
                        memory_, static_cast<std::uint32_t>(at), block.data(), size);
                    for (std::size_t i = 0; i + 4 <= got; i += 4) {
                        Note(static_cast<std::uint32_t>(at + i), ByteReader(block).U32(i));
                    }
                    report_.staticWords += got / 4;
                    done += size;
                    Advance(static_cast<std::uint32_t>(done * kReadShare / imageBytes));
                }
            }
        }
        std::sort(pointers_.begin(), pointers_.end());
        std::sort(counts_.begin(), counts_.end());
        NoteMemory();
    }

    void Note(std::uint32_t address, std::uint32_t value) {
        if (value >= 1 && value <= kFirstFreeNamePiece) Append(counts_, {value, address});
        if (value % 4 == 0 && map_.Readable(value, 1)) Append(pointers_, {value, address});
    }

    // The candidates of every table: the values of the static words at which the table can be
    // read as far as it must be, and whose records keep its own rules.
    void ScreenTables() {
        std::uint32_t step = 0;
        for (const GameTable& table : kGameTables) {
            const int key = table.addressValue;
            const std::uint32_t records = ScreenRecords(table);
            const std::uint64_t needed =
                std::uint64_t{table.walked ? records : 1} * table.recordSize;
            for (std::size_t w = 0; w < pointers_.size(); ++w) {
                const std::uint32_t value = pointers_[w].value;
                if (w > 0 && pointers_[w - 1].value == value) continue;
                if (!map_.Readable(value, needed)) continue;
                if (ShowsItself(key)) {
                    ReadAndScreen(table, value);
                } else {
                    Append(cands_[key], Candidate{value, 0, -1});
                }
            }
            // The table whose own records keep the rules best comes first.
            std::vector<std::size_t> order(cands_[key].size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return cands_[key][a].sound > cands_[key][b].sound;
            });
            Reorder(key, order);
            ++step;
            Advance(kReadShare + static_cast<std::uint32_t>(step * kScreenShare / kGameTableCount));
        }
    }

    // Puts the candidates of `key` (none held but idle ones) in the order given.
    void Reorder(int key, const std::vector<std::size_t>& order) {
        std::vector<Candidate> sorted;
        std::vector<Reach> reach;
        sorted.reserve(order.size());
        for (std::size_t i : order) {
            sorted.push_back(cands_[key][i]);
            if (!reach_[key].empty()) reach.push_back(reach_[key][i]);
        }
        cands_[key] = std::move(sorted);
        if (!reach_[key].empty()) reach_[key] = std::move(reach);
        for (std::size_t i = 0; i < cands_[key].size(); ++i) {
            if (cands_[key][i].held >= 0) held_[cands_[key][i].held].index = static_cast<int>(i);
        }
    }

    // Reads a candidate: first its first records, then all of it; keeps it when it can be read as
    // far as it must and its own records keep the rules.
    void ReadAndScreen(const GameTable& table, std::uint32_t value) {
        const int key = table.addressValue;
        const std::uint32_t records = ScreenRecords(table);
        ++judged_;
        Tick();
        std::uint32_t sound = 0;
        TableImage image;
        {
            // The first records go first: memory that is no such table breaks its rules
            // nearly everywhere, and where it starts. A table that marks its empty slots may
            // keep a blank first stretch (slots not yet in use); it is judged from its first
            // slot that is not blank.
            const std::uint32_t firstRecords =
                std::min(records, std::max(1u, kFirstBytes / table.recordSize));
            if (firstRecords < records) {
                TableImage first = ReadTableImage(memory_, table, value, firstRecords);
                if (!first.readable) return;
                std::uint32_t blank = 0;
                while (MarksEmptySlots(key) && blank < first.mapped && first.IsBlank(blank))
                    ++blank;
                if (blank > 0 && blank < first.mapped) {
                    first = ReadTableImage(memory_, table, value + blank * table.recordSize,
                                           std::min(firstRecords, records - blank));
                }
                // A first stretch all blank is judged with the whole table below.
                if (blank < first.mapped && TooMany(OwnTallyOf(first, key))) return;
            }
            image = ReadTableImage(memory_, table, value, records);
            if (!image.readable) return;
            const Tally own = OwnTallyOf(image, key);
            sound = own.checked - own.failed;
            if (TooMany(own) || sound == 0) return;
        }
        if (IsCategory(key)) {
            Reach reach{};
            for (std::size_t t = 0; t < reach.size(); ++t) {
                reach[t] = IndexReach(image, key, kReachedTables[t]);
            }
            Append(reach_[key], reach);
        }
        Append(cands_[key], Candidate{value, sound, -1});
        Keep(key, static_cast<int>(cands_[key].size() - 1), std::move(image));
        Release(key, static_cast<int>(cands_[key].size() - 1));
    }

    // Holds `image` for candidate `index` of `key`.
    void Keep(int key, int index, TableImage image) {
        std::int32_t slot = -1;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            Append(held_, Held{});
            slot = static_cast<std::int32_t>(held_.size() - 1);
        }
        Held& h = held_[slot];
        h.bytes = image.bytes.size();
        h.image = std::move(image);
        h.key = key;
        h.index = index;
        h.idle = false;
        heldBytes_ += h.bytes;
        cands_[key][index].held = slot;
        NoteMemory();
    }

    TableImage& ImageOf(const Candidate& c) { return held_[c.held].image; }

    // Reads a candidate that is not held; one that was let go of is taken up again.
    bool Hold(int key, int index) {
        Candidate& c = cands_[key][index];
        if (c.held >= 0) {
            Held& h = held_[c.held];
            if (h.idle) {
                h.idle = false;
                idleBytes_ -= h.bytes;
            }
            return h.image.readable;
        }
        const GameTable& table = *TableOfGameValue(key);
        ++judged_;
        Tick();
        Keep(key, index, ReadTableImage(memory_, table, c.value, ScreenRecords(table)));
        return ImageOf(cands_[key][index]).readable;
    }

    // Lets go of a candidate's image. It stays in memory while the images let go of since hold
    // at most kIdleBytes; past that, the oldest are dropped, and read again when tried again.
    void Release(int key, int index) {
        Candidate& c = cands_[key][index];
        if (c.held < 0) return;
        Held& h = held_[c.held];
        if (h.idle) return;
        h.idle = true;
        h.idleAt = ++idleClock_;
        idleBytes_ += h.bytes;
        idle_.push_back({c.held, h.idleAt});
        while (idleBytes_ > kIdleBytes && !idle_.empty()) {
            const auto [slot, at] = idle_.front();
            idle_.pop_front();
            if (!held_[slot].idle || held_[slot].idleAt != at) continue;
            Drop(slot);
        }
    }

    void Drop(std::int32_t slot) {
        Held& h = held_[slot];
        if (h.idle) idleBytes_ -= h.bytes;
        heldBytes_ -= h.bytes;
        cands_[h.key][h.index].held = -1;
        h = Held{};
        freeSlots_.push_back(slot);
    }

    // Lets go of every candidate of `key` but its choice.
    void ReleaseAllBut(int key, int keep) {
        for (std::size_t i = 0; i < cands_[key].size(); ++i) {
            if (static_cast<int>(i) != keep) Release(key, static_cast<int>(i));
        }
    }

    // The records that a table reached from the horses must hold at least: as far as every
    // candidate of some category table leads into it.
    std::uint32_t NeededRecords(int key) const {
        const auto at = static_cast<std::size_t>(
            std::find(std::begin(kReachedTables), std::end(kReachedTables), key) -
            std::begin(kReachedTables));
        std::uint32_t needed = 1;
        for (int from : {kYoungHorses, kRacehorses, kStallions, kBroodmares}) {
            if (reach_[from].empty()) continue;
            std::uint32_t least = 0xFFFFFFFFu;
            for (const Reach& r : reach_[from]) least = std::min(least, r[at]);
            needed = std::max(needed, least);
        }
        return needed;
    }

    // The counts that fit the dictionary of `game` best, with the names of its other tables: of
    // every value that static words hold, those that leave the dictionary sound, with the fewest
    // first pieces past them and then the fewest entries without a text. One, unless several
    // fit equally well; none without a dictionary.
    std::vector<std::uint32_t> FittingCounts(const GameImage& game) {
        std::vector<std::uint32_t> best;
        const TableImage& dictionary = game.tables[kNamePieces];
        if (!game.valueRead[kNamePieces] || !dictionary.readable) return best;
        const DictionaryCounts counts(game, dictionary);
        CountFit bestFit;
        for (std::size_t w = 0; w < counts_.size(); ++w) {
            if (w > 0 && counts_[w - 1].value == counts_[w].value) continue;
            const CountFit fit = counts.Fit(counts_[w].value);
            if (!fit.Sound()) continue;
            const auto rank = [](const CountFit& f) {
                return std::pair{f.piecesBeyond, f.emptyBelow};
            };
            if (best.empty() || rank(fit) < rank(bestFit)) {
                best.clear();
                bestFit = fit;
            }
            if (rank(fit) == rank(bestFit)) best.push_back(fit.count);
        }
        return best;
    }

    // The words holding the count `value`: those nearest a word holding the dictionary's address
    // `dictionary` first (a count stands beside what it counts more often than not), then by
    // address.
    std::vector<std::uint32_t> CountWordsHolding(std::uint32_t value,
                                                 std::uint32_t dictionary) const {
        const std::vector<std::uint32_t> dictionaryWords = WordsHolding(dictionary);
        const auto distance = [&dictionaryWords](std::uint32_t address) {
            std::uint32_t nearest = 0xFFFFFFFFu;
            for (std::uint32_t w : dictionaryWords) {
                nearest = std::min(nearest, w > address ? w - address : address - w);
            }
            return nearest;
        };
        std::vector<std::pair<std::uint32_t, std::uint32_t>> words;
        const auto [first, last] = std::equal_range(
            counts_.begin(), counts_.end(), StaticWord{value, 0},
            [](const StaticWord& a, const StaticWord& b) { return a.value < b.value; });
        for (auto w = first; w != last; ++w) words.push_back({distance(w->address), w->address});
        std::sort(words.begin(), words.end());
        std::vector<std::uint32_t> addresses;
        for (const auto& w : words) addresses.push_back(w.second);
        return addresses;
    }

    // The current choices with `key` taken at its candidate `index` (or, for the count, at
    // `count`), moved into `game` for judging; Restore moves them back.
    struct Trying {
        int choice[kKeySlots];
        std::uint32_t readRecords = 0, readMapped = 0;
        bool readReadable = false;
    };

    void Assemble(int key, int index, std::uint32_t count, GameImage& game, Trying& t) {
        std::copy(std::begin(chosen_), std::end(chosen_), t.choice);
        std::uint32_t dictionaryCount = count_;
        if (key == kNamePieceCount) {
            dictionaryCount = count;
        } else {
            t.choice[key] = index;
        }
        for (const GameTable& table : kGameTables) game.tables[table.addressValue].table = &table;
        for (int k = 1; k <= kGameValueCount; ++k) {
            if (k == kNamePieceCount || t.choice[k] < 0) continue;
            if (!Hold(k, t.choice[k])) continue;
            Candidate& c = cands_[k][t.choice[k]];
            game.valueRead[k] = true;
            game.values[k] = c.value;
            game.tables[k] = std::move(ImageOf(c));
        }
        // A dictionary on trial is judged with the count that fits it.
        if (key == kNamePieces && index >= 0) {
            const std::vector<std::uint32_t> fitting = FittingCounts(game);
            dictionaryCount = fitting.size() == 1 ? fitting[0] : 0;
        }
        if (dictionaryCount != 0) {
            game.valueRead[kNamePieceCount] = true;
            game.values[kNamePieceCount] = dictionaryCount;
            game.dictionaryCount = dictionaryCount;
            game.countSensible = dictionaryCount <= kFirstFreeNamePiece;
        }
        // The dictionary was read as far as any count may reach; the check sees it as far as
        // this count says.
        TableImage& dictionary = game.tables[kNamePieces];
        t.readRecords = dictionary.records;
        t.readMapped = dictionary.mapped;
        t.readReadable = dictionary.readable;
        if (game.valueRead[kNamePieces] && game.countSensible) {
            dictionary.records = TableRecords(*dictionary.table, dictionaryCount);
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
            if (k != kNamePieceCount && t.choice[k] >= 0 && game.valueRead[k]) {
                ImageOf(cands_[k][t.choice[k]]) = std::move(game.tables[k]);
            }
            // A candidate on trial is let go of at once: thousands may qualify, and holding
            // them all would pass the budget; the next trial reads it again.
            if (k != kNamePieceCount && t.choice[k] >= 0 && t.choice[k] != chosen_[k]) {
                Release(k, t.choice[k]);
            }
        }
    }

    // What the check says of the current choices with `key` taken at a candidate.
    struct Verdict {
        bool fine = false;
        int fineCount = 0;
    };

    Verdict Trial(int key, int index, std::uint32_t count) {
        GameImage game;
        Trying trying;
        Assemble(key, index, count, game, trying);
        const std::uint32_t addresses[kGameValueCount] = {};
        const DataCheckReport report = JudgeGameImage(game, addresses);
        Restore(game, trying);
        ++report_.trials;
        ++judged_;
        Tick();
        return {report.Key(key).verdict == DataVerdict::Fine, report.FineCount()};
    }

    // How the indices that lead into a candidate, and out of it, fare: only the tables that
    // bear on the key are followed, so a probe costs a fraction of a whole check. Unjudged: no
    // index of the tables chosen so far leads into it or out of it, or a growth table's horses
    // are not chosen yet.
    enum class Probe : std::uint8_t { Sound, Tolerated, Failing, Unjudged };

    // The tables a probe of `key` follows the indices of.
    static void ProbeIgnores(int key, bool (&ignored)[kKeySlots]) {
        const std::uint32_t followed = TablesFollowedFor(key);
        for (int k = 0; k < kKeySlots; ++k) ignored[k] = (followed & (1u << k)) == 0;
    }

    // `into`: only the indices that lead into the key's table count, not its own.
    static Probe ProbeOf(int key, const Evidence& evidence, bool horsesChosen,
                         bool growthFitsItsHorses, bool into = false) {
        // The count is judged through what leads into the dictionary as well.
        const auto involves = [key, into](const PointerTally& t) {
            return (t.from == key && !into) || t.to == key ||
                   (key == kNamePieceCount && t.to == kNamePieces);
        };
        bool any = false, sound = true, tolerated = true;
        for (const PointerTally& t : evidence.pointers) {
            if (!involves(t) || t.checked == 0) continue;
            any = true;
            sound &= Sound(t);
            tolerated &= !TooMany(t);
        }
        if (!any || !horsesChosen) return Probe::Unjudged;
        if (sound && growthFitsItsHorses) return Probe::Sound;
        return tolerated ? Probe::Tolerated : Probe::Failing;
    }

    Probe ProbeCandidate(int key, int index, std::uint32_t count, bool into = false) {
        GameImage game;
        Trying trying;
        Assemble(key, index, count, game, trying);
        bool ignored[kKeySlots];
        ProbeIgnores(key, ignored);
        Evidence evidence;
        CollectPointerEvidence(game, ignored, evidence);
        const bool growth = IsGrowthTable(key);
        const int grownKey = GrownTable(key);
        const bool horsesChosen = !growth || game.valueRead[grownKey];
        const bool growthFitsItsHorses =
            !growth ||
            (horsesChosen && GrowsThePlayersHorses(game.tables[key], key, game.tables[grownKey]));
        Restore(game, trying);
        ++judged_;
        Tick();
        return ProbeOf(key, evidence, horsesChosen, growthFitsItsHorses, into);
    }

    // Probes the candidates of `pool`: those that come out sound, and those that anything
    // chosen leads into or out of at all.
    struct Probed {
        std::vector<int> sound, judged;
        void Add(int index, Probe p) {
            if (p == Probe::Sound) sound.push_back(index);
            if (p != Probe::Unjudged) judged.push_back(index);
        }
    };

    Probed ProbeAll(int key, const std::vector<int>& pool, const std::vector<StaticWord>& counts,
                    bool into = false) {
        if (PointerLeads::Defers(key)) return ProbeAllByLeads(key, pool);
        Probed probed;
        for (int i : pool) {
            probed.Add(i, key == kNamePieceCount ? ProbeCandidate(key, -1, counts[i].value, into)
                                                 : ProbeCandidate(key, i, 0, into));
        }
        return probed;
    }

    // The same for a table that no rule follows far out of: the indices of the other tables are
    // followed once, and what they lead to is looked up in each candidate.
    Probed ProbeAllByLeads(int key, const std::vector<int>& pool) {
        GameImage game;
        Trying trying;
        Assemble(key, -1, 0, game, trying);
        bool ignored[kKeySlots];
        ProbeIgnores(key, ignored);
        const PointerLeads leads(game, ignored, key);
        const bool growth = IsGrowthTable(key);
        const int grownKey = GrownTable(key);
        const bool horsesChosen = !growth || game.valueRead[grownKey];
        Probed probed;
        // Where nothing chosen leads into the key's table, no candidate can be judged, and none
        // is read.
        if (leads.None() || !horsesChosen) {
            Restore(game, trying);
            return probed;
        }
        for (int i : pool) {
            Evidence evidence;
            const bool held = Hold(key, i);
            const TableImage& image = ImageOf(cands_[key][i]);
            if (held) leads.Apply(image, evidence);
            const bool growthFitsItsHorses =
                !growth || (held && GrowsThePlayersHorses(image, key, game.tables[grownKey]));
            const Probe probe = ProbeOf(key, evidence, horsesChosen, growthFitsItsHorses);
            probed.Add(i, probe);
            if (i != chosen_[key]) Release(key, i);
            ++judged_;
            Tick();
        }
        Restore(game, trying);
        return probed;
    }

    // Whether `pool` holds more candidates than are judged for a key: the key is then left
    // undecided, with the first few named, rather than judged at a cost that grows with the
    // game's static words times its tables.
    bool Overflows(int key, std::vector<int>& pool, std::size_t most) {
        tooMany_[key] = pool.size() > most;
        if (tooMany_[key]) pool.resize(kNamedWhenTooMany);
        return tooMany_[key];
    }

    // Judges the candidates of `pool` with the other choices as they stand and returns those
    // that come out fine with the most keys fine overall, narrowed by the tie-breaks.
    // `judged` (when given) turns false when the pool has candidates and nothing chosen leads
    // into any of them.
    std::vector<int> Qualify(int key, std::vector<int> pool, const std::vector<StaticWord>& counts,
                             bool* judged = nullptr) {
        // A table known only by what leads to it has many candidates, and nothing else tells
        // them apart: only those that the tables chosen so far lead into are judged, and of
        // those, where the indices into some are sound, only those. Where nothing chosen leads
        // into any of them yet, the key waits; a pick among them would be a guess that counts for
        // or against the tables around it.
        if (!ShowsItself(key) && key != kNamePieceCount) {
            const bool none = pool.empty();
            if (Overflows(key, pool, kMaxProbes)) return pool;
            Probed probed = ProbeAll(key, pool, counts);
            pool = !probed.sound.empty() ? std::move(probed.sound) : std::move(probed.judged);
            if (judged != nullptr) *judged = none || !pool.empty();
        }
        if (key != kNamePieceCount && Overflows(key, pool, kMaxTrials)) return pool;
        std::vector<Verdict> verdicts;
        for (int i : pool) {
            verdicts.push_back(Trial(key, key == kNamePieceCount ? -1 : i,
                                     key == kNamePieceCount ? counts[i].value : 0));
            if (!verdicts.back().fine && key != kNamePieceCount) Release(key, i);
        }
        int best = -1;
        for (const Verdict& v : verdicts) {
            if (v.fine) best = std::max(best, v.fineCount);
        }
        std::vector<int> qualified;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (verdicts[i].fine && verdicts[i].fineCount == best) qualified.push_back(pool[i]);
        }
        // Where the check cannot tell several apart, those whose indices are sound go before
        // those whose indices only fail less often than it tolerates. For a table that shows
        // itself only the indices into it count: memory of zeros read as the table leads every
        // index of its own to slot 0 and so looks sound (a female family table read as
        // racehorses beat the racehorse table).
        if (qualified.size() > 1) {
            std::vector<int> sound = ProbeAll(key, qualified, counts, ShowsItself(key)).sound;
            if (!sound.empty()) qualified = std::move(sound);
        }
        // Memory whose records show themselves as a table of another kind is not taken for a
        // table known only by what leads to it.
        if (qualified.size() > 1 && !ShowsItself(key) && key != kNamePieceCount) {
            std::vector<int> plain;
            for (int i : qualified) {
                if (!ShowsAsAnotherTable(cands_[key][i].value)) plain.push_back(i);
                Tick();
            }
            if (!plain.empty()) qualified = std::move(plain);
        }
        // A word leads to memory the game allocated: tables outside the image go first.
        if (qualified.size() > 1 && key != kNamePieceCount) {
            std::vector<int> outside;
            for (int i : qualified) {
                if (!map_.InImage(cands_[key][i].value)) outside.push_back(i);
            }
            if (!outside.empty()) qualified = std::move(outside);
        }
        return qualified;
    }

    // Judges every candidate of `key` with the other choices as they stand, keeps those that
    // come out fine with the most keys fine overall, and takes the first. True when the choice
    // changed.
    bool Choose(int key) {
        std::vector<int> pool;
        std::vector<StaticWord> counts;
        std::vector<int> qualified;
        if (key == kNamePieceCount) {
            // The count is the one that fits the dictionary chosen, with the names chosen.
            std::vector<std::uint32_t> fitting;
            if (chosen_[kNamePieces] >= 0) {
                GameImage game;
                Trying trying;
                Assemble(kNamePieceCount, -1, 0, game, trying);
                fitting = FittingCounts(game);
                Restore(game, trying);
                ++judged_;
                Tick();
            }
            const std::uint32_t count = fitting.size() == 1 ? fitting[0] : 0;
            const bool changed = count != count_;
            count_ = count;
            countValues_ = std::move(fitting);
            return changed;
        } else {
            const std::uint32_t needed = ReachedFromHorses(key) ? NeededRecords(key) : 1;
            const std::uint32_t recordSize = TableOfGameValue(key)->recordSize;
            std::vector<int> inside;
            for (std::size_t i = 0; i < cands_[key].size(); ++i) {
                if (!map_.Readable(cands_[key][i].value, std::uint64_t{needed} * recordSize))
                    continue;
                // A table known only by what leads to it is looked for in the memory the game
                // allocated first: a table that the program keeps in its own image needs no
                // word to find it. Those inside are judged only when none outside qualifies.
                const bool later = !ShowsItself(key) && map_.InImage(cands_[key][i].value);
                (later ? inside : pool).push_back(static_cast<int>(i));
            }
            // Where nothing chosen leads into the candidates outside yet, it leads into none
            // inside either.
            bool judged = true;
            qualified = Qualify(key, pool, counts, &judged);
            if (qualified.empty() && judged && !inside.empty())
                qualified = Qualify(key, inside, counts);
        }
        const int pick = Pick(key, qualified, chosen_[key]);
        const bool changed = pick != chosen_[key];
        chosen_[key] = pick;
        qualified_[key] = qualified;
        ReleaseAllBut(key, pick);
        return changed;
    }

    // How the qualified candidates of a key become its choice while the others are judged.
    enum class Mode : std::uint8_t {
        Unique,     // only a candidate that alone qualifies: a guess between several would count
                    // for or against the tables around it
        Tentative,  // the first (the best by its own records), to get past a standstill
        Verify,     // every key judged once more against the others as they stand; a key with
                    // several candidates keeps its choice for the others' sake, and is reported
    };

    int Pick(int key, const std::vector<int>& qualified, int current) const {
        // Candidates not judged are no choice, not even for a while.
        if (tooMany_[key]) return -1;
        if (qualified.size() == 1) return qualified[0];
        if (qualified.empty()) return -1;
        switch (mode_) {
            case Mode::Unique:
                return -1;
            case Mode::Tentative:
                // A stretch of memory is one table: what another key holds is not taken.
                for (int i : qualified) {
                    if (key == kNamePieceCount || !ChosenElsewhere(key, cands_[key][i].value))
                        return i;
                }
                return qualified[0];
            case Mode::Verify:
                return current;
        }
        return -1;
    }

    static constexpr int kOrder[] = {
        kYoungHorses, kRacehorses,       kStallions,       kBroodmares,       kAbilities,
        kPedigrees,   kHistoricalHorses, kRacehorseGrowth, kYoungHorseGrowth, kSireLines,
        kNamePieces,  kNamePieceCount,   kFreeNamePieces,  kFemaleFamilies,   kFemaleLines};

    // Chooses key by key until a whole round changes nothing. A key is chosen again only when
    // another choice changed since it was chosen.
    void Rounds(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            bool changed = false;
            for (std::size_t i = 0; i < std::size(kOrder); ++i) {
                const int key = kOrder[i];
                if (round == 0 || choicesMade_ != madeAt_[key]) {
                    const bool moved = Choose(key);
                    changed |= moved;
                    choicesMade_ += moved;
                    madeAt_[key] = choicesMade_;
                }
                Advance(kReadShare + kScreenShare + static_cast<std::uint32_t>(++steps_ * 2));
            }
            if (!changed && round > 0) break;
        }
    }

    // The one value that qualified for `key`, if one alone did.
    std::optional<std::uint32_t> SoleValue(int key) const {
        if (key == kNamePieceCount) {
            if (countValues_.size() == 1) return countValues_[0];
        } else if (qualified_[key].size() == 1) {
            return cands_[key][qualified_[key][0]].value;
        }
        return std::nullopt;
    }

    // Whether `value` is the choice of a key other than `key`.
    bool ChosenElsewhere(int key, std::uint32_t value) const {
        for (int k = 1; k <= kGameValueCount; ++k) {
            if (k != key && k != kNamePieceCount && chosen_[k] >= 0 &&
                cands_[k][chosen_[k]].value == value) {
                return true;
            }
        }
        return false;
    }

    bool Undecided() const {
        for (int key = 1; key <= kGameValueCount; ++key) {
            if (key == kNamePieceCount ? countValues_.size() > 1 : qualified_[key].size() > 1)
                return true;
        }
        return false;
    }

    // Takes only what alone qualifies; where that leaves keys undecided, takes the best of each
    // for a while and then judges every key once more against the rest as it stands.
    void Settle() {
        for (int key = 1; key <= kGameValueCount; ++key) {
            // A table starts chosen only where one candidate passed its own rules: any stretch
            // of memory passes the own rules of some tables, and a wrong choice would count
            // against the tables around it.
            chosen_[key] = ShowsItself(key) && cands_[key].size() == 1 ? 0 : -1;
        }
        if (chosen_[kNamePieces] >= 0) Choose(kNamePieceCount);
        mode_ = Mode::Unique;
        Rounds(kMaxRounds);
        if (!Undecided()) return;
        // What stood alone before any guess; what the guesses lead to is kept only where they
        // settle every key.
        for (int key = 1; key <= kGameValueCount; ++key) {
            settled_[key] = SoleValue(key);
        }
        guessed_ = true;
        mode_ = Mode::Tentative;
        Rounds(kMaxRounds);
        mode_ = Mode::Verify;
        Rounds(1);
    }

    // Whether the records at `value` keep the own rules of a table that shows itself.
    bool ShowsAsAnotherTable(std::uint32_t value) {
        if (!shownValuesMade_) {
            for (int key = 1; key <= kGameValueCount; ++key) {
                if (!ShowsItself(key)) continue;
                for (const Candidate& c : cands_[key]) shownValues_.push_back(c.value);
            }
            std::sort(shownValues_.begin(), shownValues_.end());
            shownValuesMade_ = true;
        }
        return std::binary_search(shownValues_.begin(), shownValues_.end(), value);
    }

    // The words that hold `value`, ascending.
    std::vector<std::uint32_t> WordsHolding(std::uint32_t value) const {
        std::vector<std::uint32_t> words;
        const auto [first, last] = std::equal_range(
            pointers_.begin(), pointers_.end(), StaticWord{value, 0},
            [](const StaticWord& a, const StaticWord& b) { return a.value < b.value; });
        for (auto w = first; w != last; ++w) words.push_back(w->address);
        return words;
    }

    void Conclude() {
        for (int key = 1; key <= kGameValueCount; ++key) {
            LocatedKey& located = report_.keys[key - 1];
            if (key == kNamePieceCount) {
                const std::uint32_t dictionary =
                    chosen_[kNamePieces] >= 0 ? cands_[kNamePieces][chosen_[kNamePieces]].value : 0;
                for (std::uint32_t value : countValues_) {
                    located.candidates.push_back({value, CountWordsHolding(value, dictionary)});
                }
            } else {
                for (int i : qualified_[key]) {
                    const std::uint32_t value = cands_[key][i].value;
                    located.candidates.push_back({value, WordsHolding(value)});
                }
            }
            located.tooMany = tooMany_[key];
            located.outcome = located.candidates.empty()       ? LocateOutcome::NotFound
                              : located.candidates.size() == 1 ? LocateOutcome::Found
                                                               : LocateOutcome::Ambiguous;
        }
        // Where choices were taken for a while to get past a standstill and some key is still
        // not decided, a key decided only since then may rest on a wrong guess (a table read as
        // one of another kind, which the tables not decided would have told apart): it is
        // reported undecided rather than risk a wrong word.
        bool allDecided = true;
        for (const LocatedKey& located : report_.keys) {
            allDecided &= located.outcome == LocateOutcome::Found;
        }
        for (int key = 1; guessed_ && !allDecided && key <= kGameValueCount; ++key) {
            LocatedKey& located = report_.keys[key - 1];
            if (located.outcome != LocateOutcome::Found) continue;
            if (settled_[key] && *settled_[key] == located.Value()) continue;
            located.outcome = LocateOutcome::Ambiguous;
            located.restsOnGuess = true;
        }
        std::uint32_t words[kGameValueCount];
        report_.Words(words);
        if (std::find(std::begin(words), std::end(words), 0u) != std::end(words)) return;
        // The final check reads the tables chosen anew: what the search held is let go of.
        for (std::size_t slot = 0; slot < held_.size(); ++slot) {
            if (held_[slot].index >= 0) Drop(static_cast<std::int32_t>(slot));
        }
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
    LocateProgress* progress_;
    std::vector<StaticWord> pointers_;  // by value, then address
    std::vector<StaticWord> counts_;    // by value, then address
    std::vector<Candidate> cands_[kKeySlots];
    std::vector<Reach> reach_[kKeySlots];  // for the category tables, by candidate
    std::vector<Held> held_;               // the images held, by place
    std::vector<std::int32_t> freeSlots_;
    // The places of the images let go of, oldest first, with when they were let go of.
    std::deque<std::pair<std::int32_t, std::uint32_t>> idle_;
    std::uint32_t idleClock_ = 0;
    std::uint64_t idleBytes_ = 0;
    std::uint64_t heldBytes_ = 0;   // of every image held, idle or not
    std::uint64_t judged_ = 0;      // candidates read and screened, probed or tried
    std::uint32_t done_ = 0;        // the progress, in thousandths
    bool tooMany_[kKeySlots] = {};  // more candidates than are judged
    bool guessed_ = false;          // choices were taken for a while to get past a standstill
    std::optional<std::uint32_t> settled_[kKeySlots];  // what alone qualified before that
    std::vector<std::uint32_t> shownValues_;  // the candidates of the tables that show themselves
    bool shownValuesMade_ = false;
    int chosen_[kKeySlots] = {};
    std::vector<int> qualified_[kKeySlots];
    std::uint32_t count_ = 0;
    std::vector<std::uint32_t> countValues_;  // the counts that fit best
    Mode mode_ = Mode::Unique;
    std::uint32_t steps_ = 0;               // keys chosen so far, for the progress
    std::uint32_t choicesMade_ = 0;         // changes of a choice so far
    std::uint32_t madeAt_[kKeySlots] = {};  // choicesMade_ when each key was last chosen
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
