// The pedigree table of a refresh: the tables read once from the game, names built from the
// pieces in memory, and each listed horse's place in the table.
#include "horses/pedigree/pedigree_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "gamelink/game_link.h"
#include "gamelink/read_cache.h"
#include "horses/game_tables.h"

namespace {

// The bytes of `records` records of `size` bytes at `address`, as far as they are mapped, never
// past the end of the 32-bit address space.
std::vector<std::uint8_t> ReadTable(std::uint32_t address, std::uint64_t records,
                                    std::uint32_t size) {
    // The product is taken in 64 bits, so the record count and size cannot wrap before the next
    // line cuts the length down to what fits below 4 GiB. For example, at address 0xFFFFF000 at
    // most 4096 bytes remain, however many records were asked for.
    std::uint64_t bytes = records * size;
    bytes = std::min<std::uint64_t>(bytes, (std::uint64_t{1} << 32) - address);
    std::vector<std::uint8_t> table(static_cast<std::size_t>(bytes));
    // A request for no records, such as a dictionary count of 0, ends here without touching the
    // game process.
    if (table.empty()) return table;
    const std::size_t read =
        ReadMappedPrefix(*gameLink.gameProcess, address, table.data(), table.size());
    // The vector's size becomes the number of bytes actually read, and the later bounds checks
    // rely on it to tell which records exist. A table that is mapped only in part keeps its front
    // part.
    table.resize(read);
    return table;
}

// The records of the stallion and broodmare tables that give a young horse's or a racehorse's
// parents; no place for a record that cannot be read.
std::uint32_t StallionPedigree(std::uint32_t slot) {
    StallionRecord stallion{};
    return ReadStallionRecord(slot, &stallion) == ResultCode::Success ? stallion.pedigreeIndex
                                                                      : kNoPedigree;
}
std::uint32_t BroodmarePedigree(std::uint32_t slot) {
    BroodmareRecord mare{};
    return ReadBroodmareRecord(slot, &mare) == ResultCode::Success ? mare.pedigreeIndex
                                                                   : kNoPedigree;
}

// Stallions and broodmares fill only `self`, young horses and racehorses only `sire` and `dam`.
// Each index that cannot be read stays kNoPedigree on its own, so a horse may have a dam but no
// sire. Another category gets no places at all.
HorseLineage LineageOfSlot(HorseCategory category, std::uint32_t slot) {
    HorseLineage lineage;
    if (category == StallionCategory) {
        lineage.self = StallionPedigree(slot);
    } else if (category == BroodmareCategory) {
        lineage.self = BroodmarePedigree(slot);
    } else if (category == YoungHorseCategory) {
        YoungHorseRecord young{};
        if (ReadYoungHorseRecord(slot, &young) == ResultCode::Success) {
            lineage.sire = StallionPedigree(young.sireIndex);
            lineage.dam = BroodmarePedigree(young.damIndex);
        }
    } else if (category == RacehorseCategory) {
        RacehorseRecord horse{};
        if (ReadRacehorseRecord(slot, &horse) == ResultCode::Success) {
            lineage.sire = StallionPedigree(horse.sireIndex);
            lineage.dam = BroodmarePedigree(horse.damIndex);
        }
    }
    return lineage;
}

}  // namespace

void PedigreeTable::Clear() {
    pedigrees_.clear();
    dictionary_.clear();
    dictionaryCount_ = 0;
    freePieces_.clear();
    sireLines_.clear();
    kanaNames_ = false;
    lineages_.clear();
}

ResultCode PedigreeTable::Read(HorseCategory category, const HorseRow* rows, std::int32_t rowCount,
                               bool kanaNames) {
    // Clearing comes before the link check, so a refresh with a closed link leaves an empty copy
    // and not the previous page's records.
    Clear();
    if (!IsGameOpen()) return ResultCode::Success;  // nothing to read: every record unreadable
    try {
        pedigrees_ = ReadTable(gameLink.data06, kPedigreeCapacity, kPedigreeRecordSize);
        // Piece numbers are 16 bits wide, and a piece at or past the count is never read.
        dictionaryCount_ = std::min<std::uint32_t>(gameLink.data09, std::uint32_t{1} << 16);
        // Needs dictionaryCount_ from the line above: the cap of 65536 entries also bounds the
        // size of this read.
        dictionary_ = ReadTable(gameLink.data08, dictionaryCount_, kNamePieceRecordSize);
        // The first and last free piece numbers both count, hence the + 1.
        freePieces_ = ReadTable(gameLink.data10, kLastFreeNamePiece - kFirstFreeNamePiece + 1,
                                kFreeNamePieceSize);
        sireLines_ = ReadTable(gameLink.data07, 256, kSireLineRecordSize);
        kanaNames_ = kanaNames;

        // The category records again, through a cache that fetches each table once.
        CacheExtent tables[kGameCacheExtentCount];
        // `tables` is declared before the cache scope and so outlives it, since locals are
        // destroyed in reverse order.
        ReadCacheScope cache(tables, GameCacheExtents(gameLink, tables));
        for (std::int32_t i = 0; rows != nullptr && i < rowCount; ++i) {
            SetLineage(rows[i].tableIndex, LineageOfSlot(category, rows[i].tableIndex));
        }
    } catch (const std::bad_alloc&) {
        // Memory can run out at a later table or while lineages_ grows, so whatever was already
        // filled is dropped and no half-read copy remains.
        Clear();
        return ResultCode::OutOfMemory;
    }
    return ResultCode::Success;
}

