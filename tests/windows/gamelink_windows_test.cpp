// The game link against the simulated game, a real process under Windows (or Wine).
#include <gtest/gtest.h>

#include <cstring>

#include "demo/simulated_game.h"
#include "demo/world.h"
#include "gamelink/address_file.h"
#include "gamelink/game_link.h"

namespace {

// An address below 2 GiB that the game's process cannot read. The gap the world leaves unmapped
// serves on Windows; Wine keeps most of the low address space reserved, and reads of reserved
// memory succeed there, so under Wine the first unreadable stretch is looked up instead.
std::uint32_t UnreadableAddressIn(DWORD processId, std::uint32_t preferred) {
    HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, processId);
    std::uint32_t found = 0;
    std::uint32_t word = 0;
    for (std::uint32_t at = preferred; at < 0x7F000000u && found == 0;
         at = (at == preferred ? 0x10000000u : at + 0x100000u)) {
        if (!ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(at)),
                               &word, sizeof word, nullptr)) {
            found = at;
        }
    }
    CloseHandle(process);
    return found;
}

struct GameLinkWindows : ::testing::Test {
    void TearDown() override { CloseGame(); }
};

TEST_F(GameLinkWindows, OpenReadsExactlyTheValuesTheGamePlaced) {
    SimulatedGame game(L"WP8.EXE", 31);
    ASSERT_TRUE(game.Running()) << std::string(game.Error().begin(), game.Error().end());
    auto* world = new DemoWorld;
    ASSERT_TRUE(game.BuildWorld(*world));

    ASSERT_EQ(OpenGame(), ResultCode::Success);
    EXPECT_TRUE(IsGameOpen());
    EXPECT_EQ(gameLink.gameProcessId, game.ProcessId());
    for (int n = 1; n <= kGameValueCount; ++n) {
        EXPECT_EQ(GameValue(gameLink, n), world->values[n - 1]) << AddressKey(n);
    }
    // Reads go to the game's own memory: the first young horse record as the world laid it out.
    std::uint8_t live[24] = {}, expected[24] = {};
    ASSERT_TRUE(ReadGameMemory(gameLink.data01, live, sizeof live));
    ASSERT_TRUE(world->memory.Read(gameLink.data01, expected, sizeof expected));
    EXPECT_EQ(std::memcmp(live, expected, sizeof live), 0);
    delete world;

    CloseGame();
    EXPECT_FALSE(IsGameOpen());
    EXPECT_EQ(gameLink.gameProcessId, 0u);
    for (int n = 1; n <= kGameValueCount; ++n) EXPECT_EQ(GameValue(gameLink, n), 0u);
    std::uint32_t word = 0;
    EXPECT_FALSE(ReadGameMemory(game.Base(), &word, 4));
}

TEST_F(GameLinkWindows, TheModuleNameIsComparedWithoutLetterCase) {
    SimulatedGame game(L"wp8.Exe");
    ASSERT_TRUE(game.Running()) << std::string(game.Error().begin(), game.Error().end());
    EXPECT_EQ(OpenGame(), ResultCode::Success);
    EXPECT_EQ(gameLink.gameProcessId, game.ProcessId());
}

TEST_F(GameLinkWindows, TheGameFoundBeforeIsFoundAgainUntilItEnds) {
    SimulatedGame first(L"WP8.EXE", 3);
    ASSERT_TRUE(first.Running()) << std::string(first.Error().begin(), first.Error().end());
    ASSERT_EQ(OpenGame(), ResultCode::Success);
    ASSERT_EQ(gameLink.gameProcessId, first.ProcessId());
    CloseGame();

    SimulatedGame second(L"WP8.EXE", 4);
    ASSERT_TRUE(second.Running()) << std::string(second.Error().begin(), second.Error().end());
    ASSERT_EQ(OpenGame(), ResultCode::Success);
    EXPECT_EQ(gameLink.gameProcessId, first.ProcessId());
    CloseGame();

    first.Stop();
    ASSERT_EQ(OpenGame(), ResultCode::Success);
    EXPECT_EQ(gameLink.gameProcessId, second.ProcessId());
}

TEST_F(GameLinkWindows, TheSameProgramUnderAnotherNameIsNotTheGame) {
    SimulatedGame game(L"WP9.EXE");
    ASSERT_TRUE(game.Running()) << std::string(game.Error().begin(), game.Error().end());
    EXPECT_EQ(OpenGame(), ResultCode::ProcessNotFound);
    EXPECT_FALSE(IsGameOpen());
}

TEST_F(GameLinkWindows, NoGameIsReportedBeforeTheAddressFileMatters) {
    // A perfectly good address file is of no use without the game.
    {
        SimulatedGame game;
        ASSERT_TRUE(game.Running());
    }
    EXPECT_EQ(OpenGame(), ResultCode::ProcessNotFound);
    EXPECT_EQ(gameLink.gameProcessId, 0u);
    EXPECT_FALSE(IsGameOpen());
}

TEST_F(GameLinkWindows, AMissingAddressFileReadsAddressZeroAndFails) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running());
    ASSERT_TRUE(DeleteFileW(AddressFileOfThisProgram().c_str()));
    EXPECT_EQ(OpenGame(), ResultCode::MemoryReadFailed);
    EXPECT_FALSE(IsGameOpen());
    EXPECT_EQ(gameLink.gameProcessId, game.ProcessId());
}

TEST_F(GameLinkWindows, AValueInUnmappedMemoryFailsWithTheHandleClosed) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running());
    // DATA07 is read ninth; the eight values before it are kept until CloseGame.
    const std::uint32_t unreadable =
        UnreadableAddressIn(game.ProcessId(), DemoUnmappedAddress(game.Base()));
    ASSERT_NE(unreadable, 0u);
    wchar_t text[16];
    swprintf(text, 16, L"%08X", unreadable);
    ASSERT_TRUE(
        WritePrivateProfileStringW(L"DATA", L"DATA07", text, AddressFileOfThisProgram().c_str()));
    EXPECT_EQ(OpenGame(), ResultCode::MemoryReadFailed);
    EXPECT_EQ(gameLink.gameProcess, nullptr);
    EXPECT_NE(gameLink.data10, 0u);
    EXPECT_EQ(gameLink.data07, 0u);
    EXPECT_EQ(gameLink.data15, 0u);
}

}  // namespace
