// Starts and stops the simulated game (WP8.EXE from beside the test program) for one test.
// The game is ended when the object goes, and also if the test program dies: it runs in a job
// that is killed when the test program's last handle to it closes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "demo/world.h"
#include "gamelink/game_link.h"  // AddressFileOfThisProgram: where the game writes
#include "gamelink/game_memory.h"

// The folder of the running test program, with a trailing backslash.
std::wstring TestProgramFolder();

class SimulatedGame {
public:
    // Starts the game under the file name `exeName` (copied to a temporary folder when it is not
    // "WP8.EXE") and waits until it has written Zelkor.dat into `addressFolder` (this program's
    // folder by default). `fillerMegabytes` of filler memory make it as large as a real game.
    explicit SimulatedGame(const std::wstring& exeName = L"WP8.EXE", std::uint32_t seed = kDemoSeed,
                           const std::wstring& addressFolder = TestProgramFolder(),
                           std::uint32_t fillerMegabytes = 0);
    ~SimulatedGame();
    SimulatedGame(const SimulatedGame&) = delete;
    SimulatedGame& operator=(const SimulatedGame&) = delete;

    bool Running() const { return process_ != nullptr && base_ != 0; }
    DWORD ProcessId() const { return processId_; }
    std::uint32_t Seed() const { return seed_; }
    std::uint32_t Base() const { return base_; }  // where the world lies in the game's memory
    // The world the game laid out, at the addresses it has in the game's memory: its heap with
    // the tables, and its static data with the fifteen words. False when it cannot be built.
    bool BuildWorld(DemoWorld& world) const;
    // The same for a game of `seed` whose Zelkor.dat's [DEMO] section named `base`, `statics`
    // and `bss`.
    static bool BuildWorldOf(std::uint32_t seed, std::uint32_t base, std::uint32_t statics,
                             std::uint32_t bss, DemoWorld& world);
    const std::wstring& Error() const { return error_; }

    // Ends the game's process now and waits until it is gone, as when the player quits. The
    // handle to the ended process stays open until Stop, so this program's handles stay as they
    // were.
    void End();
    bool Ended() const {
        return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
    }

    // Ends the game now, waits until it is gone and lets go of its process.
    void Stop();

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    std::uint32_t seed_ = 0;
    std::uint32_t base_ = 0;
    std::uint32_t statics_ = 0, bss_ = 0;  // where the game's static data lies
    std::wstring copyFolder_;
    std::wstring error_;
};

// The game's memory through ReadProcessMemory, as the game link reads it: for benchmarks that
// time reads of the running game's process itself.
class GameProcessMemory : public GameMemory {
public:
    explicit GameProcessMemory(HANDLE process) : process_(process) {}
    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        return ReadProcessMemory(process_,
                                 reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                                 buffer, size, nullptr) != FALSE;
    }

private:
    HANDLE process_;
};
