// Which running process is the game: the first process, in the system's process order, that has
// a module named "WP8.EXE" (any letter case). Asking a process for its modules is the costly
// step, so the lookup asks the likely processes first: the one found last time, before even
// listing the processes, then those whose executable is named WP8.EXE. It walks every process
// only when none of them is the game, so the cost no longer grows with the number of other
// processes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One running process as the system's process list gives it.
struct ProcessEntry {
    std::uint32_t id = 0;
    std::string exeName;  // the executable's file name, without its folder
};

// The system's processes, as the lookup asks about them.
class ProcessSource {
public:
    virtual ~ProcessSource() = default;
    // The running processes in the system's order; false when the list cannot be had.
    virtual bool ListProcesses(std::vector<ProcessEntry>& processes) = 0;
    // Whether the process has the game's module; the costly question.
    virtual bool HasGameModule(std::uint32_t processId) = 0;
};

// The name of the game's module and executable.
inline constexpr const char* kGameModuleName = "WP8.EXE";

// True when `exeName` is kGameModuleName in any letter case.
bool IsGameExecutableName(const std::string& exeName);

// How the lookup asks the processes: the likely ones first (the program), or every one in order
// (the benchmark's comparison).
enum class GameLookup { LikelyFirst, EveryProcess };

// How a lookup ended.
enum class GameLookupStatus {
    Found,          // a process has the game's module
    NotRunning,     // no process has it
    NoProcessList,  // the system's process list could not be had
};

// What a lookup found.
struct GameLookupResult {
    GameLookupStatus status = GameLookupStatus::NotRunning;
    std::uint32_t id = 0;  // the game's process when found
};

// Finds the game's process. With LikelyFirst: `lastFound` (the process found last time, 0 for
// none) if it still has the game's module, else the first process named WP8.EXE that has it, else
// the first of the others that has it. With EveryProcess: the first process in the list that has
// it, asking each in order.
GameLookupResult FindGame(ProcessSource& source, std::uint32_t lastFound, GameLookup lookup);
