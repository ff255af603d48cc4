// The running game, for the commands that read it directly (Windows only).
#pragma once

#ifdef _WIN32

#include <cstdint>

#include "gamelink/game_link.h"
#include "gamelink/result_code.h"

// Opens the game link as the window's refresh does (OpenGame: the game's process, Zelkor.dat
// beside this program) and hands back the fifteen addresses that Zelkor.dat gave, which a
// snapshot stores.
ResultCode OpenLiveGame(std::uint32_t (&addresses)[kGameValueCount]);

#endif
