// The data check on the running game: opened as a refresh opens it, checked, closed again.
#include "horses/data_check/data_check.h"

ResultCode CheckRunningGame(DataCheckReport& report) {
    std::uint32_t addresses[kGameValueCount] = {};
    GameMemory* memory = nullptr;
    const ResultCode code = OpenGameMemory(addresses, &memory);
    if (code != ResultCode::Success) return code;
    report = CheckGameData(*memory, addresses);
    memory->Close();
    return ResultCode::Success;
}
