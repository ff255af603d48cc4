// The command-line tool against the simulated game: a snapshot captured from the running game
// replays to exactly the CSV that reading the game directly gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "cli/cli.h"
#include "demo/simulated_game.h"
#include "tests/memory_console.h"

namespace {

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
        args.insert(args.end(), {"--snapshot", file.string()});
        const CliRun replay = Zelkor(args);
        ASSERT_EQ(live.status, kExitSuccess) << options[0] << ": " << live.console.errors;
        ASSERT_EQ(replay.status, kExitSuccess) << options[0] << ": " << replay.console.errors;
        EXPECT_GT(live.console.out.bytes.size(), 2000u) << options[0];
        EXPECT_TRUE(live.console.out.bytes == replay.console.out.bytes)
            << ::testing::PrintToString(options);
    }

    // Without the game the live export fails with the game link's message.
    game.Stop();
    const CliRun gone = Zelkor({"export", "young"});
    EXPECT_EQ(gone.status, kExitFailure);
    EXPECT_NE(gone.console.errors.find(
                  reinterpret_cast<const char*>(u8"WinningPost8のプロセスが見つかりません。")),
              std::string::npos)
        << gone.console.errors;
    EXPECT_TRUE(gone.console.out.bytes.empty());
    std::filesystem::remove(file);
}

}  // namespace
