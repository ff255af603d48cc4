// The game program's image as its headers describe it: which of its pages are static data (the
// sections the program may write, where its global variables live), read from the PE headers at
// the start of the image in the game's memory. Code, read-only data and the headers themselves
// hold no variables.
#pragma once

#include <cstdint>
#include <vector>

#include "gamelink/game_memory.h"
#include "gamelink/snapshot.h"

// PE section flags: the section may be written to.
constexpr std::uint32_t kSectionWritable = 0x80000000u;

// The writable sections of the image at `image`, ascending, each within the image and the size
// its headers give, without the bytes of the import directory and the import address table
// (which a linker may merge into a data section). False, with `data` empty, when the headers cannot
// be read or are not a PE image's headers.
bool WritableSections(GameMemory& memory, const ImageRange& image, std::vector<ImageRange>& data);
