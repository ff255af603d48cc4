// Reading a fuzz input front to back: bytes, little-endian numbers, runs of bytes and texts.
// Past the end every number reads as 0 and every run as empty, so any input, however short,
// describes a whole case and no target needs to check lengths as it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : data_(data), left_(data == nullptr ? 0 : size) {}

    std::size_t Remaining() const { return left_; }
    bool Empty() const { return left_ == 0; }

    std::uint8_t Byte() {
        if (left_ == 0) return 0;
        --left_;
        return *data_++;
    }
    std::uint16_t Half() {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | Byte() << 8);
    }
    std::uint32_t Word() {
        const std::uint32_t low = Half();
        return low | std::uint32_t{Half()} << 16;
    }

    // The next `count` bytes, or all that are left when fewer are.
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        if (count > left_) count = left_;
        const std::span<const std::uint8_t> run(data_, count);
        data_ += count;
        left_ -= count;
        return run;
    }
    std::span<const std::uint8_t> Rest() { return Bytes(left_); }

    // A text of at most `limit` bytes: its length byte, then its bytes.
    std::string Text(std::size_t limit = 255) {
        const std::span<const std::uint8_t> run = Bytes(Byte() % (limit + 1));
        return std::string(run.begin(), run.end());
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};
