// Result codes shared by the game link, the readers, the export and the pages' copy, and their
// messages.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ResultCode : std::int32_t {
    Success = 0,
    UnexpectedError = -1,
    ProcessNotFound = -2,
    MemoryReadFailed = -3,
    OutOfMemory = -4,
    AddressFileMissing = -5,  // no Zelkor.dat beside the program, and the player chose no search
    NoOutputPath = -11,
    OutputOpenFailed = -12,
    OutputWriteFailed = -13,  // a write to the output file failed part-way (a full disk)
    ClipboardBusy = -21,      // another program kept the clipboard open through every retry
    ClipboardFailed = -22,    // the clipboard refused the copied text, or memory for it ran out
};

// Writes the message of `code` (code page 932) into `buffer`, cut to size - 1 bytes and always
// terminated. Codes without a message of their own are written as their decimal value.
// Returns 0, or -1 without touching anything when `buffer` is null.
int FormatResultMessage(ResultCode code, char* buffer, std::size_t size);
