// Finding the game's process: the process found last time is asked before the processes are
// even listed, then those named as the game, and every process only when none of them is it.
#include "gamelink/game_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A desktop of fixed processes; records whether the list was taken and every module question.
class RecordingProcesses : public ProcessSource {
public:
    RecordingProcesses(std::vector<ProcessEntry> processes, std::vector<std::uint32_t> games)
        : processes_(std::move(processes)), games_(std::move(games)) {}

    // Counts the call before it can fail, so lists tells how often the list was wanted, not how
    // often it was had. On failure the caller's vector stays untouched.
    bool ListProcesses(std::vector<ProcessEntry>& processes) override {
        ++lists;
        if (listFails) return false;
        processes = processes_;
        return true;
    }
    // Notes each question before answering it, in order and with repeats, so a process asked twice
    // would show up in asked. An id that is not on the desktop is answered like a process without
    // the module.
    bool HasGameModule(std::uint32_t processId) override {
        asked.push_back(processId);
        return std::find(games_.begin(), games_.end(), processId) != games_.end();
    }

    bool listFails = false;
    int lists = 0;
    std::vector<std::uint32_t> asked;

private:
    std::vector<ProcessEntry> processes_;
    std::vector<std::uint32_t> games_;
};

// The cases rely on this order as the process order. 12 and 20 match the game's executable name in
// different letter case; 24 does not match, so only the walk over the other processes or a
// remembered id reaches it.
const std::vector<ProcessEntry> kDesktop = {
    {4, "System"},       {8, "explorer.exe"}, {12, "wp8.exe"},
    {16, "notepad.exe"}, {20, "WP8.EXE"},     {24, "Game.exe"},
};

TEST(GameLookup, AsksTheLikelyProcessesFirstAndEveryProcessOnlyWhenNoneIsTheGame) {
    const struct {
        const char* name;
        std::vector<std::uint32_t> games;  // the processes that have the game's module
        // 0 stands for no process found before: in the cases that pass it, 0 is never asked.
        std::uint32_t lastFound;
        GameLookup lookup;
        GameLookupResult found;
        int lists;
        // The exact sequence of questions, up to the one that ends the search. With 99 remembered
        // and 16 the game, 99 is asked first, 12 and 20 follow for their names, then 4, 8 and 16
        // in process order, passing over 12 and never reaching 24.
        std::vector<std::uint32_t> asked;
    } cases[] = {
        {"the process found last time is asked without listing the processes",
         {12, 24},
         24,
         GameLookup::LikelyFirst,
         {GameLookupStatus::Found, 24},
         0,
         {24}},
        {"the game's executable name, in any letter case, is asked first",
         {12},
         0,
         GameLookup::LikelyFirst,
         {GameLookupStatus::Found, 12},
         1,
         {12}},
        {"of two games named as the game the first in process order wins",
         {12, 20},
         0,
         GameLookup::LikelyFirst,
         {GameLookupStatus::Found, 12},
         1,
         {12}},
        {"a process named as the game without the module is passed over",
         {20},
         0,
         GameLookup::LikelyFirst,
         {GameLookupStatus::Found, 20},
         1,
         {12, 20}},
        {"a game under another name is found in process order, the gone one not asked again",
         {16},
         99,
         GameLookup::LikelyFirst,
         {GameLookupStatus::Found, 16},
         1,
         {99, 12, 20, 4, 8, 16}},
        {"no game: every process is asked once",
         {},
         0,
         GameLookup::LikelyFirst,
         {GameLookupStatus::NotRunning, 0},
         1,
         {12, 20, 4, 8, 16, 24}},
        {"the full walk asks every process in order",
         {20},
         20,
         GameLookup::EveryProcess,
         {GameLookupStatus::Found, 20},
         1,
         {4, 8, 12, 16, 20}},
    };
    for (const auto& c : cases) {
        RecordingProcesses desktop(kDesktop, c.games);
        const GameLookupResult result = FindGame(desktop, c.lastFound, c.lookup);
        EXPECT_EQ(result.status, c.found.status) << c.name;
        EXPECT_EQ(result.id, c.found.id) << c.name;
        EXPECT_EQ(desktop.lists, c.lists) << c.name;
        EXPECT_EQ(desktop.asked, c.asked) << c.name;
    }
}

TEST(GameLookup, AProcessListThatCannotBeHadFailsTheLookup) {
    RecordingProcesses desktop(kDesktop, {12});
    desktop.listFails = true;
    EXPECT_EQ(FindGame(desktop, 0, GameLookup::LikelyFirst).status,
              GameLookupStatus::NoProcessList);
    EXPECT_EQ(FindGame(desktop, 0, GameLookup::EveryProcess).status,
              GameLookupStatus::NoProcessList);
    // With 0 as the last process found there is nothing to ask before the list, so no module
    // question may have been made.
    EXPECT_TRUE(desktop.asked.empty());
}

TEST(GameLookup, OnlyTheExactNameInAnyLetterCaseIsTheGamesExecutable) {
    for (const char* name : {"WP8.EXE", "wp8.exe", "Wp8.Exe"}) {
        EXPECT_TRUE(IsGameExecutableName(name)) << name;
    }
    // Near misses: the whole name has to match, so text left out, changed, or added in front or
    // behind is enough to reject it.
    for (const char* name : {"", "WP8", "WP8.EXE ", "xWP8.EXE", "WP8.EXE.bak", "WP9.EXE"}) {
        EXPECT_FALSE(IsGameExecutableName(name)) << name;
    }
}

}  // namespace
