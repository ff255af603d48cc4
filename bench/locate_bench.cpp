// Measures locate on the running simulated game against one read of all the memory it has
// committed below 4 GiB, side by side in one run, without and with 512 MB of filler: the times,
// their ratio, the growth from one size to the other, and locate's own peak memory; PASS/FAIL
// lines for what locate must achieve (at most twice the read, and under 64 MiB of its own
// beyond the tables it keeps). Windows only: it reads the game's process.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench_clock.h"
#include "demo/simulated_game.h"
#include "gamelink/game_link.h"
#include "gamelink/memory_map.h"
#include "horses/locate/locate.h"

namespace {

constexpr std::uint32_t kFillerSizes[] = {0, 512};
constexpr double kTimeLimit = 2.0;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kOwnMemoryLimit = 64.0;  // MiB beyond the tables
// The tables locate keeps while it judges: every table of the game at its full size, about.
constexpr double kTablesKept = 8.0;

double PeakPrivateMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakPagefileUsage) / kMegabyte;
}

struct Measure {
    double readSeconds = 0, locateSeconds = 0, readMegabytes = 0, peakGrowth = 0;
    double locateReadMegabytes = 0;
    bool found = false;
};

bool MeasureGame(std::uint32_t fillerMegabytes, Measure& m) {
    SimulatedGame game(L"WP8.EXE", kDemoSeed, TestProgramFolder(), fillerMegabytes);
    if (!game.Running()) return false;
    GameMemory* memory = nullptr;
    GameMemoryMap map;
    if (OpenWholeGame(&memory, map) != ResultCode::Success) return false;

    // The floor: every readable byte once, in blocks of 1 MiB.
    std::vector<std::uint8_t> block(1 << 20);
    double start = BenchSeconds();
    for (const MemoryRange& range : map.readable) {
        for (std::uint64_t at = 0; at < range.length; at += block.size()) {
            const auto size =
                static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), range.length - at));
            ReadMappedPrefix(*memory, static_cast<std::uint32_t>(range.address + at), block.data(),
                             size);
        }
    }
    m.readSeconds = BenchSeconds() - start;
    m.readMegabytes = static_cast<double>(map.ReadableBytes()) / kMegabyte;

    const double peakBefore = PeakPrivateMegabytes();
    start = BenchSeconds();
    const LocateReport report = LocateGameData(*memory, map);
    m.locateSeconds = BenchSeconds() - start;
    m.peakGrowth = PeakPrivateMegabytes() - peakBefore;
    m.found = report.AllFound();
    m.locateReadMegabytes = static_cast<double>(report.bytesRead) / kMegabyte;
    memory->Close();
    return true;
}

}  // namespace

int main() {
    Measure measures[std::size(kFillerSizes)];
    bool pass = true;
    for (std::size_t n = 0; n < std::size(kFillerSizes); ++n) {
        Measure& m = measures[n];
        if (!MeasureGame(kFillerSizes[n], m)) {
            std::printf("filler %4u MB: the simulated game cannot be measured\n", kFillerSizes[n]);
            return 1;
        }
        const double ratio = m.locateSeconds / m.readSeconds;
        std::printf(
            "filler %4u MB: %8.1f MB committed, read %7.3f s, locate %7.3f s (%5.2fx the read), "
            "locate's peak memory +%6.1f MB, all found: %s\n",
            kFillerSizes[n], m.readMegabytes, m.readSeconds, m.locateSeconds, ratio, m.peakGrowth,
            m.found ? "yes" : "no");
        std::printf("               locate read %.1f MB of the game\n", m.locateReadMegabytes);
        const bool timeOk = ratio <= kTimeLimit;
        const bool memoryOk = m.peakGrowth <= kOwnMemoryLimit + kTablesKept;
        std::printf("%s locate at most %.0fx the read with %u MB of filler\n",
                    timeOk ? "PASS" : "FAIL", kTimeLimit, kFillerSizes[n]);
        std::printf("%s locate's own memory under %.0f MiB beyond the tables (%u MB of filler)\n",
                    memoryOk ? "PASS" : "FAIL", kOwnMemoryLimit, kFillerSizes[n]);
        pass &= timeOk && memoryOk && m.found;
    }
    std::printf("growth from %u MB to %u MB of filler: read %.2fx, locate %.2fx\n", kFillerSizes[0],
                kFillerSizes[1], measures[1].readSeconds / measures[0].readSeconds,
                measures[1].locateSeconds / measures[0].locateSeconds);
    return pass ? 0 : 1;
}
