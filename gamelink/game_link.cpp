// The game link's state and calls: opening reads the fifteen values in their read order, reads go
// to the open memory, and closing leaves the link as it started.
#include "gamelink/game_link.h"

#include "base/byte_reader.h"

// A single process-wide object carries the link between calls. OpenGameOn fills its values first
// and stores the memory pointer last, so ReadGameMemory refuses every read until all values have
// arrived. CloseGame uses that same pointer to decide whether there is memory to close.
GameLink gameLink;

const int kGameValueReadOrder[kGameValueCount] = {1, 2,  3,  4,  5, 6,  8, 10,
                                                  7, 11, 12, 13, 9, 14, 15};

namespace {
// Entry n - 1 must be the field of value n: GameValue(link, 8) takes entry 7, data08.
std::uint32_t GameLink::*const kGameValueFields[kGameValueCount] = {
    &GameLink::data01, &GameLink::data02, &GameLink::data03, &GameLink::data04, &GameLink::data05,
    &GameLink::data06, &GameLink::data07, &GameLink::data08, &GameLink::data09, &GameLink::data10,
    &GameLink::data11, &GameLink::data12, &GameLink::data13, &GameLink::data14, &GameLink::data15};
}  // namespace

// Callers must keep `number` within 1 to 15, since it indexes the table unchecked.
std::uint32_t& GameValue(GameLink& link, int number) {
    return link.*kGameValueFields[number - 1];
}

std::uint32_t GameValue(const GameLink& link, int number) {
    return link.*kGameValueFields[number - 1];
}

ResultCode OpenGameOn(GameMemory& memory, std::uint32_t processId,
                      const std::uint32_t (&addresses)[kGameValueCount]) {
    gameLink = GameLink{};
    gameLink.gameProcessId = processId;
    for (int number : kGameValueReadOrder) {
        std::uint8_t value[4];
        if (!memory.Read(addresses[number - 1], value, sizeof value)) {
            // gameProcess is still null here, so a later CloseGame would not close this memory.
            memory.Close();
            return ResultCode::MemoryReadFailed;
        }
        GameValue(gameLink, number) = ByteReader(value).U32(0);
    }
    gameLink.gameProcess = &memory;
    return ResultCode::Success;
}

void CloseGame() {
    if (gameLink.gameProcess != nullptr) gameLink.gameProcess->Close();
    gameLink = GameLink{};
}

bool ReadGameMemory(std::uint32_t address, void* buffer, std::size_t size) {
    return gameLink.gameProcess != nullptr && gameLink.gameProcess->Read(address, buffer, size);
}
