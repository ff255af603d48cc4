/*
 * Converts text between code page 932 bytes and UTF-16, either into new strings or into fixed
 * buffers the caller owns. The string functions call Windows twice, once to measure and once to
 * convert, and give an empty string when measuring fails. The buffer functions build on them, then
 * cut the result to fit and terminate it.
 */
#include "framework/text.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

constexpr UINT kCodePage = 932;

// MultiByteToWideChar and WideCharToMultiByte take int lengths.
int ClampLength(std::size_t length) {
    // A longer text is converted only up to INT_MAX units, instead of wrapping to a negative
    // length.
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

}  // namespace

// Only meaningful at the start of a character, since a second byte can fall in the same ranges.
// The gap between them holds one-byte characters such as half-width katakana (0xB1).
bool IsCp932LeadByte(unsigned char value) {
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

std::wstring WideFromCp932(std::string_view text) {
    if (text.empty()) return std::wstring();
    const int length = ClampLength(text.size());
    // The length is passed explicitly, so the count includes no terminator and zeros inside the
    // text are converted too.
    const int needed = MultiByteToWideChar(kCodePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    const int written = MultiByteToWideChar(kCodePage, 0, text.data(), length, wide.data(), needed);
    wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return wide;
}

std::string Cp932FromWide(std::wstring_view text, bool* lossless) {
    if (lossless != nullptr) *lossless = true;
    if (text.empty()) return std::string();
    const int length = ClampLength(text.size());
    // No best-fit mapping: a character code page 932 lacks must show up as lost, never as a
    // look-alike that names another file.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int needed =
        WideCharToMultiByte(kCodePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    // The text is not empty here, so a result of nothing counts as a loss.
    if (needed <= 0) {
        if (lossless != nullptr) *lossless = false;
        return std::string();
    }
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(kCodePage, flags, text.data(), length, narrow.data(),
                                            needed, "?", &usedDefault);
    narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    if (lossless != nullptr && (usedDefault || written <= 0)) *lossless = false;
    return narrow;
}

void CopyCp932ToWide(const char* text, wchar_t* buffer, int capacity) {
    if (buffer == nullptr || capacity < 1) return;
    const std::wstring wide = text != nullptr ? WideFromCp932(text) : std::wstring();
    const std::size_t count = wide.size() < static_cast<std::size_t>(capacity - 1)
                                  ? wide.size()
                                  : static_cast<std::size_t>(capacity - 1);
    std::wmemcpy(buffer, wide.data(), count);
    buffer[count] = L'\0';
}

void CopyWideToCp932(const wchar_t* text, char* buffer, int capacity) {
    if (buffer == nullptr || capacity < 1) return;
    const std::string narrow = text != nullptr ? Cp932FromWide(text) : std::string();
    std::size_t count = 0;
    // Advances by whole characters. With capacity 4 and a one-byte character followed by two
    // two-byte ones, count goes 1, 3, then stops because 5 exceeds 3; three bytes and the
    // terminator are written.
    while (count < narrow.size()) {
        const std::size_t step =
            IsCp932LeadByte(static_cast<unsigned char>(narrow[count])) && count + 1 < narrow.size()
                ? 2
                : 1;
        if (count + step > static_cast<std::size_t>(capacity - 1)) break;
        count += step;
    }
    std::memcpy(buffer, narrow.data(), count);
    buffer[count] = '\0';
}
