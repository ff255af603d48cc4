// The message of each result code, and its formatting into a caller's buffer, always terminated.
#include "gamelink/result_code.h"

#include <cstdio>
#include <cstring>

namespace {

// Returns null for a code that has no case here, which is different from the empty text of
// Success. FormatResultMessage relies on that: Success leaves an empty message, not "0".
const char* MessageOf(ResultCode code) {
    switch (code) {
        case ResultCode::Success:
            return "";
        case ResultCode::UnexpectedError:
            return "予期せぬエラーです。";
        case ResultCode::ProcessNotFound:
            return "WinningPost8のプロセスが見つかりません。";
        case ResultCode::MemoryReadFailed:
            return "メモリの読み込みに失敗しました。";
        case ResultCode::OutOfMemory:
            return "メモリの確保に失敗しました。";
        case ResultCode::AddressFileMissing:
            return "Zelkor.datがありません。システムメニューの「Zelkor.datを探す…」で、"
                   "動いているゲームから作れます。";
        case ResultCode::NoOutputPath:
        // The three output codes share one text, so a caller that must tell them apart has to look
        // at the code itself.
        case ResultCode::OutputOpenFailed:
        case ResultCode::OutputWriteFailed:
            return "ファイルの出力に失敗しました。";
        case ResultCode::ClipboardBusy:
            return "クリップボードを他のプログラムが使用中のため、コピーできませんでした。"
                   "もう一度お試しください。";
        case ResultCode::ClipboardFailed:
            return "クリップボードへのコピーに失敗しました。";
        default:
            return nullptr;
    }
}

}  // namespace

int FormatResultMessage(ResultCode code, char* buffer, std::size_t size) {
    if (buffer == nullptr) return -1;
    char work[256] = {};
    std::memset(buffer, 0, size);
    if (const char* text = MessageOf(code)) {
        std::snprintf(work, sizeof work, "%s", text);
    } else {
        // A value with no message of its own, say -99, becomes the text "-99".
        std::snprintf(work, sizeof work, "%d", static_cast<int>(code));
    }
    if (size == 0) return 0;
    // Cut by bytes, even inside a two-byte character: the caller's buffer is the limit.
    std::size_t length = std::strlen(work);
    // One byte is kept for the terminator, which the memset above already wrote. With size 8, at
    // most 7 bytes are copied and buffer[7] stays zero.
    if (length > size - 1) length = size - 1;
    std::memcpy(buffer, work, length);
    return 0;
}
