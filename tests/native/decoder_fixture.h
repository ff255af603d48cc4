// A game memory written byte by byte from the layout tables, for the decoder and growth tests:
// each table is mapped at a fixed address with only as many records as a test needs, so that
// the decoders are pinned to the layout and not to any encoder.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "gamelink/game_link.h"
#include "gamelink/image_memory.h"

namespace raw_game {

constexpr std::uint32_t kGlobals = 0x00100000;

// Where table n (data01 ... data15) starts: 16 MiB apart, far from each other.
constexpr std::uint32_t TableBase(int number) {
    return 0x01000000u * static_cast<std::uint32_t>(number);
}

inline void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(v >> (8 * k));
}
inline void Put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutText(std::uint8_t* at, const std::string& text) {
    std::memcpy(at, text.data(), text.size());
}

class Game {
public:
    Game() {
        globals_ = memory_.Map(kGlobals, 0x100);
        for (int n = 1; n <= kGameValueCount; ++n) SetValue(n, TableBase(n));
        SetValue(9, 0);  // the dictionary's count
    }
    ~Game() { CloseGame(); }

    // Maps `records` records of `size` bytes of table `number` (zeroed) and returns their bytes.
    std::uint8_t* Table(int number, std::uint32_t size, std::uint32_t records) {
        return memory_.Map(TableBase(number), size * records);
    }
    void SetValue(int number, std::uint32_t value) { Put32(globals_ + 4 * (number - 1), value); }
    ResultCode Open() {
        std::uint32_t addresses[kGameValueCount];
        for (int n = 0; n < kGameValueCount; ++n) addresses[n] = kGlobals + 4 * n;
        return OpenGameOn(memory_, 1, addresses);
    }
    ImageMemory& Memory() { return memory_; }

private:
    ImageMemory memory_;
    std::uint8_t* globals_ = nullptr;
};

}  // namespace raw_game
