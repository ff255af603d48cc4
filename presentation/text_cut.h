// Cutting code page 932 texts to a byte limit without splitting a two-byte character.
#pragma once

#include <cstddef>
#include <cstdint>

// True for a first byte of a two-byte code page 932 character.
inline bool IsLeadByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The length of a text that may fill its whole field without a terminator.
inline std::size_t BoundedLength(const char* text, std::size_t fieldSize) {
    std::size_t length = 0;
    while (length < fieldSize && text[length] != '\0') ++length;
    return length;
}

// How many bytes of the first `length` bytes of `text` make whole characters within `limit`
// bytes. A lead byte at the very end of the text counts as a character of its own.
std::size_t FitWholeCharacters(const char* text, std::size_t length, long long limit);

// Copies the zero-terminated `text` into `buffer`, as many whole characters as fit with the
// terminator in `capacity` bytes, and terminates it. Writes nothing when capacity is 0 or less.
void CopyWholeCharacters(char* buffer, std::int32_t capacity, const char* text);
