// The address file "Zelkor.dat" beside the executable: section "DATA", keys "DATA01" to
// "DATA15", hexadecimal game addresses. Only read, never written.
#pragma once

#include <cstddef>
#include <cstdint>

// The buffer a value is read into holds 16 characters, so only the first 15 count.
constexpr std::size_t kAddressValueChars = 15;

// Converts an address value as a 32-bit strtol with base 16 would: optional blanks and sign, an
// optional 0x/0X prefix, hex digits of either case up to the first other character; no digits
// give 0. The two overflow results 7FFFFFFF and 80000000 give 0. Reads at most 15 characters.
std::uint32_t ParseAddressValue(const char* text);

// The key of game value `number` (1 to 15): "DATA01" ... "DATA15".
const char* AddressKey(int number);

// Builds the path of "Zelkor.dat" in the directory of `exePath` into `out`. False, with `out`
// holding an empty text, when the path has no directory part or the result would not fit into
// `capacity` characters with its terminator: a cut path is never used.
template <class Char>
bool BuildAddressFilePath(const Char* exePath, Char* out, std::size_t capacity) {
    if (capacity == 0) return false;
    out[0] = 0;
    std::size_t dirLength = 0;
    std::size_t i = 0;
    for (; exePath[i] != 0; ++i) {
        if (exePath[i] == Char('\\') || exePath[i] == Char('/') || exePath[i] == Char(':')) {
            dirLength = i + 1;
        }
    }
    static const char kName[] = "Zelkor.dat";
    constexpr std::size_t nameLength = sizeof kName - 1;
    if (dirLength == 0 || dirLength + nameLength + 1 > capacity) return false;
    for (std::size_t k = 0; k < dirLength; ++k) out[k] = exePath[k];
    for (std::size_t k = 0; k <= nameLength; ++k) out[dirLength + k] = Char(kName[k]);
    return true;
}
