// Measures locate on the running simulated game at its own size and with 512 MB of filler, side
// by side in one run: its time against one read of all the memory the game has committed below
// 4 GiB (the best of a few rounds each), its peak memory by its own count against its budget plus
// the tables it chose (and the process's own peak beside it), the bytes it read against those
// committed, and how each time grows from one size to the other. PASS/FAIL lines for what locate
// must achieve at both sizes. Windows only: it reads the game's process.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <algorithm>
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
constexpr int kRounds = 3;
constexpr double kTimeLimit = 2.0;  // times the plain read
constexpr double kMegabyte = 1024.0 * 1024.0;

double Megabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / kMegabyte;
}

PROCESS_MEMORY_COUNTERS OwnMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

struct Measure {
    std::uint64_t committedBytes = 0;
    double readSeconds = 0, locateSeconds = 0;
    LocateReport report;  // of the last round; every round searches the same memory
    // The process's private memory at its highest during the searches, beyond what it held
    // before them. The system keeps one peak for the process's whole life: when the searches
    // stayed under an earlier peak, only a bound is known (peakIsBound).
    double processPeakGrowth = 0;
    bool peakIsBound = false;
};

// Every readable byte of the game once, in blocks of 1 MiB: the floor locate is measured against.
void ReadAll(GameMemory& memory, const GameMemoryMap& map) {
    static std::vector<std::uint8_t> block(1 << 20);
    for (const MemoryRange& range : map.readable) {
        for (std::uint64_t at = 0; at < range.length; at += block.size()) {
            const auto size =
                static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), range.length - at));
            ReadMappedPrefix(memory, static_cast<std::uint32_t>(range.address + at), block.data(),
                             size);
        }
    }
}

bool MeasureGame(std::uint32_t fillerMegabytes, Measure& m) {
    SimulatedGame game(L"WP8.EXE", kDemoSeed, TestProgramFolder(), fillerMegabytes);
    if (!game.Running()) return false;
    GameMemory* memory = nullptr;
    GameMemoryMap map;
    if (OpenWholeGame(&memory, map) != ResultCode::Success) return false;
    m.committedBytes = map.ReadableBytes();
    m.readSeconds = BestOfRounds(kRounds, [&] { ReadAll(*memory, map); });

    const PROCESS_MEMORY_COUNTERS before = OwnMemory();
    m.locateSeconds = BestOfRounds(kRounds, [&] { m.report = LocateGameData(*memory, map); });
    const PROCESS_MEMORY_COUNTERS after = OwnMemory();
    m.peakIsBound = after.PeakPagefileUsage <= before.PeakPagefileUsage;
    m.processPeakGrowth = Megabytes(after.PeakPagefileUsage - before.PagefileUsage);
    memory->Close();
    return true;
}

void PrintVerdict(bool ok, const char* what, std::uint32_t fillerMegabytes) {
    std::printf("%s %s (%u MB of filler)\n", ok ? "PASS" : "FAIL", what, fillerMegabytes);
}

}  // namespace

int main() {
    Measure measures[std::size(kFillerSizes)];
    bool pass = true;
    for (std::size_t n = 0; n < std::size(kFillerSizes); ++n) {
        const std::uint32_t filler = kFillerSizes[n];
        Measure& m = measures[n];
        if (!MeasureGame(filler, m)) {
            std::printf("filler %4u MB: the simulated game cannot be measured\n", filler);
            return 1;
        }
        const LocateReport& report = m.report;
        const double ratio = m.locateSeconds / m.readSeconds;
        const std::uint64_t memoryLimit = kLocateMemoryBudget + report.chosenBytes;
        std::printf(
            "filler %4u MB: %.1f MB committed; best of %d rounds: read %.3f s, "
            "locate %.3f s (%.2fx the read)\n",
            filler, Megabytes(m.committedBytes), kRounds, m.readSeconds, m.locateSeconds, ratio);
        std::printf(
            "               locate's peak by its count %.1f MB of %.1f MB allowed "
            "(%.0f MiB + %.1f MB of tables chosen); the process's own peak %s+%.1f MB\n",
            Megabytes(report.peakBytes), Megabytes(memoryLimit), Megabytes(kLocateMemoryBudget),
            Megabytes(report.chosenBytes), m.peakIsBound ? "at most " : "", m.processPeakGrowth);
        std::printf("               locate read %.1f MB, %.2fx the committed memory\n",
                    Megabytes(report.bytesRead),
                    static_cast<double>(report.bytesRead) / static_cast<double>(m.committedBytes));
        const bool found = report.AllFound();
        const bool timeOk = ratio <= kTimeLimit;
        const bool memoryOk = report.peakBytes <= memoryLimit;
        PrintVerdict(found, "locate finds all fifteen words", filler);
        PrintVerdict(timeOk, "locate at most 2x the read", filler);
        PrintVerdict(memoryOk, "locate's counted peak within its budget beyond the tables it chose",
                     filler);
        pass &= found && timeOk && memoryOk;
    }
    std::printf("growth from %u MB to %u MB of filler: locate %.2fx, the read %.2fx\n",
                kFillerSizes[0], kFillerSizes[1],
                measures[1].locateSeconds / measures[0].locateSeconds,
                measures[1].readSeconds / measures[0].readSeconds);
    return pass ? 0 : 1;
}
