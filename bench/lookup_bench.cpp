// Measures the game lookup on a quiet and on a busy desktop: the simulated game alone, then with
// 100 idle processes started before it. Each is timed as a refresh does it (the game found
// before), as the first lookup does it (the likely processes first), and as a walk over every
// process, with the process list alone beside them; the first lookup's own work is also shown
// apart from the time its call spends listing the processes. Prints the times, the ratio of busy
// to quiet for each, and PASS/FAIL lines for the target: a lookup grows by at most 1.5 times.
// Windows only.
//
// The idle processes are this program run with "--idle"; they end with it (a job that is killed
// when the benchmark's handle to it closes).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "demo/simulated_game.h"
#include "gamelink/game_link.h"

namespace {

constexpr int kBusyProcesses = 100;
constexpr int kRounds = 15;
constexpr double kGrowthTarget = 1.5;
constexpr DWORD kIdleStartMilliseconds = 120000;

// Each idle process counts itself in once its main runs, so that the busy desktop is measured
// only when every one of them is up.
std::wstring ReadySemaphoreName(DWORD parent) {
    return L"Local\\ZelkorLookupBenchIdle" + std::to_wstring(parent);
}

int RunIdle(const char* parentText) {
    const DWORD parent = std::strtoul(parentText, nullptr, 10);
    HANDLE ready =
        OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, ReadySemaphoreName(parent).c_str());
    if (ready != nullptr) {
        ReleaseSemaphore(ready, 1, nullptr);
        CloseHandle(ready);
    }
    Sleep(INFINITE);
    return 0;
}

// Starts `count` idle copies of this program in `job`; false when one did not start or they did
// not all come up in time.
bool StartIdleProcesses(int count, HANDLE job) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    HANDLE ready =
        CreateSemaphoreW(nullptr, 0, count, ReadySemaphoreName(GetCurrentProcessId()).c_str());
    if (ready == nullptr) return false;
    bool started = true;
    for (int i = 0; i < count && started; ++i) {
        std::wstring commandLine =
            L"\"" + std::wstring(self) + L"\" --idle " + std::to_wstring(GetCurrentProcessId());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE,
                                 CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup,
                                 &info) != FALSE;
        if (!started) break;
        AssignProcessToJobObject(job, info.hProcess);
        ResumeThread(info.hThread);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    for (int i = 0; i < count && started; ++i) {
        started = WaitForSingleObject(ready, kIdleStartMilliseconds) == WAIT_OBJECT_0;
    }
    CloseHandle(ready);
    return started;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The ways of looking that are measured, in the order printed. FirstLookupOwnWork is the first
// lookup less the time its own call spends listing the processes, timed in the same call.
enum Way { ProcessListAlone, RefreshLookup, FirstLookup, FirstLookupOwnWork, FullWalk, kWayCount };

constexpr const char* kWayNames[kWayCount] = {
    "the process list alone",
    "a refresh's lookup (found before)",
    "the first lookup (likely first)",
    "  of it, besides listing processes",
    "every process in order (full walk)",
};

// The system's processes with the time spent listing them counted apart.
class TimedProcesses : public ProcessSource {
public:
    bool ListProcesses(std::vector<ProcessEntry>& processes) override {
        const double start = BenchSeconds();
        const bool listed = SystemProcesses().ListProcesses(processes);
        listSeconds += BenchSeconds() - start;
        return listed;
    }
    bool HasGameModule(std::uint32_t processId) override {
        return SystemProcesses().HasGameModule(processId);
    }
    double listSeconds = 0;
};

struct Desktop {
    int processes = 0;
    double seconds[kWayCount] = {};
    bool found = true;
};

// Times each way, round by round, with the simulated game running.
Desktop Measure() {
    Desktop desktop;
    SimulatedGame game;
    if (!game.Running()) {
        std::printf("the simulated game did not start: %ls\n", game.Error().c_str());
        desktop.found = false;
        return desktop;
    }
    std::vector<ProcessEntry> processes;
    SystemProcesses().ListProcesses(processes);
    desktop.processes = static_cast<int>(processes.size());

    std::vector<double> times[kWayCount];
    for (int round = 0; round < kRounds; ++round) {
        for (int way = 0; way < kWayCount; ++way) {
            if (way == FirstLookupOwnWork) continue;  // timed with FirstLookup
            TimedProcesses timed;
            const double start = BenchSeconds();
            GameLookupResult result{GameLookupStatus::Found, game.ProcessId()};
            if (way == ProcessListAlone) {
                processes.clear();
                SystemProcesses().ListProcesses(processes);
            } else {
                result =
                    FindGame(timed, way == RefreshLookup ? game.ProcessId() : 0,
                             way == FullWalk ? GameLookup::EveryProcess : GameLookup::LikelyFirst);
            }
            const double seconds = BenchSeconds() - start;
            times[way].push_back(seconds);
            if (way == FirstLookup)
                times[FirstLookupOwnWork].push_back(seconds - timed.listSeconds);
            desktop.found = desktop.found && result.status == GameLookupStatus::Found &&
                            result.id == game.ProcessId();
        }
    }
    for (int way = 0; way < kWayCount; ++way) desktop.seconds[way] = Median(times[way]);
    return desktop;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--idle") == 0) return RunIdle(argv[2]);

    const Desktop quiet = Measure();

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job == nullptr ||
        !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        std::printf("cannot make a job for the idle processes\n");
        return 1;
    }
    if (!StartIdleProcesses(kBusyProcesses, job)) {
        std::printf("the %d idle processes did not all start\n", kBusyProcesses);
        CloseHandle(job);
        return 1;
    }
    const Desktop busy = Measure();
    CloseHandle(job);  // ends the idle processes

    if (!quiet.found || !busy.found) {
        std::printf("FAIL: a lookup did not find the simulated game\n");
        return 1;
    }
    double growth[kWayCount];
    for (int way = 0; way < kWayCount; ++way) {
        growth[way] = busy.seconds[way] / std::max(quiet.seconds[way], 1e-9);
    }
    std::printf("Game lookup, median of %d rounds; the game is started after the idle processes\n",
                kRounds);
    std::printf("%-36s %10s %10s %10s\n", "", "quiet", "busy", "busy/quiet");
    std::printf("%-36s %10d %10d\n", "processes running", quiet.processes, busy.processes);
    for (int way = 0; way < kWayCount; ++way) {
        std::printf("%-36s %8.2fms %8.2fms %9.2fx\n", kWayNames[way], quiet.seconds[way] * 1e3,
                    busy.seconds[way] * 1e3, growth[way]);
    }
    bool passed = true;
    for (const Way way : {RefreshLookup, FirstLookup}) {
        const bool pass = growth[way] <= kGrowthTarget;
        passed = passed && pass;
        std::printf(
            "%s: with %d more processes, %s takes at most %.1f times as long (%.2fx; the full "
            "walk %.2fx)\n",
            pass ? "PASS" : "FAIL", kBusyProcesses, kWayNames[way], kGrowthTarget, growth[way],
            growth[FullWalk]);
    }
    std::printf(
        "INFO: the first lookup's own work besides listing the processes grows %.2fx, the "
        "system's process list alone %.2fx\n",
        growth[FirstLookupOwnWork], growth[ProcessListAlone]);
    return passed ? 0 : 1;
}
