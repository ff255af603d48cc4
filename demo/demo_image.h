// The simulated game's program image as a whole snapshot holds it, with hand-made PE headers:
// code, read-only data, the static data (its zero-initialised part as the tail of .data or as a
// .bss of its own), resources, and the imports in .rdata or merged into .data; and a system DLL
// above 0x70000000 whose functions the import address table holds.
#pragma once

#include <cstdint>

#include "demo/demo_random.h"
#include "gamelink/image_memory.h"

namespace demo {

// Where each part of the image lies, by offsets from the image base. The seed picks the sizes
// and the variant.
struct DemoImageLayout {
    std::uint32_t textBytes = 0, rdata = 0, rdataBytes = 0;
    std::uint32_t data = 0;         // the .data section
    std::uint32_t importBytes = 0;  // imports merged at .data's start (0: they are in .rdata)
    std::uint32_t dataBytes = 0, bssBytes = 0;
    std::uint32_t bss = 0;  // the .bss section, or 0 where the zeros are .data's tail
    std::uint32_t rsrc = 0, imageBytes = 0;
    std::uint32_t imports = 0, importTable = 0, importTableBytes = 0;  // directory and IAT
    std::uint32_t dll = 0;                                             // the system DLL's base
    // Where the game's statics start: .data after the imports, and the zero-initialised part.
    std::uint32_t Statics(std::uint32_t base) const { return base + data + importBytes; }
    std::uint32_t BssAddress(std::uint32_t base) const {
        return bss != 0 ? base + bss : Statics(base) + dataBytes;
    }
};

DemoImageLayout DrawDemoImage(DemoRandom& random, std::uint32_t dataBytes, std::uint32_t bssBytes);

// Maps the image at `base` (headers, code, read-only data, imports, resources; the static data
// is left for the caller to copy in) and the system DLL. Null when something overlaps.
std::uint8_t* MapDemoImage(const DemoImageLayout& layout, std::uint32_t base, std::uint32_t seed,
                           ImageMemory& memory);

}  // namespace demo
