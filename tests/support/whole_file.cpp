// Reads a file whole: its size first, then one read into a block of that size.
#include "tests/support/whole_file.h"

#include <fstream>
#include <system_error>

namespace {

// Reads into a `Bytes` (a string or a byte vector) sized from the file's size up front, so that
// a large file costs one allocation and one read. A file that shrinks meanwhile keeps what was
// read; one that cannot be sized or opened is empty.
template <class Bytes>
Bytes ReadInto(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    Bytes bytes(static_cast<std::size_t>(size), 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
    return ReadInto<std::string>(path);
}

std::vector<std::uint8_t> ReadWholeFileBytes(const std::filesystem::path& path) {
    return ReadInto<std::vector<std::uint8_t>>(path);
}

std::string AddressLines(const std::string& text) {
    std::string lines;
    std::size_t at = 0;
    while ((at = text.find("\nDATA", at)) != std::string::npos) {
        const std::size_t end = text.find_first_of("\r\n", at + 1);
        lines += text.substr(at + 1, end - at - 1) + "\n";
        at = end;
    }
    return lines;
}
