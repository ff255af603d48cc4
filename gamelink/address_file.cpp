// The address file's portable part: its key names and the conversion of a value, hexadecimal as a
// 32-bit strtol reads it, with a value that overflows giving 0.
#include "gamelink/address_file.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Tab through carriage return are five consecutive codes, which with the space make up the blanks
// strtol skips in the C locale.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::uint32_t ParseAddressValue(const char* text) {
    if (text == nullptr) return 0;
    // The scan stops at the limit, so a longer text is cut there and needs no terminator within
    // it.
    std::size_t length = 0;
    while (length < kAddressValueChars && text[length] != 0) ++length;

    std::size_t i = 0;
    while (i < length && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The prefix is skipped only if a hex digit follows within the cut; "0xg" stops at the x and
    // gives 0.
    if (i + 2 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    // A signed 32-bit conversion: the magnitude saturates at 2^31 - 1 (or 2^31 when negative).
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; i < length; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) break;
        magnitude = magnitude * 16 + static_cast<unsigned>(digit);
        // Exactly 2^31 is not flagged, because a negative value may reach it; the positive branch
        // below catches it.
        if (magnitude > 0x80000000u) overflow = true;
    }
    std::int64_t value;
    if (negative) {
        value = overflow ? -0x80000000LL : -static_cast<std::int64_t>(magnitude);
    } else {
        value = (overflow || magnitude > 0x7FFFFFFF) ? 0x7FFFFFFF
                                                     : static_cast<std::int64_t>(magnitude);
    }
    const auto result = static_cast<std::uint32_t>(value);
    // Both limits become 0 even when written out exactly: "7FFFFFFF" and "80000000" give 0, while
    // "-1" wraps to 0xFFFFFFFF.
    if (result == 0x7FFFFFFFu || result == 0x80000000u) return 0;
    return result;
}

const char* AddressKey(int number) {
    static const char* const keys[] = {"DATA01", "DATA02", "DATA03", "DATA04", "DATA05",
                                       "DATA06", "DATA07", "DATA08", "DATA09", "DATA10",
                                       "DATA11", "DATA12", "DATA13", "DATA14", "DATA15"};
    // Numbers count from 1; any outside 1 to 15 gets an empty string, not null.
    return (number >= 1 && number <= 15) ? keys[number - 1] : "";
}
