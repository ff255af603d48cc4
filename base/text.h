// Texts in code page 932 (Shift-JIS), the form every text of the system is held in: which byte
// starts a two-byte character, how much of a text fits a limit in whole characters, and the
// conversions to UTF-8 and, on Windows, between code page 932, UTF-8 and UTF-16.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// True for a byte that starts a two-byte character in code page 932.
constexpr bool IsCp932LeadByte(unsigned char value) {
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

// True when every byte of `text` belongs to a printable character of code page 932: ASCII from
// the space to the tilde, a half-width katakana, or a lead byte followed by a trail byte. Control
// bytes, a lead byte without its trail and bytes that no character starts with make it false.
bool IsPrintableCp932(std::string_view text);

// The length of a text that may fill its whole field without a terminator.
inline std::size_t BoundedLength(const char* text, std::size_t fieldSize) {
    // The C library's scan: every name field and cell text of a list goes through here.
    const void* end = std::memchr(text, '\0', fieldSize);
    return end == nullptr ? fieldSize
                          : static_cast<std::size_t>(static_cast<const char*>(end) - text);
}

// How many bytes at the start of `text` make whole characters within `limit` bytes; 0 when the
// limit is 0 or less. A lead byte at the very end of the text counts as a character of its own.
std::size_t FitWholeCharacters(std::string_view text, long long limit);

// Copies as many whole characters of `text` as fit with a terminator in `capacity` bytes into
// `buffer`, and terminates it. Writes nothing when capacity is 0 or less.
void CopyWholeCharacters(char* buffer, long long capacity, std::string_view text);

// Code page 932 to UTF-8. Bytes that make no character become U+FFFD, one per byte, so that a
// damaged name in the game still shows where it is instead of failing the whole text.
std::string Cp932ToUtf8(std::string_view cp932);

// Whether this system can convert code page 932 at all. Windows always can; elsewhere it takes
// the C library's converter, which a trimmed system may lack. Without it, Cp932ToUtf8 and
// Utf8ToCp932 give empty texts.
bool CanConvertCp932();

// UTF-8 to code page 932. False, with `cp932` empty, when the text is not valid UTF-8 or holds a
// character that code page 932 has no code for.
bool Utf8ToCp932(std::string_view utf8, std::string& cp932);

#ifdef _WIN32

// Windows is spoken to in UTF-16 through the W functions, so Japanese shows correctly whatever
// the user's system locale is. These are the crossings between the system's texts and UTF-16.

// The narrow encodings the system crosses to UTF-16.
enum class NarrowEncoding { Cp932, Utf8 };

// What a conversion to UTF-16 does with bytes that make no character.
enum class InvalidBytes {
    Replace,  // each becomes a replacement character; the rest of the text comes through
    Refuse,   // the whole conversion fails
};

// Whether a conversion to code page 932 may write a look-alike (the "e" of an "é") for a
// character that code page 932 lacks. Where it may not, or knows none, the character becomes "?".
enum class LookAlikes {
    Refuse,  // for anything that may name a file: a look-alike could name another one
    Allow,
};

// Converts `text` to UTF-16 into `wide`. False, with `wide` empty, when the conversion fails:
// with InvalidBytes::Refuse, at the first byte that makes no character.
bool ToUtf16(NarrowEncoding from, std::string_view text, InvalidBytes invalid, std::wstring& wide);

// Converts `text` to UTF-16 into `buffer` of `capacity` units, without a terminator. Returns the
// number of units written: 0 for an empty text, and when the conversion fails or does not fit.
int ToUtf16Into(NarrowEncoding from, std::string_view text, InvalidBytes invalid, wchar_t* buffer,
                int capacity);

// UTF-16 to code page 932 or UTF-8. UTF-8 holds every character (a lone surrogate becomes
// U+FFFD). For code page 932, a character it lacks becomes "?" (or a look-alike, where allowed);
// when that happens or the conversion fails and `lossless` is given, *lossless is set to false
// (true otherwise).
std::string FromUtf16(NarrowEncoding to, std::wstring_view text, LookAlikes lookAlikes,
                      bool* lossless = nullptr);

// Code page 932 to UTF-16; bytes that make no character become the system's replacement.
inline std::wstring WideFromCp932(std::string_view text) {
    std::wstring wide;
    ToUtf16(NarrowEncoding::Cp932, text, InvalidBytes::Replace, wide);
    return wide;
}

// UTF-8 to UTF-16; broken sequences become U+FFFD.
inline std::wstring WideFromUtf8(std::string_view text) {
    std::wstring wide;
    ToUtf16(NarrowEncoding::Utf8, text, InvalidBytes::Replace, wide);
    return wide;
}

// UTF-16 to code page 932, without look-alikes: a character it lacks becomes "?" and clears
// *lossless.
inline std::string Cp932FromWide(std::wstring_view text, bool* lossless = nullptr) {
    return FromUtf16(NarrowEncoding::Cp932, text, LookAlikes::Refuse, lossless);
}

// UTF-16 to UTF-8.
inline std::string Utf8FromWide(std::wstring_view text) {
    return FromUtf16(NarrowEncoding::Utf8, text, LookAlikes::Refuse);
}

// UTF-8 text for a console's output that is redirected to a file or a pipe: in the console's
// code page (code page 932 on a Japanese system; a character it lacks becomes "?"), with CR LF
// line ends, as the system's own tools write there.
std::string ConsoleTextFromUtf8(std::string_view utf8);

// Copies `text` (code page 932, zero-terminated; null copies as empty) into a UTF-16 buffer of
// `capacity` units, cut to capacity - 1 units and always terminated. Nothing is written when
// capacity < 1.
void CopyCp932ToWide(const char* text, wchar_t* buffer, long long capacity);

// Copies `text` (UTF-16, zero-terminated; null copies as empty) into a code page 932 buffer of
// `capacity` bytes, cut so that no two-byte character is split and always terminated. Nothing is
// written when capacity < 1.
void CopyWideToCp932(const wchar_t* text, char* buffer, long long capacity,
                     LookAlikes lookAlikes = LookAlikes::Refuse);

#endif
