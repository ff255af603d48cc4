#include <windows.h>

#include "cli/live_game.h"
#include "gamelink/address_file.h"

namespace {

// Reads Zelkor.dat beside this program exactly as the game link does: the same path, the same
// 15-character values, the same conversion.
bool ReadAddressFile(std::uint32_t (&addresses)[kGameValueCount]) {
    wchar_t exePath[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exePath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    wchar_t path[MAX_PATH];
    if (!BuildAddressFilePath(exePath, path, MAX_PATH)) return false;
    for (int number = 1; number <= kGameValueCount; ++number) {
        wchar_t key[8];
        const char* narrowKey = AddressKey(number);
        for (int k = 0; k < 8; ++k) key[k] = static_cast<wchar_t>(narrowKey[k]);
        wchar_t wide[kAddressValueChars + 1];
        GetPrivateProfileStringW(L"DATA", key, L"0", wide, kAddressValueChars + 1, path);
        char text[kAddressValueChars + 1] = {};
        for (std::size_t k = 0; k < kAddressValueChars && wide[k] != 0; ++k) {
            text[k] = wide[k] < 0x80 ? static_cast<char>(wide[k]) : '?';
        }
        addresses[number - 1] = ParseAddressValue(text);
    }
    return true;
}

}  // namespace

ResultCode OpenLiveGame(std::uint32_t (&addresses)[kGameValueCount]) {
    const ResultCode code = OpenGame();
    if (code != ResultCode::Success) return code;
    if (!ReadAddressFile(addresses)) {
        CloseGame();
        return ResultCode::UnexpectedError;
    }
    return ResultCode::Success;
}
