// The crossings between the system's texts and Windows' UTF-16, through MultiByteToWideChar and
// WideCharToMultiByte, and code page 932 to UTF-8 and back by way of UTF-16.
#include <windows.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "base/text.h"

namespace {

// Conversions are made in two calls, one to measure the result and one to fill a string of exactly
// that size; ToUtf16Into fills the caller's buffer in a single call. ToUtf16 and FromUtf16 carry
// the main paths, and the helpers here pick the code page, flags and length for them. Code page
// 932 on its way to UTF-8 is tried as a whole first and goes character by character only when
// something in it must be replaced. No state is kept between calls.
constexpr UINT kCodePage932 = 932;
// Code page 932 has no look-alike for a character it lacks: that one is written as this.
constexpr char kCp932DefaultCharacter[] = "?";

UINT CodePageOf(NarrowEncoding encoding) {
    return encoding == NarrowEncoding::Utf8 ? CP_UTF8 : kCodePage932;
}

// With MB_ERR_INVALID_CHARS a bad sequence makes the whole call return 0; without it Windows puts
// a replacement in and carries on.
DWORD WidenFlags(InvalidBytes invalid) {
    return invalid == InvalidBytes::Refuse ? MB_ERR_INVALID_CHARS : 0;
}

// MultiByteToWideChar and WideCharToMultiByte take int lengths.
int ClampLength(std::size_t length) {
    // A plain cast could turn a huge length negative, and -1 tells Windows to search for a
    // terminating null, which a string_view need not have. A longer text is converted only up to
    // its first INT_MAX units.
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

// Windows gives the single bytes 0x80, 0xA0 and 0xFD to 0xFF characters of its own (U+0080,
// private-use codes); they are no characters of code page 932 and are replaced as on every
// other system.
bool IsUnassignedSingleByte(unsigned char c) {
    return c == 0x80 || c == 0xA0 || c >= 0xFD;
}

// Walks by characters because a trail byte may have one of these values too: in 0x83 0x80 the 0x80
// belongs to the pair and must not count.
bool HasUnassignedSingleBytes(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (IsCp932LeadByte(c)) {
            ++at;
        } else if (IsUnassignedSingleByte(c)) {
            return true;
        }
    }
    return false;
}

// Code page 932 to UTF-16 character by character, so that only the bad bytes are replaced, each
// by one U+FFFD.
std::wstring WidenEachCharacter(std::string_view cp932) {
    std::wstring wide;
    std::size_t at = 0;
    while (at < cp932.size()) {
        const auto c = static_cast<unsigned char>(cp932[at]);
        std::size_t step = IsCp932LeadByte(c) ? 2 : 1;
        // A lead byte at the very end has no partner; as a step of 1 it fails the test below and
        // is replaced.
        if (at + step > cp932.size()) step = 1;
        std::wstring one;
        if (!(step == 1 && (IsUnassignedSingleByte(c) || IsCp932LeadByte(c))) &&
            ToUtf16(NarrowEncoding::Cp932, cp932.substr(at, step), InvalidBytes::Refuse, one)) {
            wide += one;
            at += step;
        } else {
            wide += L'\xFFFD';
            // Only one byte is passed over even when a pair was refused, so the second byte is
            // judged again as a possible character of its own.
            at += 1;
        }
    }
    return wide;
}

}  // namespace

bool ToUtf16(NarrowEncoding from, std::string_view text, InvalidBytes invalid, std::wstring& wide) {
    wide.clear();
    // Windows reports a zero length as an error, so empty text has to succeed here.
    if (text.empty()) return true;
    const UINT codePage = CodePageOf(from);
    const DWORD flags = WidenFlags(invalid);
    const int length = ClampLength(text.size());
    const int needed = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    if (needed <= 0) return false;
    wide.resize(static_cast<std::size_t>(needed));
    const int written =
        MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), needed);
    if (written != needed) {
        wide.clear();
        return false;
    }
    return true;
}

// Returns the number of units written and adds no terminating null. 0 stands for empty text, bad
// bytes under Refuse and a buffer that is too small alike; the buffer's contents are then not to
// be used.
int ToUtf16Into(NarrowEncoding from, std::string_view text, InvalidBytes invalid, wchar_t* buffer,
                int capacity) {
    if (text.empty() || buffer == nullptr || capacity <= 0) return 0;
    const int written = MultiByteToWideChar(CodePageOf(from), WidenFlags(invalid), text.data(),
                                            ClampLength(text.size()), buffer, capacity);
    return written > 0 ? written : 0;
}

