// The game's pedigree records as a page read them in its last refresh: the pedigree table read
// once, with the tables that name its horses (name pieces, free pieces, sire lines), and where
// each horse of the page stands in it. Everything the pedigree views compute is computed from
// this copy; nothing here reads the game after the refresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamelink/result_code.h"
#include "horses/game_layout.h"
#include "horses/game_reads.h"
#include "horses/horse_row.h"

// The records the walk can reach: a horse's own pedigree index and its parents' are 15 bits wide
// in every record that names them, so nothing behind the first 32768 records is ever an ancestor.
constexpr std::uint32_t kPedigreeCapacity = std::uint32_t{1} << 15;
// No pedigree record: a horse's own place when it has none (young horses, racehorses).
constexpr std::uint32_t kNoPedigree = 0xFFFFFFFFu;

// Where a horse of a page stands in the pedigree table. Stallions and broodmares have a record of
// their own (`self`), whose sire and dam the record names; young horses and racehorses have none,
// and their parents are the records of their sire and dam in the stallion and broodmare tables.
struct HorseLineage {
    std::uint32_t self = kNoPedigree;
    std::uint32_t sire = kNoPedigree;
    std::uint32_t dam = kNoPedigree;
};

class PedigreeTable {
public:
    // Empties the copy: no record can be read from it and every horse has no lineage.
    void Clear();

    // Reads the tables from the game that the game link is open on (one read per table, each as
    // far as it is mapped, never past its end) and the lineage of each of the `rowCount` rows of
    // the page of `category`, by the rows' table indices. `kanaNames` makes every name come out in
    // its kana form, as the page's box does. A table that cannot be read is kept empty, so its
    // records count as unreadable, as do all of them with a closed link; only a lack of memory
    // (OutOfMemory) fails, leaving the copy empty.
    ResultCode Read(HorseCategory category, const HorseRow* rows, std::int32_t rowCount,
                    bool kanaNames);

    // Takes the tables from bytes already in memory (tests, fuzz targets, benchmarks): the
    // pedigree records, the dictionary with its count, the free pieces and the sire lines, each
    // laid out as the game keeps it; bytes past the last whole record are not used.
    void Assign(std::vector<std::uint8_t> pedigrees, std::vector<std::uint8_t> dictionary,
                std::uint32_t dictionaryCount, std::vector<std::uint8_t> freePieces,
                std::vector<std::uint8_t> sireLines, bool kanaNames);
    // Sets the lineage of the horse in slot `tableIndex` of the page's table.
    void SetLineage(std::uint32_t tableIndex, const HorseLineage& lineage);

    // How many records from index 0 on could be read.
    std::uint32_t RecordCount() const {
        return static_cast<std::uint32_t>(pedigrees_.size() / kPedigreeRecordSize);
    }
    // Decodes record `index`; false when it could not be read.
    bool Record(std::uint32_t index, PedigreeRecord& record) const;
    // Whether record `index` could be read and holds 20 zero bytes.
    bool IsBlank(std::uint32_t index) const;

    // The name of the horse of `record`, as the lists build it (the alphabet form for a foreign
    // horse unless kana names were asked for), in the game's name code. A piece whose table could
    // not be read is an empty piece.
    void Name(const PedigreeRecord& record, char (&name)[kHorseNameSize]) const;
    // The name of sire line `line` in the game's name code; empty when it could not be read.
    void SireLineName(std::uint32_t line, char* name, std::size_t size) const;

    // Where the horse in slot `tableIndex` stands; no places at all for a slot the refresh did not
    // list.
    HorseLineage LineageOf(std::uint32_t tableIndex) const;

private:
    void PieceText(std::uint32_t piece, bool alphabet, char (&text)[kNamePieceSize]) const;

    std::vector<std::uint8_t> pedigrees_;
    std::vector<std::uint8_t> dictionary_;
    std::uint32_t dictionaryCount_ = 0;
    std::vector<std::uint8_t> freePieces_;
    std::vector<std::uint8_t> sireLines_;
    bool kanaNames_ = false;
    std::vector<HorseLineage> lineages_;  // by table index
};
