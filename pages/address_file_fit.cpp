// The judgement of Zelkor.dat: the game looked up, the file's presence, and the check run once
// for each game process.
#include "pages/address_file_fit.h"

#include <cstdint>
#include <string>

#include "gamelink/game_link.h"
#include "horses/data_check/data_check.h"

namespace {

// The game process whose Zelkor.dat was judged last; 0 for none.
std::uint32_t judgedProcessId = 0;

bool AddressFileExists() {
    const std::wstring path = AddressFileOfThisProgram();
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

AddressFileTrouble AddressFileTroubleOnce() {
    // Without the game, the refresh itself says so.
    if (FindGameProcess() != GameLookupStatus::Found) return AddressFileTrouble::None;
    const std::uint32_t processId = gameLink.gameProcessId;
    gameLink = GameLink{};
    if (!AddressFileExists()) return AddressFileTrouble::Missing;
    if (processId == judgedProcessId) return AddressFileTrouble::None;
    judgedProcessId = processId;
    DataCheckReport report;
    // A check that cannot run (the game ended meanwhile) leaves it to the refresh to say so.
    if (CheckRunningGame(report) != ResultCode::Success) return AddressFileTrouble::None;
    return report.AllFine() ? AddressFileTrouble::None : AddressFileTrouble::Unfit;
}

void ForgetAddressFileJudgement() {
    judgedProcessId = 0;
}
