// Measures a full-capacity refresh of each category: once through the read cache and once with
// one read of the game memory per record, printing the reads, the time and their ratios side by
// side; for the broodmare refresh also the time of reading every table it touches once, one call
// per table, and PASS/FAIL lines for what the cache must achieve. Natively it measures an image
// world in which every slot holds a horse; the Windows build starts the simulated game WP8.EXE
// and measures its process through ReadProcessMemory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/game_tables.h"
#include "horses/horse_row.h"
#include "horses/reader_support.h"

#ifdef _WIN32
#include <windows.h>

#include "demo/simulated_game.h"
#endif

namespace {

// Counts the reads that reach the game memory and keeps where the first ones went (the cache's
// fetches, to tell which tables a refresh touched). Close is not passed on: the caller owns the
// memory and measures more than one refresh through it.
class CountingMemory : public GameMemory {
public:
    explicit CountingMemory(GameMemory& source) : source_(source) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        ++reads;
        if (addresses.size() < 4096) addresses.push_back(address);
        return source_.Read(address, buffer, size);
    }
    std::uint64_t reads = 0;
    std::vector<std::uint32_t> addresses;

private:
    GameMemory& source_;
};

// For the per-record path through a real process, where a full refresh would take many seconds:
// every `every`-th read goes to the game and is timed, the others are served by an image of the
// same world. The refresh's time is then scaled as if every read had cost what the timed ones did.
class SampledMemory : public GameMemory {
public:
    SampledMemory(GameMemory& game, GameMemory& image, std::uint64_t every)
        : game_(game), image_(image), every_(every) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        if (count_++ % every_ != 0) {
            ++imageReads_;
            return image_.Read(address, buffer, size);
        }
        const double start = BenchSeconds();
        const bool ok = game_.Read(address, buffer, size);
        gameSeconds_ += BenchSeconds() - start;
        ++gameReads_;
        return ok;
    }
    void Reset() { count_ = gameReads_ = imageReads_ = 0, gameSeconds_ = 0; }
    // What the reads served by the image would have cost in the game.
    double ExtraSeconds() const {
        return gameReads_ == 0 ? 0
                               : gameSeconds_ / static_cast<double>(gameReads_) *
                                     static_cast<double>(imageReads_);
    }
    std::uint64_t Every() const { return every_; }

private:
    GameMemory& game_;
    GameMemory& image_;
    std::uint64_t every_;
    std::uint64_t count_ = 0, gameReads_ = 0, imageReads_ = 0;
    double gameSeconds_ = 0;
};

using Reader = ResultCode (*)(std::int32_t*, HorseRow**, HorseFilter);

struct Measurement {
    ResultCode code = ResultCode::Success;
    std::int32_t rows = 0;
    std::uint64_t reads = 0;          // reads of the game memory during the reader's call
    double seconds = 0;               // the reader's call; opening and closing the link apart
    std::vector<CacheExtent> tables;  // the tables whose bytes the cache fetched
};

// One refresh as a page makes it: open the link, read, close; the best time of `repeats`. The
// time and the reads are those of the reader's call: opening the link (fifteen 4-byte reads) is
// the same with and without the cache.
Measurement MeasureRefresh(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount],
                           Reader read, HorseFilter filter, bool cache, int repeats,
                           SampledMemory* sampled = nullptr) {
    Measurement best;
    for (int n = 0; n < repeats; ++n) {
        if (sampled != nullptr) sampled->Reset();
        CountingMemory counted(memory);
        readCacheEnabled = cache;
        Measurement m;
        m.code = OpenGameOn(counted, 1, addresses);
        const std::uint64_t opening = counted.reads;
        // The game's tables themselves, not the stretches behind them that the cache also knows:
        // those may overlap the next table.
        std::vector<CacheExtent> extents;
        for (const GameTable& table : kGameTables) {
            extents.push_back(
                {TableAddress(table, gameLink), TableRecords(table, gameLink) * table.recordSize});
        }
        HorseRow* rows = nullptr;
        const double start = BenchSeconds();
        if (m.code == ResultCode::Success) m.code = read(&m.rows, &rows, filter);
        m.seconds = BenchSeconds() - start;
        if (sampled != nullptr) m.seconds += sampled->ExtraSeconds();
        CloseGame();
        FreeHorseRows(rows);
        m.reads = counted.reads - opening;
        for (const CacheExtent& e : extents) {
            const bool touched = std::any_of(
                counted.addresses.begin() + static_cast<std::ptrdiff_t>(opening),
                counted.addresses.end(),
                [&](std::uint32_t a) { return a >= e.address && a - e.address < e.length; });
            if (touched && e.length > 0) m.tables.push_back(e);
        }
        if (n == 0 || m.seconds < best.seconds) best = m;
    }
    readCacheEnabled = true;
    return best;
}

