// Code page 932 texts: cutting them to a byte limit without splitting a two-byte character, and
// telling whether a text is made of printable characters only.
#include "base/text.h"

#include <cstring>

std::size_t FitWholeCharacters(std::string_view text, long long limit) {
    if (limit <= 0) return 0;
    const std::size_t length = text.size();
    // A text within the limit fits whole: the walk below would stop at its end. Most texts are
    // short cells and names, and this spares walking every byte of each.
    if (static_cast<long long>(length) <= limit) return length;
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

bool IsPrintableCp932(std::string_view text) {
    const auto isTrail = [](unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsCp932LeadByte(b)) {
            if (i + 1 >= text.size() || !isTrail(static_cast<unsigned char>(text[i + 1]))) {
                return false;
            }
            ++i;
        } else if (!((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF))) {
            return false;
        }
    }
    return true;
}

void CopyWholeCharacters(char* buffer, long long capacity, std::string_view text) {
    if (buffer == nullptr || capacity <= 0) return;
    const std::size_t length = FitWholeCharacters(text, capacity - 1);
    if (length > 0) std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
