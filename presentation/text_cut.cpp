/*
 * Measures the longest run of whole characters that fits a byte limit, and copies that run with
 * its terminator into a fixed buffer.
 */
#include "presentation/text_cut.h"

#include <cstring>

std::size_t FitWholeCharacters(const char* text, std::size_t length, long long limit) {
    if (limit <= 0) return 0;
    std::size_t used = 0;
    while (used < length) {
        const std::size_t next = used + (IsLeadByte(text[used]) && used + 1 < length ? 2 : 1);
        if (static_cast<long long>(next) > limit) break;
        used = next;
    }
    return used;
}

void CopyWholeCharacters(char* buffer, std::int32_t capacity, const char* text) {
    if (buffer == nullptr || capacity <= 0) return;
    // Capacity 1 gives a limit of 0, so only the terminator is written.
    const std::size_t length = FitWholeCharacters(text, std::strlen(text), capacity - 1LL);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}
