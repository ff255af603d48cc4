// The link to the running game: the process-wide state that is open only during one refresh,
// and the calls that open it, read through it and close it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gamelink/game_lookup.h"
#include "gamelink/game_memory.h"
#include "gamelink/result_code.h"

struct GameMemoryMap;

struct GameLink {
    std::uint32_t gameProcessId = 0;
    GameMemory* gameProcess = nullptr;  // the open game memory; null while closed
    std::int32_t kanaNamesOnly = 0;
    std::uint32_t data01 = 0, data02 = 0, data03 = 0, data04 = 0, data05 = 0;
    std::uint32_t data06 = 0, data07 = 0, data08 = 0, data09 = 0, data10 = 0;
    std::uint32_t data11 = 0, data12 = 0, data13 = 0, data14 = 0, data15 = 0;
};

extern GameLink gameLink;

constexpr int kGameValueCount = 15;

// The field that holds game value `number` (1 to 15) of `link`.
std::uint32_t& GameValue(GameLink& link, int number);
std::uint32_t GameValue(const GameLink& link, int number);

// The order in which the fifteen values are read when the game is opened.
extern const int kGameValueReadOrder[kGameValueCount];

// Opens the link over `memory`, which is already open on the game: resets the state, then reads
// the fifteen 4-byte values at `addresses` (addresses[0] is DATA01) in the read order. At the
// first failed read `memory` is closed, `gameProcess` stays null and MemoryReadFailed is
// returned; the values read before it stay until CloseGame.
ResultCode OpenGameOn(GameMemory& memory, std::uint32_t processId,
                      const std::uint32_t (&addresses)[kGameValueCount]);

// Closes the game memory if it is open and resets the whole state.
void CloseGame();

// One read of the game's memory through the open link; false when the link is closed or the
// read fails.
bool ReadGameMemory(std::uint32_t address, void* buffer, std::size_t size);

inline bool IsGameOpen() {
    return gameLink.gameProcess != nullptr;
}

#ifdef _WIN32
// The system's running processes, as the game lookup sees them.
ProcessSource& SystemProcesses();

// Looks for a process with a module named "WP8.EXE" (any letter case) as FindGame does, the
// process found by the last lookup first. When found, its id is in gameProcessId.
GameLookupStatus FindGameProcess(GameLookup lookup = GameLookup::LikelyFirst);

// The path of the Zelkor.dat beside this executable; empty when the path is too long.
std::wstring AddressFileOfThisProgram();
// Whether there is a Zelkor.dat beside this executable.
bool AddressFileOfThisProgramExists();

// Reads the fifteen addresses from the Zelkor.dat beside this executable (a missing file, key or
// value gives 0). False when the executable's path is too long to build the file's path.
bool ReadAddressFile(std::uint32_t (&addresses)[kGameValueCount]);

// Finds the game, reads the address file beside this executable, opens the process for reading
// and reads the fifteen game values.
ResultCode OpenGame();

// Opens the game as OpenGame does, but reads none of the fifteen values and leaves the link
// closed: for a caller that reads each value itself. Fails as a refresh does when the game is not
// running, and with MemoryReadFailed when there is no address file. On Success `*memory` reads
// the game's memory until the caller closes it; `addresses` holds what the address file says.
ResultCode OpenGameMemory(std::uint32_t (&addresses)[kGameValueCount], GameMemory** memory);

// Finds the game as OpenGame does, without Zelkor.dat, and opens its whole memory for a search:
// `map` gets what it has committed and can be read below 4 GiB, and the pages of its program
// image (the module WP8.EXE). On Success `*memory` reads the game's memory until the caller
// closes it.
ResultCode OpenWholeGame(GameMemory** memory, GameMemoryMap& map);
#endif
