// zelkor: Zelkor's command-line companion.
//
//   zelkor status   finds the running game, reads Zelkor.dat beside this program and prints the
//                   fifteen values the game keeps there, or why that failed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gamelink/address_file.h"
#include "gamelink/game_link.h"
#include "gamelink/result_code.h"

namespace {

// Prints a code page 932 text: as UTF-16 on a console, as UTF-8 to a pipe or file.
void PrintCp932(FILE* stream, const char* text) {
    const int wideLength = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength > 0 ? wideLength : 1), L'\0');
    MultiByteToWideChar(932, 0, text, -1, wide.data(), wideLength);
    HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wcslen(wide.c_str())), &written, nullptr);
        return;
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    std::fputs(utf8.c_str(), stream);
}

int Status() {
    const ResultCode result = OpenGame();
    if (result != ResultCode::Success) {
        char message[256];
        FormatResultMessage(result, message, sizeof message);
        PrintCp932(stderr, message);
        std::fputs("\n", stderr);
        CloseGame();
        return 1;
    }
    std::printf("WinningPost8: process %lu\n", static_cast<unsigned long>(gameLink.gameProcessId));
    for (int number = 1; number <= kGameValueCount; ++number) {
        std::printf("%s = 0x%08X\n", AddressKey(number),
                    static_cast<unsigned>(GameValue(gameLink, number)));
    }
    CloseGame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "status") == 0) return Status();
    std::fprintf(stderr,
                 "usage: zelkor status\n"
                 "  status   find the running game and print the fifteen values Zelkor.dat locates\n");
    return 2;
}
