// The command-line tool against the simulated game: a snapshot captured from the running game
// replays to exactly the CSV, and the same check of Zelkor.dat, that reading the game gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "cli/cli.h"
#include "demo/simulated_game.h"
#include "tests/support/memory_console.h"
#include "tests/support/whole_file.h"
#include "tests/windows/held_values.h"

namespace {

// Starts the simulated game, runs the command-line tool against it, then runs the same commands
// against a snapshot of it and compares what comes out. The order of the steps matters: the
// snapshot and the live runs need the game running, and game.Stop() comes before the runs that
// must do without it. Files go to the temporary folder under names with the process id, so that
// test programs running side by side do not share them.
TEST(CliWindows, ASnapshotOfTheRunningGameReplaysToTheSameCsv) {
    SimulatedGame game(L"WP8.EXE", 17);
    ASSERT_TRUE(game.Running()) << Utf8FromWide(game.Error());
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("zelkor-live-" + std::to_string(GetCurrentProcessId()) + ".zsnap");
    const CliRun capture = Zelkor({"snapshot", file.string()});
    ASSERT_EQ(capture.status, kExitSuccess) << capture.console.errors;

    const std::vector<std::vector<std::string>> exports = {
        {"young"},
        {"young", "--se", "--growth"},
        {"racehorses", "--age2", "--older", "--growth", "--sort", "SP,3,SP"},
        {"stallions", "--kana"},
        {"broodmares", "--own", "--jp"},
        {"broodmares", "--sort", "0"},
    };
    for (const std::vector<std::string>& options : exports) {
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), options.begin(), options.end());
        const CliRun live = Zelkor(args);
        // The same arguments with the snapshot added, so the source of the data is all that
        // differs between the two runs.
        args.insert(args.end(), {"--snapshot", file.string()});
        const CliRun replay = Zelkor(args);
        // Both runs must have succeeded before their bytes are compared, as two failed runs
        // without output would match.
        ASSERT_EQ(live.status, kExitSuccess) << options[0] << ": " << live.console.errors;
        ASSERT_EQ(replay.status, kExitSuccess) << options[0] << ": " << replay.console.errors;
        // Equal outputs prove little if both are nearly empty, so a minimum size is asked for as
        // well.
        EXPECT_GT(live.console.out.bytes.size(), 2000u) << options[0];
        EXPECT_TRUE(live.console.out.bytes == replay.console.out.bytes)
            << ::testing::PrintToString(options);
    }

    // The check of the Zelkor.dat the game wrote beside this program, live and replayed.
    const CliRun check = Zelkor({"check"});
    EXPECT_EQ(check.status, kExitSuccess) << check.console.printed << check.console.errors;
    EXPECT_NE(
        check.console.printed.find(reinterpret_cast<const char*>(u8"15 件中 15 件が正常です。")),
        std::string::npos);
    EXPECT_EQ(Zelkor({"check", "--snapshot", file.string()}).console.printed,
              check.console.printed);

    // Without the game the live export and check fail with the game link's message.
    game.Stop();
    const CliRun noGame = Zelkor({"check"});
    EXPECT_EQ(noGame.status, kExitFailure);
    EXPECT_NE(noGame.console.errors.find(
                  reinterpret_cast<const char*>(u8"WinningPost8のプロセスが見つかりません。")),
              std::string::npos)
        << noGame.console.errors;
    const CliRun gone = Zelkor({"export", "young"});
    EXPECT_EQ(gone.status, kExitFailure);
    EXPECT_NE(gone.console.errors.find(
                  reinterpret_cast<const char*>(u8"WinningPost8のプロセスが見つかりません。")),
              std::string::npos)
        << gone.console.errors;
    // A failed export must not put out part of a CSV, not even a header line.
    EXPECT_TRUE(gone.console.out.bytes.empty());
    std::filesystem::remove(file);
}

TEST(CliWindows, LocateFindsWordsHoldingTheRunningGamesValuesLiveAndTheSameFromAWholeSnapshot) {
    SimulatedGame game(L"WP8.EXE", 5);
    ASSERT_TRUE(game.Running()) << Utf8FromWide(game.Error());
    const std::string written = ReadWholeFile(AddressFileOfThisProgram());
    ASSERT_EQ(std::count(written.begin(), written.end(), '='), 19) << written;  // 15 + [DEMO]'s 4

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zelkor-locate-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path found = folder / "Found.dat";
    const CliRun live = Zelkor({"locate", "-o", found.string()});
    ASSERT_EQ(live.status, kExitSuccess) << live.console.printed << live.console.errors;
    // Each word found holds what the game's own word holds; the same search on a whole snapshot
    // of the same memory finds the same words.
    EXPECT_EQ(ValuesOfWords(ReadWholeFile(found)), ValuesOfWords(written));

    const std::filesystem::path whole = folder / "whole.zsnap";
    const CliRun capture = Zelkor({"snapshot", whole.string(), "--whole"});
    ASSERT_EQ(capture.status, kExitSuccess) << capture.console.errors;
    game.Stop();
    const CliRun offline = Zelkor({"locate", "--snapshot", whole.string()});
    EXPECT_EQ(offline.status, kExitSuccess) << offline.console.errors;
    EXPECT_EQ(AddressLines(offline.console.printed), AddressLines(ReadWholeFile(found)));
    std::filesystem::remove_all(folder);
}

}  // namespace
