// The whole content of a file, read in one go, for tests and fuzz targets that compare what a
// program wrote with what it should have written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The bytes of the file at `path` as text; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The same bytes as a byte vector, for comparing with snapshots and fuzz inputs.
std::vector<std::uint8_t> ReadWholeFileBytes(const std::filesystem::path& path);

// The fifteen lines "DATAnn=..." of a Zelkor.dat's text, in order, each ended by "\n": what
// decides where a refresh reads, without the comments and line ends around them.
std::string AddressLines(const std::string& text);
