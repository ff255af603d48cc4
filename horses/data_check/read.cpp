// The data check's reading of the game: the fifteen values, each on its own, and the tables they
// locate, each as far as it is mapped.
#include <algorithm>

#include "base/byte_reader.h"
#include "horses/data_check/evidence.h"

namespace data_check {

namespace {
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
// The first piece of a table read; each further piece is twice the one before.
constexpr std::size_t kFirstPiece = 64 * 1024;
}  // namespace

TableImage ReadTableImage(GameMemory& memory, const GameTable& table, std::uint32_t address,
                          std::uint32_t records) {
    TableImage t;
    t.table = &table;
    t.address = address;
    t.records = records;
    if (records == 0) {
        t.readable = true;
        return t;
    }
    // Nothing is mapped past the top of the address space.
    const std::uint64_t fits = (kAddressSpace - address) / table.recordSize;
    const auto wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(records, fits));
    // Read in growing pieces, so that a table of which little is mapped (a wrong value, a small
    // snapshot) costs what is mapped, not a buffer of its whole capacity: nothing is reserved
    // ahead (a reservation counts against the process's memory, touched or not), and what the
    // buffer holds beyond the records read is given back.
    const std::size_t total = std::size_t{wanted} * table.recordSize;
    std::size_t read = 0;
    for (std::size_t piece = kFirstPiece; read < total; piece *= 2) {
        const std::size_t asked = std::min(piece, total - read);
        t.bytes.resize(read + asked);
        const std::size_t got = ReadMappedPrefix(memory, static_cast<std::uint32_t>(address + read),
                                                 t.bytes.data() + read, asked);
        read += got;
        if (got < asked) break;
    }
    t.mapped = static_cast<std::uint32_t>(read / table.recordSize);
    t.bytes.resize(std::size_t{t.mapped} * table.recordSize);
    t.bytes.shrink_to_fit();
    t.readable = table.walked ? t.mapped == records : t.mapped > 0;
    if (!t.readable) t.bytes = {};
    t.NoteBlankRecords();
    return t;
}

GameImage ReadGameImage(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount]) {
    using namespace game_value;
    GameImage g;
    for (int key = 1; key <= kGameValueCount; ++key) {
        std::uint8_t value[4];
        if (!memory.Read(addresses[key - 1], value, sizeof value)) continue;
        g.valueRead[key] = true;
        g.values[key] = ByteReader(value).U32(0);
    }
    if (g.valueRead[kNamePieceCount]) {
        g.dictionaryCount = g.values[kNamePieceCount];
        g.countSensible = g.dictionaryCount <= kFirstFreeNamePiece;
    }
    for (const GameTable& table : kGameTables) {
        const int key = table.addressValue;
        g.tables[key].table = &table;
        if (!g.valueRead[key] || g.Unjudged(key)) continue;
        // The dictionary is as long as its count says.
        g.tables[key] =
            ReadTableImage(memory, table, g.values[key], TableRecords(table, g.dictionaryCount));
    }
    return g;
}

}  // namespace data_check
