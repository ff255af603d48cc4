// What the words of a Zelkor.dat hold in the running game, for tests that judge a file the search
// saved: a key is right when its word holds what the game's own word holds, whichever of the
// words holding that value the search chose.
#pragma once

#include <cstdio>
#include <string>

#include "gamelink/address_file.h"
#include "gamelink/game_link.h"
#include "tests/support/whole_file.h"

// The fifteen values as the refresh reads them through the Zelkor.dat beside this program,
// "DATA01=..." one per line.
inline std::string ValuesOfThisProgramsFile() {
    if (OpenGame() != ResultCode::Success)
        return "the file beside the program does not open the game";
    std::string values;
    char line[32];
    for (int n = 1; n <= kGameValueCount; ++n) {
        std::snprintf(line, sizeof line, "%s=%08X\n", AddressKey(n),
                      static_cast<unsigned>(GameValue(gameLink, n)));
        values += line;
    }
    CloseGame();
    return values;
}

// The same for the words named in the text of a Zelkor.dat, `written` (the one the game wrote),
// read through a link opened with the file beside this program.
inline std::string ValuesOfWords(const std::string& written) {
    const std::string lines = AddressLines(written);
    if (OpenGame() != ResultCode::Success)
        return "the file beside the program does not open the game";
    std::string values;
    char line[40];
    for (int n = 1; n <= kGameValueCount; ++n) {
        const std::string key = std::string(AddressKey(n)) + "=";
        const std::size_t at = lines.find(key);
        std::uint32_t value = 0;
        const bool read =
            at != std::string::npos &&
            ReadGameMemory(ParseAddressValue(lines.c_str() + at + key.size()), &value, 4);
        std::snprintf(line, sizeof line, "%s=%08X%s\n", AddressKey(n), static_cast<unsigned>(value),
                      read ? "" : " (not read)");
        values += line;
    }
    CloseGame();
    return values;
}
