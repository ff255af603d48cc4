// The shared game reads: records read through the game link and decoded, names joined from their
// two pieces, the names of lines and historical horses, and the age and region tests.
#include "horses/game_reads.h"

#include <algorithm>
#include <cstring>

#include "base/byte_reader.h"
#include "gamelink/game_link.h"
#include "horses/horse_row.h"

namespace {

// Reads `Size` bytes at `address`; false when the game refuses.
template <std::size_t Size>
bool ReadBytes(std::uint32_t address, std::uint8_t (&bytes)[Size]) {
    return ReadGameMemory(address, bytes, Size);
}

// Record `index` of the table that starts at `base`. Addresses wrap like the game's 32-bit ones.
std::uint32_t RecordAddress(std::uint32_t base, std::uint32_t index, std::uint32_t size) {
    // The index is scaled by the record size and not compared with any capacity, so callers must
    // keep it inside the table. Young horse 2, for instance, lies at base + 2 * 24 = base + 48.
    return base + index * size;
}

// Size is deduced from the decoder's array parameter, so the stride of the table, the number of
// bytes read and the decoder's input cannot disagree. On any failure *record keeps its previous
// contents, so callers must look at the result code before using it.
template <class Record, std::uint32_t Size>
ResultCode ReadCategoryRecord(std::uint32_t base, std::uint32_t index, Record* record,
                              Record (*decode)(const std::uint8_t (&)[Size])) {
    if (!IsGameOpen() || record == nullptr) return ResultCode::UnexpectedError;
    const std::uint32_t address = RecordAddress(base, index, Size);
    std::uint8_t bytes[Size];
    if (!ReadBytes(address, bytes)) return ResultCode::MemoryReadFailed;
    *record = decode(bytes);
    // Assigning the decoded record replaces every field, so the address has to be stored after it.
    record->address = address;
    return ResultCode::Success;
}

// The length test keeps an empty text from indexing before its start. The cast is needed because
// plain char may be signed, and 0xA1 would then compare as a negative number.
bool EndsWithFullStop(const char* text) {
    const std::size_t length = std::strlen(text);
    return length > 0 && static_cast<std::uint8_t>(text[length - 1]) == game_name_code::kFullStop;
}

// An empty text starts with 0, which lies outside 0x6B to 0x84, so an empty second piece never
// causes a space to be added.
bool StartsWithCapital(const char* text) {
    const auto first = static_cast<std::uint8_t>(text[0]);
    return first >= game_name_code::kFirstCapital && first <= game_name_code::kLastCapital;
}

// Appends `text` to the zero-filled `out` of `size` bytes as far as it fits before the last byte.
void AppendBounded(char* out, std::size_t size, const char* text) {
    // No terminator is written here: the zero fill supplies it, and the bound used + 1 < size
    // leaves the last byte untouched. With a size of 8, at most 7 bytes of text are kept.
    std::size_t used = std::strlen(out);
    for (std::size_t k = 0; text[k] != 0 && used + 1 < size; ++k) out[used++] = text[k];
}

}  // namespace

ResultCode ReadYoungHorseRecord(std::uint32_t index, YoungHorseRecord* record) {
    return ReadCategoryRecord(gameLink.data01, index, record, DecodeYoungHorseRecord);
}

ResultCode ReadRacehorseRecord(std::uint32_t index, RacehorseRecord* record) {
    return ReadCategoryRecord(gameLink.data02, index, record, DecodeRacehorseRecord);
}

ResultCode ReadStallionRecord(std::uint32_t index, StallionRecord* record) {
    return ReadCategoryRecord(gameLink.data03, index, record, DecodeStallionRecord);
}

ResultCode ReadBroodmareRecord(std::uint32_t index, BroodmareRecord* record) {
    return ReadCategoryRecord(gameLink.data04, index, record, DecodeBroodmareRecord);
}

// A closed link shows up here as MemoryReadFailed, where the category readers answer
// UnexpectedError. The empty mark kEmptyAbilityIndex is not filtered, so callers test for it
// before asking.
ResultCode ReadAbilityRecord(std::uint32_t index, AbilityRecord* record) {
    if (record == nullptr) return ResultCode::UnexpectedError;
    // No check of the link here: with a closed link the read itself fails.
    const std::uint32_t address = RecordAddress(gameLink.data05, index, kAbilityRecordSize);
    std::uint8_t bytes[kAbilityRecordSize];
    if (!ReadBytes(address, bytes)) return ResultCode::MemoryReadFailed;
    *record = DecodeAbilityRecord(bytes);
    record->address = address;
    return ResultCode::Success;
}