// Reads each table once, whole, in one call, into a freshly allocated buffer as the cache does;
// the best time of `repeats`. Negative when a read fails.
double MeasureTableReads(GameMemory& memory, const std::vector<CacheExtent>& tables, int repeats) {
    double best = -1;
    for (int n = 0; n < repeats; ++n) {
        std::vector<void*> buffers;
        bool ok = true;
        const double start = BenchSeconds();
        for (const CacheExtent& t : tables) {
            void* bytes = std::malloc(t.length);
            buffers.push_back(bytes);
            ok = ok && bytes != nullptr && memory.Read(t.address, bytes, t.length);
        }
        const double seconds = BenchSeconds() - start;
        for (void* b : buffers) std::free(b);
        if (!ok) return -1;
        if (best < 0 || seconds < best) best = seconds;
    }
    return best;
}

}  // namespace

// Prints one line per category: rows, reads and time with the cache and with one read per record;
// then the broodmare refresh against reading its tables once, and the two targets. Returns false
// when a target is missed or a refresh failed.
// The targets hold for a game's process, where every read is a system call; an image's reads
// cost next to nothing, so there the lines are printed as information only.
bool RunExtractionBenchmark(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount],
                            const char* label, int repeats, bool targets,
                            SampledMemory* perRecord = nullptr) {
    const HorseFilter grown = {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOn, kKanaOff};
    const HorseFilter breeding = {kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff};
    struct Category {
        const char* name;
        Reader read;
        HorseFilter filter;  // everything, with growth where the page offers it
    } const categories[] = {
        {"young horses", ReadYoungHorses, grown},
        {"racehorses", ReadRacehorses, grown},
        {"stallions", ReadStallions, breeding},
        {"broodmares", ReadBroodmares, breeding},
    };
    std::printf("Full refresh through %s (cached: best of %d)\n", label, repeats);
    if (perRecord != nullptr) {
        std::printf(
            "Per record: 1 read in %llu goes to the game and is timed; the others are\n"
            "served by an image of the same world and priced at the timed reads' mean.\n",
            static_cast<unsigned long long>(perRecord->Every()));
    }
    std::printf("Reads and time are the reader's call; opening the link (15 reads) is apart.\n");
    std::printf("%-13s %6s | %9s %9s %7s | %11s %11s %7s\n", "category", "rows", "reads", "reads",
                "ratio", "time", "time", "ratio");
    std::printf("%-13s %6s | %9s %9s %7s | %11s %11s %7s\n", "", "", "cached", "per rec", "",
                "cached", "per rec", "");
    bool passed = true;
    Measurement broodmares;
    std::uint64_t broodmareExactReads = 0;
    for (const Category& c : categories) {
        const Measurement cached =
            MeasureRefresh(memory, addresses, c.read, c.filter, true, repeats);
        const Measurement exact =
            perRecord != nullptr
                ? MeasureRefresh(*perRecord, addresses, c.read, c.filter, false, 1, perRecord)
                : MeasureRefresh(memory, addresses, c.read, c.filter, false, repeats);
        if (cached.code != ResultCode::Success || exact.code != ResultCode::Success ||
            cached.rows != exact.rows) {
            std::printf("%-13s failed: codes %d and %d, rows %d and %d\n", c.name,
                        static_cast<int>(cached.code), static_cast<int>(exact.code), cached.rows,
                        exact.rows);
            passed = false;
            continue;
        }
        std::printf("%-13s %6d | %9llu %9llu %6.0fx | %9.2fms %9.2fms %6.1fx\n", c.name,
                    cached.rows, static_cast<unsigned long long>(cached.reads),
                    static_cast<unsigned long long>(exact.reads),
                    static_cast<double>(exact.reads) /
                        static_cast<double>(std::max<std::uint64_t>(cached.reads, 1)),
                    cached.seconds * 1e3, exact.seconds * 1e3,
                    exact.seconds / std::max(cached.seconds, 1e-9));
        if (c.read == ReadBroodmares) {
            broodmares = cached;
            broodmareExactReads = exact.reads;
        }
    }
    if (broodmareExactReads == 0) return false;

    std::uint64_t bytes = 0;
    for (const CacheExtent& t : broodmares.tables) bytes += t.length;
    const double tableSeconds = MeasureTableReads(memory, broodmares.tables, repeats);
    std::printf(
        "broodmares: reading the %zu tables the refresh touches once (%.2f MiB, one call "
        "each): %.2fms; cached refresh %.2fms (%.2fx)\n",
        broodmares.tables.size(), static_cast<double>(bytes) / (1 << 20), tableSeconds * 1e3,
        broodmares.seconds * 1e3, broodmares.seconds / std::max(tableSeconds, 1e-9));
    if (!targets) {
        std::printf(
            "(the targets below are for the game's process; on an image they are shown "
            "for information)\n");
    }
    const bool fewReads = broodmares.reads * 1000 <= broodmareExactReads;
    const bool fastEnough = tableSeconds > 0 && broodmares.seconds <= 2 * tableSeconds;
    std::printf(
        "%s: a cached broodmare refresh makes at least 1000 times fewer reads than one "
        "read per record (%llu against %llu)\n",
        !targets   ? "INFO"
        : fewReads ? "PASS"
                   : "FAIL",
        static_cast<unsigned long long>(broodmares.reads),
        static_cast<unsigned long long>(broodmareExactReads));
    std::printf(
        "%s: a cached broodmare refresh takes at most twice as long as reading every table "
        "it touches once (%.2fms against %.2fms)\n",
        !targets     ? "INFO"
        : fastEnough ? "PASS"
                     : "FAIL",
        broodmares.seconds * 1e3, tableSeconds * 1e3);
    return passed && (!targets || (fewReads && fastEnough));
}

