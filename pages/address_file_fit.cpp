// The judgement of Zelkor.dat: the game looked up, the file's presence, and the check run once
// for each game process.
#include "pages/address_file_fit.h"

#include <cstdint>
#include <string>

#include "gamelink/game_link.h"
#include "horses/data_check/data_check.h"

namespace {

// What was judged last: the game process and the time Zelkor.dat was last written then. A file
// the player replaces while the game runs is judged again.
struct Judged {
    std::uint32_t processId = 0;
    FILETIME written{};
};
Judged judged;

// The time Zelkor.dat was last written; false when there is no such file.
bool AddressFileWritten(FILETIME& written) {
    const std::wstring path = AddressFileOfThisProgram();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    written = data.ftLastWriteTime;
    return true;
}

}  // namespace

AddressFileTrouble AddressFileTroubleOnce() {
    // Without the game, the refresh itself says so.
    if (FindGameProcess() != GameLookupStatus::Found) return AddressFileTrouble::None;
    const std::uint32_t processId = gameLink.gameProcessId;
    gameLink = GameLink{};
    FILETIME written{};
    if (!AddressFileWritten(written)) return AddressFileTrouble::Missing;
    if (processId == judged.processId && CompareFileTime(&written, &judged.written) == 0)
        return AddressFileTrouble::None;
    judged = {processId, written};
    DataCheckReport report;
    // A check that cannot run (the game ended meanwhile) leaves it to the refresh to say so.
    if (CheckRunningGame(report) != ResultCode::Success) return AddressFileTrouble::None;
    return report.AllFine() ? AddressFileTrouble::None : AddressFileTrouble::Unfit;
}

void ForgetAddressFileJudgement() {
    judged = Judged{};
}
