// Cutting code page 932 texts to a byte limit without splitting a two-byte character.
#include "base/text.h"

#include <cstring>

std::size_t FitWholeCharacters(std::string_view text, long long limit) {
    if (limit <= 0) return 0;
    const std::size_t length = text.size();
    std::size_t used = 0;
    while (used < length) {
        const bool twoBytes =
            IsCp932LeadByte(static_cast<unsigned char>(text[used])) && used + 1 < length;
        const std::size_t next = used + (twoBytes ? 2 : 1);
        if (static_cast<long long>(next) > limit) break;
        used = next;
    }
    return used;
}

void CopyWholeCharacters(char* buffer, long long capacity, std::string_view text) {
    if (buffer == nullptr || capacity <= 0) return;
    const std::size_t length = FitWholeCharacters(text, capacity - 1);
    if (length > 0) std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
