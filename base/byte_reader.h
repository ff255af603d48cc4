// Little-endian numbers and runs of bytes read at given offsets of a run of bytes, never past its
// end. A read that would pass the end gives 0 (or an empty run) and marks the reader failed, so a
// record is read field by field and the flag is checked once when the record is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class ByteReader {
public:
    constexpr ByteReader() = default;
    constexpr explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    constexpr std::size_t Size() const { return bytes_.size(); }
    // Whether any read so far asked for bytes past the end.
    constexpr bool Failed() const { return failed_; }

    constexpr std::uint8_t U8(std::size_t offset) {
        return Fits(offset, 1) ? bytes_[offset] : std::uint8_t{0};
    }
    constexpr std::uint16_t U16(std::size_t offset) {
        if (!Fits(offset, 2)) return 0;
        return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    constexpr std::uint32_t U32(std::size_t offset) {
        if (!Fits(offset, 4)) return 0;
        return std::uint32_t{bytes_[offset]} | std::uint32_t{bytes_[offset + 1]} << 8 |
               std::uint32_t{bytes_[offset + 2]} << 16 | std::uint32_t{bytes_[offset + 3]} << 24;
    }
    // The `count` bytes at `offset`; an empty run when they pass the end.
    constexpr std::span<const std::uint8_t> Bytes(std::size_t offset, std::size_t count) {
        if (!Fits(offset, count)) return {};
        return bytes_.subspan(offset, count);
    }

private:
    constexpr bool Fits(std::size_t offset, std::size_t count) {
        if (offset <= bytes_.size() && count <= bytes_.size() - offset) return true;
        failed_ = true;
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    bool failed_ = false;
};