std::string FromUtf16(NarrowEncoding to, std::wstring_view text, LookAlikes lookAlikes,
                      bool* lossless) {
    if (lossless != nullptr) *lossless = true;
    if (text.empty()) return std::string();
    const int length = ClampLength(text.size());
    const UINT codePage = CodePageOf(to);
    // The UTF-8 conversion takes neither flags nor a default character.
    const bool toCp932 = to == NarrowEncoding::Cp932;
    // A look-alike does not set usedDefault. With this flag such a character becomes the default
    // one instead, and so counts as a loss.
    const DWORD flags = toCp932 && lookAlikes == LookAlikes::Refuse ? WC_NO_BEST_FIT_CHARS : 0;
    const char* defaultCharacter = toCp932 ? kCp932DefaultCharacter : nullptr;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = toCp932 ? &usedDefault : nullptr;
    const int needed =
        WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        if (lossless != nullptr) *lossless = false;
        return std::string();
    }
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    const int written = WideCharToMultiByte(codePage, flags, text.data(), length, narrow.data(),
                                            needed, defaultCharacter, usedDefaultOut);
    narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    // For UTF-8 usedDefault stays FALSE, so there only a failed call clears lossless.
    if (lossless != nullptr && (usedDefault || written <= 0)) *lossless = false;
    return narrow;
}

void CopyCp932ToWide(const char* text, wchar_t* buffer, long long capacity) {
    if (buffer == nullptr || capacity < 1) return;
    const std::wstring wide = text != nullptr ? WideFromCp932(text) : std::wstring();
    // One place is held back for the null: with capacity 5, a text of 7 units gives 4 and the
    // null. The size is cast to signed so that both sides compare as long long.
    const std::size_t count = static_cast<long long>(wide.size()) < capacity - 1
                                  ? wide.size()
                                  : static_cast<std::size_t>(capacity - 1);
    std::wmemcpy(buffer, wide.data(), count);
    buffer[count] = L'\0';
}

void CopyWideToCp932(const wchar_t* text, char* buffer, long long capacity, LookAlikes lookAlikes) {
    if (buffer == nullptr || capacity < 1) return;
    const std::string narrow =
        text != nullptr ? FromUtf16(NarrowEncoding::Cp932, text, lookAlikes) : std::string();
    // A cut at a plain byte count could halve a two-byte character, so the count used in
    // CopyCp932ToWide would not do here.
    CopyWholeCharacters(buffer, capacity, narrow);
}

std::string Cp932ToUtf8(std::string_view cp932) {
    std::wstring wide;
    // The scan must come first, since Windows accepts these single bytes even under Refuse. For
    // 'A', 0x80, 'B' it sends the text to WidenEachCharacter, which gives 'A', U+FFFD, 'B'.
    if (HasUnassignedSingleBytes(cp932) ||
        !ToUtf16(NarrowEncoding::Cp932, cp932, InvalidBytes::Refuse, wide)) {
        wide = WidenEachCharacter(cp932);
    }
    return Utf8FromWide(wide);
}

bool CanConvertCp932() {
    return true;  // the system's own code page tables
}

bool Utf8ToCp932(std::string_view utf8, std::string& cp932) {
    // Cleared before utf8 is read, so utf8 must not view this same string. It stays empty on every
    // false return; no partial result gets out.
    cp932.clear();
    std::wstring wide;
    if (!ToUtf16(NarrowEncoding::Utf8, utf8, InvalidBytes::Refuse, wide)) return false;
    bool lossless = true;
    std::string out = Cp932FromWide(wide, &lossless);
    if (!lossless) return false;
    cp932 = std::move(out);
    return true;
}

std::string ConsoleTextFromUtf8(std::string_view utf8) {
    std::wstring wide;
    for (const wchar_t c : WideFromUtf8(utf8)) {
        // A line feed gains a carriage return unless one already precedes it: "a\nb\r\n" becomes
        // "a\r\nb\r\n".
        if (c == L'\n' && (wide.empty() || wide.back() != L'\r')) wide += L'\r';
        wide += c;
    }
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) codePage = GetACP();  // no console at all: the system's own code page
    if (codePage == CP_UTF8) return Utf8FromWide(wide);
    const int length = ClampLength(wide.size());
    const int needed =
        WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    // Empty text also ends here, as its zero length makes the measuring call return 0.
    if (needed <= 0) return Utf8FromWide(wide);
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    const int written = WideCharToMultiByte(codePage, 0, wide.data(), length, narrow.data(), needed,
                                            nullptr, nullptr);
    narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return narrow;
}