// The text is cleared first, so a number that leads to no piece gives Success with an empty text,
// and a failed read leaves it empty too. With a dictionary count of 9000, piece 8999 is a
// dictionary entry, 9000 is no piece, and 20005 is free piece 5, at data10 + 45.
ResultCode ReadNamePiece(std::uint32_t piece, bool alphabet, char (&text)[kNamePieceSize]) {
    std::memset(text, 0, sizeof text);
    if (!IsGameOpen()) return ResultCode::UnexpectedError;
    // data09 is used as the number of dictionary entries, not as an address.
    const NamePieceSource source = SourceOfNamePiece(piece, gameLink.data09);
    if (source == NamePieceSource::Dictionary) {
        const std::uint32_t address = RecordAddress(gameLink.data08, piece, kNamePieceRecordSize) +
                                      (alphabet ? kNamePieceAlphabetOffset : kNamePieceKanaOffset);
        std::uint8_t form[kNamePieceFormLength];
        if (!ReadBytes(address, form)) return ResultCode::MemoryReadFailed;
        CopyGameText(form, sizeof form, text, sizeof text);
    } else if (source == NamePieceSource::Free) {
        // Free pieces have one form only.
        const std::uint32_t address =
            RecordAddress(gameLink.data10, piece - kFirstFreeNamePiece, kFreeNamePieceSize);
        std::uint8_t form[kFreeNamePieceSize];
        if (!ReadBytes(address, form)) return ResultCode::MemoryReadFailed;
        CopyGameText(form, sizeof form, text, sizeof text);
    }
    return ResultCode::Success;
}

void JoinNamePieces(const char* firstPiece, const char* second, bool alphabet, char* name,
                    std::size_t size) {
    if (name == nullptr || size == 0) return;
    std::memset(name, 0, size);
    char first[kNamePieceSize + 1] = {};  // room for the space
    // The copy stops at kNamePieceSize - 1 bytes, and the zero-initialised buffer terminates it.
    std::memcpy(first, firstPiece, std::min(std::strlen(firstPiece), kNamePieceSize - 1));
    const std::size_t firstLength = std::strlen(first);
    // Two words of a foreign name get a space between them, unless the first is an initial
    // ending in a full stop or the space would push the first piece past 31 bytes.
    if (alphabet && firstLength > 0 && firstLength <= 30 && StartsWithCapital(second) &&
        !EndsWithFullStop(first)) {
        // The text stays in the game's own code, so the separator is 0x9F and not an ASCII space.
        first[firstLength] = static_cast<char>(game_name_code::kSpace);
        first[firstLength + 1] = 0;
    }
    AppendBounded(name, size, first);
    AppendBounded(name, size, second);
}

// Both pieces are read before anything is joined, so a failure leaves the name empty and never
// half composed.
ResultCode ComposeName(std::uint32_t piece1, std::uint32_t piece2, bool alphabet, char* name,
                       std::size_t size) {
    if (name == nullptr || size == 0) return ResultCode::UnexpectedError;
    std::memset(name, 0, size);
    char first[kNamePieceSize];
    char second[kNamePieceSize];
    ResultCode code = ReadNamePiece(piece1, alphabet, first);
    if (code != ResultCode::Success) return code;
    code = ReadNamePiece(piece2, alphabet, second);
    if (code != ResultCode::Success) return code;
    JoinNamePieces(first, second, alphabet, name, size);
    return ResultCode::Success;
}

// The pedigree is filled before its name is composed. If a name piece cannot be read, the result
// is an error although *pedigree already holds the decoded record.
ResultCode ReadPedigree(std::uint32_t index, PedigreeRecord* pedigree,
                        char (&name)[kHorseNameSize]) {
    std::memset(name, 0, sizeof name);
    if (pedigree == nullptr) return ResultCode::UnexpectedError;
    std::uint8_t bytes[kPedigreeRecordSize];
    if (!ReadBytes(RecordAddress(gameLink.data06, index, kPedigreeRecordSize), bytes)) {
        return ResultCode::MemoryReadFailed;
    }
    *pedigree = DecodePedigreeRecord(bytes);
    // The alphabet form needs both the pedigree's own mark and the kana-only setting switched off.
    const bool alphabet = pedigree->alphabetName != 0 && gameLink.kanaNamesOnly == 0;
    return ComposeName(pedigree->namePiece1, pedigree->namePiece2, alphabet, name, sizeof name);
}

ResultCode ReadSireLineName(std::uint32_t index, char* name, std::size_t size) {
    if (name == nullptr || size == 0) return ResultCode::UnexpectedError;
    std::memset(name, 0, size);
    std::uint8_t bytes[kSireLineRecordSize];
    if (!ReadBytes(RecordAddress(gameLink.data07, index, kSireLineRecordSize), bytes)) {
        return ResultCode::MemoryReadFailed;
    }
    // The name is the tail of the record: 28 + 16 = 44 bytes, so a full name runs to the record's
    // last byte without a terminator.
    CopyGameText(bytes + kSireLineNameOffset, kSireLineNameLength, name, size);
    return ResultCode::Success;
}

