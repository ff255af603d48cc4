// Measures a full-capacity refresh of each category: once through the read cache and once with
// one read of the game memory per record, printing the reads, the time and their ratios side by
// side. The measurement takes any GameMemory with the addresses of the fifteen game values, so
// the same code can measure the live process; this program measures an image world.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/bench_clock.h"
#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/horse_row.h"

namespace {

// Counts the reads that reach the game memory. Close is not passed on: the caller owns the
// memory and measures more than one refresh through it.
class CountingMemory : public GameMemory {
public:
    explicit CountingMemory(GameMemory& source) : source_(source) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        ++reads;
        return source_.Read(address, buffer, size);
    }
    std::uint64_t reads = 0;

private:
    GameMemory& source_;
};

using Reader = ResultCode (*)(std::int32_t*, HorseRow**, HorseFilter);

struct Measurement {
    ResultCode code = ResultCode::Success;
    std::int32_t rows = 0;
    std::uint64_t reads = 0;
    double seconds = 0;
};

// One refresh as a page makes it: open the link, read, close; the best time of `repeats`.
Measurement MeasureRefresh(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount],
                           Reader read, HorseFilter filter, bool cache, int repeats) {
    Measurement best;
    for (int n = 0; n < repeats; ++n) {
        CountingMemory counted(memory);
        readCacheEnabled = cache;
        Measurement m;
        const double start = BenchSeconds();
        m.code = OpenGameOn(counted, 1, addresses);
        HorseRow* rows = nullptr;
        if (m.code == ResultCode::Success) m.code = read(&m.rows, &rows, filter);
        CloseGame();
        m.seconds = BenchSeconds() - start;
        FreeHorseRows(rows);
        m.reads = counted.reads;
        if (n == 0 || m.seconds < best.seconds) best = m;
    }
    readCacheEnabled = true;
    return best;
}

}  // namespace

// Prints one line per category: rows, reads and time with the cache and with one read per record.
void RunExtractionBenchmark(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount],
                            const char* label, int repeats) {
    struct Category {
        const char* name;
        Reader read;
        HorseFilter filter;  // everything, with growth where the page offers it
    } const categories[] = {
        {"young horses", ReadYoungHorses, {0xFF, 0x08, 0x08, 1, 0}},
        {"racehorses", ReadRacehorses, {0xFF, 0x08, 0x08, 1, 0}},
        {"stallions", ReadStallions, {0, 0x08, 0x08, 0, 0}},
        {"broodmares", ReadBroodmares, {0, 0x08, 0x08, 0, 0}},
    };
    std::printf("Full refresh through %s (best of %d)\n", label, repeats);
    // The last two columns price every read at what one ReadProcessMemory call of a record
    // costs under Wine on these machines (about 100 us), for a memory whose reads are not free.
    std::printf("%-13s %6s | %9s %9s %7s | %11s %11s %7s | %10s %10s\n", "category", "rows",
                "reads", "reads", "ratio", "time", "time", "ratio", "at 100us", "at 100us");
    std::printf("%-13s %6s | %9s %9s %7s | %11s %11s %7s | %10s %10s\n", "", "", "cached",
                "per rec", "", "cached", "per rec", "", "cached", "per rec");
    for (const Category& c : categories) {
        const Measurement cached =
            MeasureRefresh(memory, addresses, c.read, c.filter, true, repeats);
        const Measurement exact =
            MeasureRefresh(memory, addresses, c.read, c.filter, false, repeats);
        if (cached.code != ResultCode::Success || exact.code != ResultCode::Success ||
            cached.rows != exact.rows) {
            std::printf("%-13s failed: codes %d and %d, rows %d and %d\n", c.name,
                        static_cast<int>(cached.code), static_cast<int>(exact.code), cached.rows,
                        exact.rows);
            continue;
        }
        std::printf("%-13s %6d | %9llu %9llu %6.0fx | %9.2fms %9.2fms %6.1fx | %9.2fs %9.2fs\n",
                    c.name, cached.rows, static_cast<unsigned long long>(cached.reads),
                    static_cast<unsigned long long>(exact.reads),
                    static_cast<double>(exact.reads) /
                        static_cast<double>(std::max<std::uint64_t>(cached.reads, 1)),
                    cached.seconds * 1e3, exact.seconds * 1e3,
                    exact.seconds / std::max(cached.seconds, 1e-9),
                    cached.seconds + static_cast<double>(cached.reads) * 1e-4,
                    exact.seconds + static_cast<double>(exact.reads) * 1e-4);
    }
}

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

int main() {
    demo::WorldBuilder builder;
    FillFullWorld(builder);
    static DemoWorld world;
    if (!builder.Build(0x10000000, world)) {
        std::printf("the world does not fit\n");
        return 1;
    }
    RunExtractionBenchmark(world.memory, world.addresses, "an image world", 3);
    return 0;
}