#ifndef _WIN32
namespace {

// A small deterministic generator, so every run measures the same world.
struct Random {
    std::uint32_t state;
    std::uint32_t Next(std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

// Every slot of every category holds a horse, linked to random sires, dams, lines and families,
// with farms in every region, historical horses and every growth record in use.
void FillFullWorld(demo::WorldBuilder& b) {
    Random r{12345};
    std::uint16_t kana[800];
    for (std::uint16_t n = 0; n < 800; ++n) {
        const std::string digits = std::to_string(n);
        kana[n] = b.AddNamePiece(demo::GameName(("ホース" + digits).c_str()),
                                 demo::GameName(("Horse" + digits).c_str()));
    }
    for (int n = 0; n < 300; ++n) b.AddFreeNamePiece(demo::GameName("キング"));
    for (int n = 0; n < 60; ++n) b.AddSireLine(demo::GameName("ライン"));
    for (int n = 0; n < 55; ++n) b.AddFemaleLine("牝系");
    for (int n = 0; n < 3000; ++n) {
        b.AddFemaleFamily(static_cast<std::int32_t>(r.Next(55)),
                          r.Next(4) == 0 ? static_cast<std::int32_t>(r.Next(55)) : 55);
    }
    const auto piece = [&]() -> std::uint16_t {
        return r.Next(5) == 0 ? static_cast<std::uint16_t>(20000 + r.Next(300)) : kana[r.Next(800)];
    };
    const auto pedigree = [&](std::uint32_t pedigrees) {
        return b.AddPedigree(
            {.sirePedigreeIndex = pedigrees == 0 ? 0 : r.Next(pedigrees),
             .damPedigreeIndex = pedigrees == 0 ? 0 : r.Next(pedigrees),
             .alphabetName = r.Next(3) == 0 ? 1u : 0u,
             .sireLineIndex = r.Next(60),
             .factors = r.Next(256),
             .femaleFamilyIndex = r.Next(10) == 0 ? demo::kNoFemaleFamily : r.Next(3000),
             .namePiece1 = piece(),
             .namePiece2 = piece()});
    };
    const std::uint32_t farms[] = {30, 31, 32, 33, 5, 100, 219, 225, 245, 300};
    const auto ability = [&]() {
        return b.AddAbility({.speed = r.Next(128),
                             .stamina = r.Next(128),
                             .power = r.Next(4),
                             .burst = r.Next(4),
                             .guts = r.Next(4),
                             .farmCode = farms[r.Next(10)]});
    };
    for (int n = 0; n < 3000; ++n) pedigree(static_cast<std::uint32_t>(n));
    for (int n = 0; n < 2000; ++n) b.AddHistoricalHorse(r.Next(3000));
    const auto historicalIndex = [&]() { return r.Next(20) == 0 ? r.Next(2000) : 10000u; };

    for (std::uint16_t s = 0; s < demo::kStallionSlots; ++s) {
        b.PutStallion(s, {.abilityIndex = ability(),
                          .pedigreeIndex = pedigree(3000),
                          .age = r.Next(20),
                          .studFee = r.Next(128),
                          .historicalIndex = historicalIndex()});
    }
    for (std::uint16_t s = 0; s < demo::kBroodmareSlots; ++s) {
        b.PutBroodmare(s, {.abilityIndex = ability(),
                           .pedigreeIndex = pedigree(3000),
                           .age = r.Next(20),
                           .valuation = r.Next(1024),
                           .conceptionState = r.Next(4),
                           .matedStallionIndex = r.Next(2000),
                           .historicalIndex = historicalIndex(),
                           .matingHistoricalIndex = historicalIndex()});
    }
    const std::uint32_t owners[] = {43, 43, 44, 45, 7, 12};
    for (std::uint16_t s = 0; s < demo::kYoungHorseSlots; ++s) {
        b.PutYoungHorse(s, {.abilityIndex = ability(),
                            .damIndex = r.Next(10000),
                            .sireIndex = r.Next(2000),
                            .age = r.Next(2),
                            .ownerCode = owners[r.Next(6)],
                            .historicalIndex = historicalIndex()});
    }
    for (std::uint16_t s = 0; s < demo::kRacehorseSlots; ++s) {
        b.PutRacehorse(s, {.abilityIndex = ability(),
                           .damIndex = r.Next(10000),
                           .sireIndex = r.Next(2000),
                           .age = r.Next(8),
                           .ownerCode = owners[r.Next(6)],
                           .namePiece1 = piece(),
                           .namePiece2 = piece(),
                           .historicalIndex = historicalIndex()});
    }
    const demo::GrowthFields grow{.speedGain = 3, .powerPoints = 12};
    for (std::uint16_t n = 0; n < demo::kYoungHorseGrowthRecords; ++n) {
        b.PutYoungHorseGrowth(n, static_cast<std::uint16_t>(r.Next(3160)), grow);
    }
    for (std::uint16_t n = 0; n < demo::kRacehorseGrowthRecords; ++n) {
        b.PutRacehorseGrowth(n, static_cast<std::uint16_t>(r.Next(6080)), grow);
    }
}

}  // namespace
#endif

#ifdef _WIN32

// Starts the simulated game and measures its process; the game is ended on the way out.
int main() {
    SimulatedGame game;
    if (!game.Running()) {
        std::printf("the simulated game did not start: %ls\n", game.Error().c_str());
        return 1;
    }
    static DemoWorld world;  // the same world, for the addresses and the per-record sample
    if (!game.BuildWorld(world)) {
        std::printf("the demo world does not build\n");
        return 1;
    }
    const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, game.ProcessId());
    if (process == nullptr) {
        std::printf("cannot open the game's process\n");
        return 1;
    }
    GameProcessMemory memory(process);
    SampledMemory sampled(memory, world.memory, 16);
    char label[96];
    std::snprintf(label, sizeof label, "the simulated game's process (demo world, seed %u)",
                  static_cast<unsigned>(game.Seed()));
    const bool ok = RunExtractionBenchmark(memory, world.addresses, label, 3, true, &sampled);
    CloseHandle(process);
    return ok ? 0 : 1;
}

#else

int main() {
    demo::WorldBuilder builder;
    FillFullWorld(builder);
    static DemoWorld world;
    if (!builder.Build(0x10000000, world)) {
        std::printf("the world does not fit\n");
        return 1;
    }
    return RunExtractionBenchmark(world.memory, world.addresses,
                                  "an image world with a horse in every slot", 3, false)
               ? 0
               : 1;
}

#endif