void PedigreeTable::Assign(std::vector<std::uint8_t> pedigrees,
                           std::vector<std::uint8_t> dictionary, std::uint32_t dictionaryCount,
                           std::vector<std::uint8_t> freePieces,
                           std::vector<std::uint8_t> sireLines, bool kanaNames) {
    // Replaces the tables and the kana switch but leaves lineages_ alone; those are set one by one
    // through SetLineage.
    pedigrees_ = std::move(pedigrees);
    dictionary_ = std::move(dictionary);
    dictionaryCount_ = dictionaryCount;
    freePieces_ = std::move(freePieces);
    sireLines_ = std::move(sireLines);
    kanaNames_ = kanaNames;
}

void PedigreeTable::SetLineage(std::uint32_t tableIndex, const HorseLineage& lineage) {
    // The list only grows. Setting slot 5 in an empty list makes six entries, and slots 0 to 4
    // hold the default lineage, which LineageOf returns as no places.
    if (tableIndex >= lineages_.size()) lineages_.resize(std::size_t{tableIndex} + 1);
    lineages_[tableIndex] = lineage;
}

bool PedigreeTable::Record(std::uint32_t index, PedigreeRecord& record) const {
    // This also turns away kNoPedigree, which is never below the record count, so callers may pass
    // a lineage's index unchecked. `record` is left untouched on false.
    if (index >= RecordCount()) return false;
    std::uint8_t bytes[kPedigreeRecordSize];
    std::memcpy(bytes, pedigrees_.data() + std::size_t{index} * kPedigreeRecordSize, sizeof bytes);
    record = DecodePedigreeRecord(bytes);
    return true;
}

bool PedigreeTable::IsBlank(std::uint32_t index) const {
    // An unreadable record is not blank: false here means either unreadable or holding some
    // nonzero byte.
    if (index >= RecordCount()) return false;
    const std::uint8_t* bytes = pedigrees_.data() + std::size_t{index} * kPedigreeRecordSize;
    return std::all_of(bytes, bytes + kPedigreeRecordSize, [](std::uint8_t b) { return b == 0; });
}

void PedigreeTable::PieceText(std::uint32_t piece, bool alphabet,
                              char (&text)[kNamePieceSize]) const {
    // Zeroing first makes an empty text the result whenever no branch below copies anything.
    std::memset(text, 0, sizeof text);
    const NamePieceSource source = SourceOfNamePiece(piece, dictionaryCount_);
    if (source == NamePieceSource::Dictionary) {
        const std::size_t at = std::size_t{piece} * kNamePieceRecordSize +
                               (alphabet ? kNamePieceAlphabetOffset : kNamePieceKanaOffset);
        // A piece number below the count is not enough, because the dictionary may have been read
        // only in part; the whole form must lie within the bytes held.
        if (at + kNamePieceFormLength <= dictionary_.size()) {
            CopyGameText(dictionary_.data() + at, kNamePieceFormLength, text, sizeof text);
        }
    } else if (source == NamePieceSource::Free) {
        // Free pieces have one form only.
        const std::size_t at = std::size_t{piece - kFirstFreeNamePiece} * kFreeNamePieceSize;
        if (at + kFreeNamePieceSize <= freePieces_.size()) {
            CopyGameText(freePieces_.data() + at, kFreeNamePieceSize, text, sizeof text);
        }
    }
}

void PedigreeTable::Name(const PedigreeRecord& record, char (&name)[kHorseNameSize]) const {
    // One choice of form serves both pieces and the joining, so a name never mixes kana and
    // alphabet forms from the dictionary.
    const bool alphabet = record.alphabetName != 0 && !kanaNames_;
    char first[kNamePieceSize];
    char second[kNamePieceSize];
    PieceText(record.namePiece1, alphabet, first);
    PieceText(record.namePiece2, alphabet, second);
    JoinNamePieces(first, second, alphabet, name, sizeof name);
}

void PedigreeTable::SireLineName(std::uint32_t line, char* name, std::size_t size) const {
    if (name == nullptr || size == 0) return;
    // The buffer is emptied before the bounds check, so a line outside the table gives an empty
    // name and not leftover text.
    std::memset(name, 0, size);
    const std::size_t at = std::size_t{line} * kSireLineRecordSize + kSireLineNameOffset;
    if (at + kSireLineNameLength > sireLines_.size()) return;
    CopyGameText(sireLines_.data() + at, kSireLineNameLength, name, size);
}

HorseLineage PedigreeTable::LineageOf(std::uint32_t tableIndex) const {
    // Slots past the end of the list get the same empty lineage as the gaps inside it.
    return tableIndex < lineages_.size() ? lineages_[tableIndex] : HorseLineage{};
}
