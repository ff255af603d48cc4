// The record Windows keeps for a symbolic link (a reparse point with the symbolic-link tag),
// decoded from its bytes, so that the decoding is tried on fixtures on any system.
#pragma once

#include <cstddef>
#include <string>

struct SymbolicLinkRecord {
    std::u16string target;  // the substitute name: what the link names
    bool relative = false;  // relative to the link's own folder
};

// Decodes `size` bytes of reparse data. False for another kind of reparse point, and for a
// record whose names reach past its end.
bool DecodeSymbolicLink(const unsigned char* data, std::size_t size, SymbolicLinkRecord& link);
