// Opening the running game for the commands (Windows only): the game link as a refresh opens it,
// with the addresses Zelkor.dat gave kept for a snapshot.
#include <windows.h>

#include "cli/live_game.h"
#include "gamelink/game_link.h"

ResultCode OpenLiveGame(std::uint32_t (&addresses)[kGameValueCount]) {
    const ResultCode code = OpenGame();
    if (code != ResultCode::Success) return code;
    if (!ReadAddressFile(addresses)) {
        CloseGame();
        return ResultCode::UnexpectedError;
    }
    return ResultCode::Success;
}
