// The game's process among the running ones: the likely ones first, then every one.
#include "gamelink/game_lookup.h"

#include <cstddef>

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first process in `processes` that has the game's module, asking only those that `ask`
// accepts; 0 for none.
template <typename Ask>
std::uint32_t FirstGameProcess(const std::vector<ProcessEntry>& processes, ProcessSource& source,
                               Ask ask) {
    for (const ProcessEntry& process : processes) {
        if (ask(process) && source.HasGameModule(process.id)) return process.id;
    }
    return 0;
}

}  // namespace

bool IsGameExecutableName(const std::string& exeName) {
    const std::string gameName = kGameModuleName;
    if (exeName.size() != gameName.size()) return false;
    for (std::size_t i = 0; i < exeName.size(); ++i) {
        if (AsciiUpper(exeName[i]) != gameName[i]) return false;
    }
    return true;
}

GameLookupResult FindGame(ProcessSource& source, std::uint32_t lastFound, GameLookup lookup) {
    const bool likelyFirst = lookup == GameLookup::LikelyFirst;
    if (likelyFirst && lastFound != 0 && source.HasGameModule(lastFound))
        return {GameLookupStatus::Found, lastFound};

    std::vector<ProcessEntry> processes;
    if (!source.ListProcesses(processes)) return {GameLookupStatus::NoProcessList, 0};
    std::uint32_t id = 0;
    if (likelyFirst) {
        // Those named as the game, in the system's order so that of two games the first wins as
        // in the full walk; then the rest. The process found last time was asked already.
        id = FirstGameProcess(processes, source, [&](const ProcessEntry& p) {
            return p.id != lastFound && IsGameExecutableName(p.exeName);
        });
        if (id == 0) {
            id = FirstGameProcess(processes, source, [&](const ProcessEntry& p) {
                return p.id != lastFound && !IsGameExecutableName(p.exeName);
            });
        }
    } else {
        id = FirstGameProcess(processes, source, [](const ProcessEntry&) { return true; });
    }
    return {id != 0 ? GameLookupStatus::Found : GameLookupStatus::NotRunning, id};
}
