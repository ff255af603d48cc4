// Runs locate in one process on hostile whole snapshots (static words by the thousand into a
// table's interior and into noise, and a hundred thousand tiny ranges) under a process memory
// limit of the search's budget beyond what the process holds before it: a search that holds
// more fails to allocate and the line says FAIL. Prints each search's time, its own count of
// its peak memory and how much it read. Not on Windows, where no such limit is set up here.
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <new>

#include "bench/bench_clock.h"
#include "gamelink/memory_map.h"
#include "horses/locate/locate.h"
#include "tests/support/hostile_games.h"

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
// Beyond the budget: the tables the search chooses, and the allocator's own rounding.
constexpr std::uint64_t kSlack = std::uint64_t{48} << 20;

// The process's virtual size now, in bytes; 0 when it cannot be told.
std::uint64_t VirtualBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * 4096;
}

// Sets the soft limit only, so that it can be lifted again for the next case.
bool Limit(rlim_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace

int main() {
    const struct {
        const char* what;
        std::unique_ptr<WholeGame> (*make)();
    } cases[] = {
        {"words into the tables' interior", [] { return WordsIntoTablesInterior(0x10000); }},
        {"64 KB of words into 16 MB of noise", [] { return WordsIntoNoise(); }},
        {"100 000 ranges of one byte", [] { return ManyTinyRanges(); }},
    };
    bool pass = true;
    for (const auto& c : cases) {
        const auto game = c.make();
        if (game == nullptr) {
            std::printf("%s: cannot be built\n", c.what);
            return 1;
        }
        const GameMemoryMap map = MemoryMapOf(game->memory, game->image);
        const std::uint64_t before = VirtualBytes();
        const bool limited = before != 0 && Limit(before + kLocateMemoryBudget + kSlack);
        bool ended = true;
        LocateReport report;
        const double start = BenchSeconds();
        try {
            report = LocateGameData(game->memory, map);
        } catch (const std::bad_alloc&) {
            ended = false;
        }
        const double seconds = BenchSeconds() - start;
        Limit(RLIM_INFINITY);
        std::printf(
            "%-36s %7.3f s, peak by its count %6.1f MB (tables chosen %5.1f MB), read %7.1f MB, "
            "%s\n",
            c.what, seconds, static_cast<double>(report.peakBytes) / kMegabyte,
            static_cast<double>(report.chosenBytes) / kMegabyte,
            static_cast<double>(report.bytesRead) / kMegabyte,
            report.overBudget ? "over budget" : "searched");
        const bool ok =
            ended && limited && report.peakBytes <= kLocateMemoryBudget + report.chosenBytes;
        std::printf("%s ends under a process limit of its budget beyond the %.0f MB held before\n",
                    ok ? "PASS" : "FAIL", static_cast<double>(before) / kMegabyte);
        pass &= ok;
    }
    return pass ? 0 : 1;
}