ResultCode ReadFemaleLineName(std::uint32_t familyIndex, char (&name)[kFemaleLineNameSize]) {
    std::memset(name, 0, sizeof name);
    std::uint8_t bytes[kFemaleFamilyRecordSize];
    if (!ReadBytes(RecordAddress(gameLink.data14, familyIndex, kFemaleFamilyRecordSize), bytes)) {
        return ResultCode::MemoryReadFailed;
    }
    // A family whose indices both lie outside the line table has no line: an empty name.
    const std::int32_t line = FemaleLineOfFamily(DecodeFemaleFamilyRecord(bytes));
    if (line == kNoFemaleLine) return ResultCode::Success;

    std::uint8_t text[kFemaleLineNameLength];
    const std::uint32_t address =
        RecordAddress(gameLink.data15, static_cast<std::uint32_t>(line), kFemaleLineRecordSize) +
        kFemaleLineNameOffset;
    if (!ReadBytes(address, text)) return ResultCode::MemoryReadFailed;
    CopyGameText(text, sizeof text, name, sizeof name);
    return ResultCode::Success;
}

// The historical entry is a 16-bit pedigree index, and only the last four bytes of that pedigree,
// its two piece numbers, are read. Callers must rule out indices of kNotHistorical or more
// beforehand.
ResultCode ReadHistoricalName(std::uint32_t historicalIndex, std::uint32_t farmCode, char* name,
                              std::size_t size) {
    if (name == nullptr || size == 0) return ResultCode::UnexpectedError;
    std::memset(name, 0, size);
    std::uint8_t entry[kHistoricalEntrySize];
    if (!ReadBytes(RecordAddress(gameLink.data11, historicalIndex, kHistoricalEntrySize), entry)) {
        return ResultCode::MemoryReadFailed;
    }
    const std::uint32_t pedigreeIndex = ByteReader(entry).U16(0);
    std::uint8_t pieceBytes[4];
    const std::uint32_t piecesAddress =
        RecordAddress(gameLink.data06, pedigreeIndex, kPedigreeRecordSize) +
        kPedigreeNamePiecesOffset;
    if (!ReadBytes(piecesAddress, pieceBytes)) return ResultCode::MemoryReadFailed;
    ByteReader pieces(pieceBytes);
    const std::uint32_t piece1 = pieces.U16(0);
    const std::uint32_t piece2 = pieces.U16(2);
    // The form follows where the horse is kept, not the pedigree's own alphabet mark.
    const bool alphabet = gameLink.kanaNamesOnly == 0 && !IsRegionSelected(kJapanBit, farmCode);
    char joined[64];
    const ResultCode code = ComposeName(piece1, piece2, alphabet, joined, sizeof joined);
    if (code != ResultCode::Success) return code;
    // At most size - 1 bytes are copied over the zero fill, so a name too long for the caller is
    // cut and still terminated.
    std::memcpy(name, joined, std::min(size - 1, std::strlen(joined)));
    return ResultCode::Success;
}

bool IsAgeSelected(std::uint8_t ageMask, std::uint32_t ageCode) {
    // Codes 1 to 5 use bits 0 to 4, and every other code, 0 included, shares bit 5. A mask of 0x21
    // therefore selects code 1 together with 0, 6 and above.
    const std::uint32_t bit = ageCode >= 1 && ageCode <= 5 ? ageCode - 1 : 5;
    return (ageMask >> bit & 1u) != 0;
}

// The player's farms 32 and 33 must be tested before the range up to 219, which would otherwise
// count them as Japan; 30 and 31 do fall into it. Codes from 260 on belong to no region and match
// no mask.
bool IsRegionSelected(std::uint8_t regionMask, std::uint32_t farmCode) {
    std::uint8_t region = 0;
    if (farmCode == kPlayerFarmAmerica || (farmCode >= 220 && farmCode <= 238)) {
        region = kAmericaBit;
    } else if (farmCode == kPlayerFarmEurope || (farmCode >= 239 && farmCode <= 259)) {
        region = kEuropeBit;
    } else if (farmCode <= 219) {
        region = kJapanBit;
    }
    return (regionMask & region) != 0;
}

// The second owner's farm, 31, does not count as the player's.
bool IsPlayerFarm(std::uint32_t farmCode) {
    return farmCode == kPlayerFarmJapan || farmCode == kPlayerFarmAmerica ||
           farmCode == kPlayerFarmEurope;
}
