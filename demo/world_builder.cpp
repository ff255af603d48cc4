// The world builder's work: each record packed bit by bit from its fields, names put into the
// game's one-byte code, and the tables laid out page by page behind a page of the game's values.
#include "demo/world_builder.h"

#include <algorithm>
#include <cstring>

namespace demo {

namespace {

// One record being packed: its 32-bit words, written out little-endian at the end.
class RecordWords {
public:
    // Clearing the record up front means bits that no later Put names come out as zero.
    explicit RecordWords(std::uint8_t* record, std::uint32_t size) : record_(record), size_(size) {
        std::memset(record_, 0, size_);
    }

    // Stores `value` in bits lo..hi of word `word`, masked to that width.
    void Put(std::uint32_t word, int lo, int hi, std::uint32_t value) {
        // Both ends count, so bits 14 to 15 give width 2, mask 3 and a shift of 14. A width of 32
        // is handled apart because shifting a 32-bit value by 32 is undefined; the female family
        // index in EncodePedigree takes that path.
        const int width = hi - lo + 1;
        const std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << width) - 1;
        std::uint8_t* at = record_ + word * 4;
        std::uint32_t current = Load(at);
        // Clears only this field's bits before merging, so neighbours packed into the same word
        // survive in whatever order the fields are put. Excess high bits are dropped without
        // notice: 5 put into a two-bit field is kept as 1.
        current = (current & ~(mask << lo)) | ((value & mask) << lo);
        Store(at, current);
    }

    // Unlike Put, this counts in bytes from the start of the record and replaces both bytes whole:
    // offset 18 is the upper half of word 4.
    void Put16(std::uint32_t offset, std::uint16_t value) {
        record_[offset] = static_cast<std::uint8_t>(value);
        record_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }

    // Assembled byte by byte, so neither the host's byte order nor the alignment of `p` matters.
    static std::uint32_t Load(const std::uint8_t* p) {
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
    }
    // Static so that EncodeFemaleFamily and Build can write a word without constructing a
    // RecordWords, which would clear memory first.
    static void Store(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        p[3] = static_cast<std::uint8_t>(v >> 24);
    }

private:
    std::uint8_t* record_;
    // Used only to clear the record. Put and Put16 do not compare against it, so the words and
    // offsets an encoder names must lie inside its record.
    std::uint32_t size_;
};

// Copies a text into a fixed field: NUL-terminated when shorter, all bytes used when not.
void PutText(std::uint8_t* field, std::size_t capacity, std::string_view text) {
    // Zeroing the whole field first supplies the terminator and also the padding behind a shorter
    // text.
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), std::min(capacity, text.size()));
}

// Counts bytes, not characters, and returns an owned copy, so the builder does not depend on the
// caller's text staying alive.
std::string Cut(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, std::min(capacity, text.size())));
}

// Both growth records share this packing over two consecutive words and differ only in where it
// starts: word 1 for young horses, word 47 for racehorses. The speed gain has seven bits (0 to
// 127), the point fields five each (0 to 31).
void PutGrowth(RecordWords& r, std::uint32_t firstWord, const GrowthFields& g) {
    r.Put(firstWord, 14, 20, g.speedGain);
    r.Put(firstWord, 21, 25, g.gutsPoints);
    r.Put(firstWord, 26, 30, g.burstPoints);
    r.Put(firstWord + 1, 0, 4, g.powerPoints);
    r.Put(firstWord + 1, 5, 9, g.flexibilityPoints);
    r.Put(firstWord + 1, 10, 14, g.mentalityPoints);
    r.Put(firstWord + 1, 15, 19, g.wisdomPoints);
    r.Put(firstWord + 1, 20, 24, g.healthPoints);
}

// The growth records nobody fills name a slot that no table has.
constexpr std::uint16_t kNoYoungHorseSlot = 0xFFFF;
// The largest number that fits the 14-bit slot field of a racehorse growth record; the young horse
// record has a full 16-bit field, hence the different marker above.
constexpr std::uint16_t kNoRacehorseSlot = 0x3FFF;

// Takes 64 bits so that a record size times a record count cannot wrap before rounding. 1 and
// 0x1000 both give 0x1000, 0x1001 gives 0x2000, and 0 stays 0.
constexpr std::uint32_t RoundToPage(std::uint64_t n) {
    return static_cast<std::uint32_t>((n + kDemoPage - 1) / kDemoPage * kDemoPage);
}

// The katakana of code page 932 from 0x83 0x40 to 0x83 0x96, skipping 0x83 0x7F, are the game
// bytes 0x01 to 0x56 in order.
bool EncodeKatakana(std::uint8_t second, std::string& out) {
    // 0x40 becomes 0x01 and 0x7E becomes 0x3F. The next range subtracts one more to close the hole
    // at 0x7F, so 0x80 carries on at 0x40.
    if (second >= 0x40 && second <= 0x7E) {
        out.push_back(static_cast<char>(second - 0x3F));
        return true;
    }
    if (second >= 0x80 && second <= 0x96) {
        out.push_back(static_cast<char>(second - 0x40));
        return true;
    }
    return false;
}

}  // namespace

// Walks the text one character at a time, one byte below 0x80 and two bytes otherwise, and appends
// one game byte for each. On false, `out` holds whatever was converted before the character that
// failed, so callers must check the result, as GameName does.
bool EncodeGameName(std::string_view cp932, std::string& out) {
    // The kanji the game keeps, in the order of its bytes 0xB6 to 0xC4.
    static const char* const kKanji[] = {"第", "一", "二", "三", "四", "五", "六", "七",
                                         "八", "九", "十", "壱", "弐", "参", "拾"};
    // Since the output is emptied before the input is read, `cp932` must not be a view into `out`.
    out.clear();
    std::size_t i = 0;
    while (i < cp932.size()) {
        const auto c = static_cast<std::uint8_t>(cp932[i]);
        if (c < 0x80) {
            if (c >= '0' && c <= '9') {
                // ASCII digits become 0x61 to 0x6A. The letters follow without a gap: A to Z are
                // 0x6B to 0x84, a to z are 0x85 to 0x9E.
                out.push_back(static_cast<char>(c + 0x31));
            } else if (c >= 'A' && c <= 'Z') {
                out.push_back(static_cast<char>(c + 0x2A));
            } else if (c >= 'a' && c <= 'z') {
                out.push_back(static_cast<char>(c + 0x24));
            } else if (c == ' ') {
                out.push_back(static_cast<char>(0x9F));
            } else if (c == '\'') {
                out.push_back(static_cast<char>(0xA0));
            } else if (c == '.') {
                out.push_back(static_cast<char>(0xA1));
            } else if (c == '-') {
                out.push_back(static_cast<char>(0xFD));
            } else {
                // One character without a game byte rejects the whole name; nothing is replaced or
                // skipped.
                return false;
            }
            ++i;
            continue;
        }
        // From 0x80 up a byte is taken as the first of a pair, so a text ending on such a byte is
        // rejected rather than read past its end.
        if (i + 1 >= cp932.size()) return false;
        const auto second = static_cast<std::uint8_t>(cp932[i + 1]);
        bool known = false;
        if (c == 0x83) {
            known = EncodeKatakana(second, out);
        } else if (c == 0x82 && second >= 0x4F && second <= 0x58) {
            // 0x4F to 0x58 become 0x57 to 0x60, a range separate from the ASCII digits: the two
            // widths stay distinct in the game's code.
            out.push_back(static_cast<char>(second + 8));  // full-width digits
            known = true;
        } else if (c == 0x87 && second >= 0x54 && second <= 0x5D) {
            // 0x54 to 0x5D become 0xA2 to 0xAB.
            out.push_back(static_cast<char>(second + 0x4E));  // Roman numerals
            known = true;
        } else if (c == 0x81 && second == 0x99) {
            out.push_back(static_cast<char>(0xC5));  // ☆
            known = true;
        } else if (c == 0x81 && second == 0x5B) {
            out.push_back(static_cast<char>(0xFE));  // ー
            known = true;
        } else {
            for (std::size_t k = 0; k < std::size(kKanji); ++k) {
                // Compares the first two bytes of each literal with the input pair, so the
                // compiler's execution character set has to be code page 932; in UTF-8 each of
                // these kanji would take three bytes.
                if (static_cast<char>(c) == kKanji[k][0] &&
                    static_cast<char>(second) == kKanji[k][1]) {
                    // The position in the list is the code, so the order of kKanji must not
                    // change: 第 at 0 gives 0xB6, 拾 at 14 gives 0xC4.
                    out.push_back(static_cast<char>(0xB6 + k));
                    known = true;
                    break;
                }
            }
        }
        if (!known) return false;
        i += 2;
    }
    return true;
}

// Turns a failed encoding into an empty string, dropping the partial output; the caller cannot
// tell that from an empty name.
std::string GameName(std::string_view cp932) {
    std::string out;
    return EncodeGameName(cp932, out) ? out : std::string();
}

// Field widths set the ranges here and in the encoders below, and none of them reports a value
// that is too large. Speed has seven bits, so 127 is the highest that survives and 130 would be
// stored as 2.
void EncodeAbility(const AbilityFields& f, std::uint8_t* record) {
    RecordWords r(record, kAbilityRecordSize);
    r.Put(0, 0, 6, f.speed);
    r.Put(0, 7, 13, f.stamina);
    r.Put(0, 14, 15, f.health);
    r.Put(0, 16, 19, f.produceRating);
    r.Put(0, 22, 23, f.power);
    r.Put(0, 24, 25, f.flexibility);
    r.Put(0, 26, 27, f.burst);
    r.Put(0, 28, 29, f.guts);
    r.Put(0, 30, 31, f.wisdom);
    r.Put(1, 0, 1, f.trackAptitude);
    r.Put(1, 2, 4, f.growthType);
    r.Put(1, 12, 15, f.coatColor);
    r.Put(1, 21, 22, f.mentality);
    r.Put(1, 26, 27, f.growthPower);
    r.Put(1, 28, 30, f.temperament);
    r.Put(2, 12, 14, f.runningStyle);
    r.Put(2, 15, 15, f.flagSmall);
    r.Put(3, 20, 28, f.farmCode);
}

// Parent indexes have 15 bits each, so they reach 32767. The two name pieces fill word 4, and word
// 3 stays zero.
void EncodePedigree(const PedigreeFields& f, std::uint8_t* record) {
    RecordWords r(record, kPedigreeRecordSize);
    r.Put(0, 0, 14, f.sirePedigreeIndex);
    r.Put(0, 15, 29, f.damPedigreeIndex);
    r.Put(0, 31, 31, f.alphabetName);
    r.Put(1, 1, 8, f.sireLineIndex);
    r.Put(1, 24, 31, f.factors);
    r.Put(2, 0, 31, f.femaleFamilyIndex);
    r.Put16(16, f.namePiece1);
    r.Put16(18, f.namePiece2);
}

// Dam and sire indexes have 14 and 11 bits, so they reach 16383 and 2047. Age is a single bit
// here, against three bits in a racehorse record.
void EncodeYoungHorse(const YoungHorseFields& f, std::uint8_t* record) {
    RecordWords r(record, kYoungHorseRecordSize);
    r.Put(0, 14, 27, f.damIndex);
    r.Put(0, 28, 29, f.backTrouble);
    r.Put(0, 30, 30, f.age);
    r.Put(0, 31, 31, f.sex);
    r.Put(1, 7, 8, f.legTrouble);
    r.Put(1, 24, 30, f.longevity);
    r.Put(1, 31, 31, f.flagRight);
    r.Put(2, 0, 9, f.valuation);
    r.Put(2, 17, 18, f.throatTrouble);
    r.Put(2, 19, 29, f.sireIndex);
    r.Put(3, 0, 14, f.abilityIndex);
    r.Put(3, 15, 26, f.ownerCode);
    r.Put(3, 27, 30, f.growthLimit);
    r.Put(3, 31, 31, f.flagLeft);
    r.Put(4, 0, 14, f.historicalIndex);
    r.Put(4, 16, 18, f.amuletRank);
}

// Holds many of the same facts as a young horse record but at other positions, so a change to one
// layout does not carry over to the other.
void EncodeRacehorse(const RacehorseFields& f, std::uint8_t* record) {
    RecordWords r(record, kRacehorseRecordSize);
    r.Put(0, 0, 13, f.damIndex);
    r.Put(0, 18, 18, f.flagLeft);
    r.Put(0, 31, 31, f.sex);
    r.Put(1, 0, 4, f.trendHidden);
    r.Put(1, 21, 27, f.longevity);
    r.Put(1, 28, 30, f.age);
    r.Put(2, 0, 6, f.growthDegree);
    r.Put(2, 14, 20, f.raceSense);
    r.Put(2, 21, 26, f.condition);
    r.Put(2, 30, 31, f.conditionTrend);
    r.Put(3, 0, 6, f.fatigue);
    r.Put(3, 13, 23, f.sireIndex);
    r.Put(4, 12, 13, f.stride);
    r.Put(4, 14, 15, f.legTrouble);
    r.Put(4, 16, 17, f.throatTrouble);
    r.Put(4, 18, 19, f.backTrouble);
    r.Put(4, 28, 31, f.growthLimit);
    r.Put(5, 14, 28, f.abilityIndex);
    r.Put(6, 20, 31, f.ownerCode);
    r.Put(8, 30, 30, f.flagRight);
    r.Put(8, 31, 31, f.gelded);
    r.Put16(52, f.namePiece1);
    r.Put16(54, f.namePiece2);
    // Word 18 is the furthest word written, so the record must be at least 76 bytes long.
    r.Put(18, 16, 30, f.historicalIndex);
}

void EncodeStallion(const StallionFields& f, std::uint8_t* record) {
    RecordWords r(record, kStallionRecordSize);
    r.Put(0, 20, 26, f.studFee);
    r.Put(1, 0, 14, f.historicalIndex);
    r.Put(2, 0, 14, f.abilityIndex);
    r.Put(2, 15, 29, f.pedigreeIndex);
    r.Put(2, 30, 30, f.inactive);
    r.Put(3, 20, 25, f.age);
}

// Word 4 carries two historical indexes side by side: the mare's in the low 15 bits, that of the
// mating in the next 15.
void EncodeBroodmare(const BroodmareFields& f, std::uint8_t* record) {
    RecordWords r(record, kBroodmareRecordSize);
    r.Put(0, 0, 9, f.valuation);
    r.Put(0, 10, 20, f.matedStallionIndex);
    r.Put(0, 28, 30, f.amuletRank);
    r.Put(1, 14, 15, f.conceptionState);
    r.Put(1, 16, 16, f.inactive);
    r.Put(1, 26, 30, f.age);
    r.Put(2, 0, 14, f.abilityIndex);
    r.Put(2, 15, 29, f.pedigreeIndex);
    r.Put(4, 0, 14, f.historicalIndex);
    r.Put(4, 15, 29, f.matingHistoricalIndex);
}

// Expects a name already in the game's one-byte code, as GameName returns it. It fills bytes 28 to
// 43, and a name of exactly 16 bytes has no terminator.
void EncodeSireLine(std::string_view gameName, std::uint8_t* record) {
    std::memset(record, 0, kSireLineRecordSize);
    PutText(record + 28, 16, gameName);
}

// The two texts sit back to back, bytes 0 to 30 and 31 to 61, so the second starts at a fixed
// place however short the first is.
void EncodeNamePiece(std::string_view kana, std::string_view alphabet, std::uint8_t* record) {
    std::memset(record, 0, kNamePieceRecordSize);
    PutText(record, 31, kana);
    PutText(record + 31, 31, alphabet);
}

void EncodeFreePiece(std::string_view text, std::uint8_t* record) {
    PutText(record, 9, text);
}

// Negative indexes are kept as two's complement: -1 is written as four 0xFF bytes.
void EncodeFemaleFamily(std::int32_t familyLineIndex, std::int32_t branchLineIndex,
                        std::uint8_t* record) {
    std::memset(record, 0, kFemaleFamilyRecordSize);
    RecordWords::Store(record, static_cast<std::uint32_t>(familyLineIndex));
    RecordWords::Store(record + 4, static_cast<std::uint32_t>(branchLineIndex));
}

// The name is copied in code page 932 as it stands, without the conversion to the game's code that
// sire line names need.
void EncodeFemaleLine(std::string_view cp932Name, std::uint8_t* record) {
    std::memset(record, 0, kFemaleLineRecordSize);
    PutText(record + 884, 52, cp932Name);
}

void EncodeYoungHorseGrowth(std::uint16_t tableIndex, const GrowthFields& g, std::uint8_t* record) {
    RecordWords r(record, kYoungHorseGrowthRecordSize);
    r.Put16(0, tableIndex);
    PutGrowth(r, 1, g);
}

// The growth fields start at byte 188, which is word 47, and run into word 48.
void EncodeRacehorseGrowth(std::uint16_t tableIndex, const GrowthFields& g, std::uint8_t* record) {
    RecordWords r(record, kRacehorseGrowthRecordSize);
    r.Put(0, 0, 13, tableIndex);
    PutGrowth(r, 188 / 4, g);
}

// ---------------------------------------------------------------------------------------------

WorldBuilder::WorldBuilder()
    : young_(kYoungHorseSlots),
      racehorses_(kRacehorseSlots),
      stallions_(kStallionSlots),
      broodmares_(kBroodmareSlots),
      youngGrowth_(kYoungHorseGrowthRecords, GrowthRecord{kNoYoungHorseSlot, {}}),
      raceGrowth_(kRacehorseGrowthRecords, GrowthRecord{kNoRacehorseSlot, {}}) {}

// The number returned is the record's position in the dictionary. The dictionary count is raised
// to cover the new piece but never lowered, so a larger count set earlier stays.
std::uint16_t WorldBuilder::AddNamePiece(std::string_view kana, std::string_view alphabet) {
    pieces_.push_back({Cut(kana, 31), Cut(alphabet, 31)});
    dictionaryCount_ = std::max(dictionaryCount_, static_cast<std::uint32_t>(pieces_.size()));
    return static_cast<std::uint16_t>(pieces_.size() - 1);
}

// freePiecesAdded_ is one past the highest position used, not a tally of calls: after
// SetFreeNamePiece fills position 4, the next piece added goes to position 5.
std::uint16_t WorldBuilder::AddFreeNamePiece(std::string_view text) {
    const auto number = static_cast<std::uint16_t>(kFirstFreePiece + freePiecesAdded_);
    SetFreeNamePiece(number, text);
    return number;
}

void WorldBuilder::SetFreeNamePiece(std::uint16_t number, std::string_view text) {
    if (number < kFirstFreePiece || number > kLastFreePiece) return;
    const std::uint32_t at = number - kFirstFreePiece;
    // Positions skipped over become empty texts, which Build writes as nine zero bytes.
    if (freePieces_.size() <= at) freePieces_.resize(at + 1);
    freePieces_[at] = Cut(text, 9);
    freePiecesAdded_ = std::max(freePiecesAdded_, at + 1);
}

// The count is published as data09 just as given. Span and Build size the table by the larger of
// this and the pieces added, so a lower count hides pieces without removing their records.
void WorldBuilder::SetDictionaryCount(std::uint32_t count) {
    dictionaryCount_ = count;
}

// The index has eight bits, the same width as the sire line field in a pedigree record, which
// limits usable lines to 256.
std::uint8_t WorldBuilder::AddSireLine(std::string_view gameName) {
    sireLines_.push_back(Cut(gameName, 16));
    return static_cast<std::uint8_t>(sireLines_.size() - 1);
}

std::int32_t WorldBuilder::AddFemaleLine(std::string_view cp932Name) {
    femaleLines_.push_back(Cut(cp932Name, 52));
    return static_cast<std::int32_t>(femaleLines_.size() - 1);
}

std::uint32_t WorldBuilder::AddFemaleFamily(std::int32_t familyLineIndex,
                                            std::int32_t branchLineIndex) {
    families_.push_back({familyLineIndex, branchLineIndex});
    return static_cast<std::uint32_t>(families_.size() - 1);
}

std::uint32_t WorldBuilder::AddPedigree(const PedigreeFields& f) {
    pedigrees_.push_back(f);
    return static_cast<std::uint32_t>(pedigrees_.size() - 1);
}

// The index is held in 32 bits here, but Build writes only its low 16.
std::uint16_t WorldBuilder::AddHistoricalHorse(std::uint32_t pedigreeIndex) {
    historical_.push_back(pedigreeIndex);
    return static_cast<std::uint16_t>(historical_.size() - 1);
}

std::uint16_t WorldBuilder::AddAbility(const AbilityFields& f) {
    // 27140 marks an empty slot, so no horse may own that record.
    if (abilities_.size() == kEmptyAbility) abilities_.push_back(AbilityFields{});
    abilities_.push_back(f);
    // Taken after any filler was added, so the ability that would have been number 27140 is
    // returned as 27141.
    return static_cast<std::uint16_t>(abilities_.size() - 1);
}

// A slot beyond the table is ignored, here and in the three methods below, and a second call for a
// slot replaces the first.
void WorldBuilder::PutYoungHorse(std::uint16_t slot, const YoungHorseFields& f) {
    if (slot < young_.size()) young_[slot] = f;
}
void WorldBuilder::PutRacehorse(std::uint16_t slot, const RacehorseFields& f) {
    if (slot < racehorses_.size()) racehorses_[slot] = f;
}
void WorldBuilder::PutStallion(std::uint16_t slot, const StallionFields& f) {
    if (slot < stallions_.size()) stallions_[slot] = f;
}
void WorldBuilder::PutBroodmare(std::uint16_t slot, const BroodmareFields& f) {
    if (slot < broodmares_.size()) broodmares_[slot] = f;
}

// `record` is the position in the growth table and `tableIndex` the horse slot written into it;
// the two need not agree.
void WorldBuilder::PutYoungHorseGrowth(std::uint16_t record, std::uint16_t tableIndex,
                                       const GrowthFields& g) {
    if (record < youngGrowth_.size()) youngGrowth_[record] = {tableIndex, g};
}
void WorldBuilder::PutRacehorseGrowth(std::uint16_t record, std::uint16_t tableIndex,
                                      const GrowthFields& g) {
    if (record < raceGrowth_.size()) raceGrowth_[record] = {tableIndex, g};
}

// Takes the number counted from 1, as in data01. Only the published value changes: the table is
// still mapped and filled at its usual address.
void WorldBuilder::OverrideGameValue(int number, std::uint32_t value) {
    if (number < 1 || number > kGameValueCount) return;
    overridden_[number - 1] = true;
    overrides_[number - 1] = value;
}

// Value 8 is refused because its table is sized from the dictionary count, and 9 because it is a
// count with no table. Clearing the byte limit lets the latest of MapRecords and MapBytes win.
void WorldBuilder::MapRecords(int number, std::uint32_t records) {
    if (number < 1 || number > kGameValueCount || number == 8 || number == 9 || records == 0)
        return;
    mappedRecords_[number - 1] = records;
    mappedBytes_[number - 1] = 0;
}

// Unlike MapRecords, the length is not rounded up to a page, so the mapping can end in the middle
// of a record.
void WorldBuilder::MapBytes(int number, std::uint32_t bytes) {
    if (number < 1 || number > kGameValueCount || number == 8 || number == 9 || bytes == 0) return;
    mappedRecords_[number - 1] = 0;
    mappedBytes_[number - 1] = bytes;
}

namespace {

// The tables in the order they are laid out, with the value that locates each.
struct TablePlan {
    int value;
    std::uint32_t recordSize;
    std::uint32_t records;
};

// Fourteen tables serve fifteen values, since value 9 locates none. The dictionary gets at least
// one record so that its region is never empty.
void PlanTables(std::uint32_t dictionaryRecords, TablePlan (&plan)[14]) {
    const TablePlan tables[14] = {
        {1, kYoungHorseRecordSize, kYoungHorseSlots},
        {2, kRacehorseRecordSize, kRacehorseSlots},
        {3, kStallionRecordSize, kStallionSlots},
        {4, kBroodmareRecordSize, kBroodmareSlots},
        {5, kAbilityRecordSize, kAbilityRecords},
        {6, kPedigreeRecordSize, kPedigreeRecords},
        {7, kSireLineRecordSize, kSireLineRecords},
        {8, kNamePieceRecordSize, std::max<std::uint32_t>(dictionaryRecords, 1)},
        {10, kFreePieceRecordSize, kFreePieceRecords},
        {11, kHistoricalEntrySize, kHistoricalHorses},
        {12, kRacehorseGrowthRecordSize, kRacehorseGrowthRecords},
        {13, kYoungHorseGrowthRecordSize, kYoungHorseGrowthRecords},
        {14, kFemaleFamilyRecordSize, kFemaleFamilyRecords},
        {15, kFemaleLineRecordSize, kFemaleLineRecords},
    };
    std::copy(std::begin(tables), std::end(tables), plan);
}

}  // namespace

// Adds up every table at full size plus one gap page each, leaving out the limits from MapRecords
// and MapBytes, so the result is never less than what Build uses.
std::uint32_t WorldBuilder::SpanFor(std::uint32_t dictionaryRecords) {
    TablePlan plan[14];
    PlanTables(dictionaryRecords, plan);
    std::uint64_t at = kDemoPage * 2;  // the globals page and the gap behind it
    for (const TablePlan& t : plan) {
        at += RoundToPage(std::uint64_t{t.recordSize} * t.records) + kDemoPage;
    }
    return static_cast<std::uint32_t>(at);
}

void WorldBuilder::SetGlobalsShift(std::uint32_t bytes) {
    // At the largest shift the fifteenth value starts at 0x40 + 0xB00 + 14 * 0x44 = 0xEF8 and
    // still ends inside the page. Masking keeps the values on four-byte boundaries: 0x13 becomes
    // 0x10.
    globalsShift_ = std::min(bytes, 0xB00u) & ~3u;
}

std::uint32_t WorldBuilder::Span() const {
    return SpanFor(
        std::max<std::uint32_t>(dictionaryCount_, static_cast<std::uint32_t>(pieces_.size())));
}

bool WorldBuilder::Build(std::uint32_t base, DemoWorld& world) const {
    // The sum is made in 64 bits so that a high base cannot wrap round and pass. Ending exactly at
    // 0x80000000 is allowed, because the end itself is not used.
    if (base % kDemoPage != 0 || std::uint64_t{base} + Span() > 0x80000000u) return false;
    // Drops whatever the world held before. If a Map call fails after this, the world is left
    // partly built.
    world = DemoWorld{};
    const std::uint32_t dictionaryRecords =
        std::max<std::uint32_t>(dictionaryCount_, static_cast<std::uint32_t>(pieces_.size()));
    TablePlan plan[14];
    PlanTables(dictionaryRecords, plan);

    // This pointer is written through at the very end, after all the tables are mapped, so Map
    // must leave earlier blocks where they are.
    std::uint8_t* globals = world.memory.Map(base, kDemoPage);
    if (globals == nullptr) return false;
    // Indexed by the value's own number, so entries 0 and 9 stay null.
    std::uint8_t* table[kGameValueCount + 1] = {};
    std::uint32_t mapped[kGameValueCount + 1] = {};  // records that fit in the mapped pages
    std::uint32_t at = base + kDemoPage * 2;
    for (const TablePlan& t : plan) {
        const std::uint32_t asked = mappedRecords_[t.value - 1];
        // Zero means no limit was asked for. A limit is still rounded up to whole pages: 10
        // historical entries of two bytes map one page, which has room for 2048.
        const std::uint32_t records = asked != 0 ? std::min(asked, t.records) : t.records;
        const std::uint32_t full = RoundToPage(std::uint64_t{t.recordSize} * records);
        const std::uint32_t exact = mappedBytes_[t.value - 1];
        const std::uint32_t length = exact != 0 ? std::min(exact, full) : full;
        table[t.value] = world.memory.Map(at, length);
        if (table[t.value] == nullptr) return false;
        // The division leaves out a last record that is only partly mapped, and the minimum keeps
        // the slack behind the table from counting as records.
        mapped[t.value] = std::min(t.records, length / t.recordSize);
        world.values[t.value - 1] = at;
        // Advances by the rounded length even when fewer bytes were mapped, which keeps the next
        // table on a page boundary and the rest of the cut page unmapped.
        at += full + kDemoPage;
    }
    world.values[8] = dictionaryCount_;  // data09 is a count, not an address

    // Each loop below has two bounds: the records described, and those that fit the mapping.
    // Without the second, a table cut short would be written past its end.
    for (std::uint32_t i = 0; i < young_.size() && i < mapped[1]; ++i) {
        EncodeYoungHorse(young_[i], table[1] + i * kYoungHorseRecordSize);
    }
    for (std::uint32_t i = 0; i < racehorses_.size() && i < mapped[2]; ++i) {
        EncodeRacehorse(racehorses_[i], table[2] + i * kRacehorseRecordSize);
    }
    for (std::uint32_t i = 0; i < stallions_.size() && i < mapped[3]; ++i) {
        EncodeStallion(stallions_[i], table[3] + i * kStallionRecordSize);
    }
    for (std::uint32_t i = 0; i < broodmares_.size() && i < mapped[4]; ++i) {
        EncodeBroodmare(broodmares_[i], table[4] + i * kBroodmareRecordSize);
    }
    for (std::uint32_t i = 0; i < abilities_.size() && i < mapped[5]; ++i) {
        EncodeAbility(abilities_[i], table[5] + i * kAbilityRecordSize);
    }
    for (std::uint32_t i = 0; i < pedigrees_.size() && i < mapped[6]; ++i) {
        EncodePedigree(pedigrees_[i], table[6] + i * kPedigreeRecordSize);
    }
    for (std::uint32_t i = 0; i < sireLines_.size() && i < mapped[7]; ++i) {
        EncodeSireLine(sireLines_[i], table[7] + i * kSireLineRecordSize);
    }
    for (std::uint32_t i = 0; i < pieces_.size() && i < mapped[8]; ++i) {
        EncodeNamePiece(pieces_[i].kana, pieces_[i].alphabet, table[8] + i * kNamePieceRecordSize);
    }
    for (std::uint32_t i = 0; i < freePieces_.size() && i < mapped[10]; ++i) {
        EncodeFreePiece(freePieces_[i], table[10] + i * kFreePieceRecordSize);
    }
    for (std::uint32_t i = 0; i < historical_.size() && i < mapped[11]; ++i) {
        table[11][i * 2] = static_cast<std::uint8_t>(historical_[i]);
        table[11][i * 2 + 1] = static_cast<std::uint8_t>(historical_[i] >> 8);
    }
    // The growth lists are created at full length, so records nobody filled are written too,
    // carrying the marker slot instead of a zero that would name slot 0.
    for (std::uint32_t i = 0; i < raceGrowth_.size() && i < mapped[12]; ++i) {
        EncodeRacehorseGrowth(raceGrowth_[i].tableIndex, raceGrowth_[i].growth,
                              table[12] + i * kRacehorseGrowthRecordSize);
    }
    for (std::uint32_t i = 0; i < youngGrowth_.size() && i < mapped[13]; ++i) {
        EncodeYoungHorseGrowth(youngGrowth_[i].tableIndex, youngGrowth_[i].growth,
                               table[13] + i * kYoungHorseGrowthRecordSize);
    }
    for (std::uint32_t i = 0; i < families_.size() && i < mapped[14]; ++i) {
        EncodeFemaleFamily(families_[i].familyLineIndex, families_[i].branchLineIndex,
                           table[14] + i * kFemaleFamilyRecordSize);
    }
    for (std::uint32_t i = 0; i < femaleLines_.size() && i < mapped[15]; ++i) {
        EncodeFemaleLine(femaleLines_[i], table[15] + i * kFemaleLineRecordSize);
    }

    for (int n = 0; n < kGameValueCount; ++n) {
        // Applied after the tables are filled, so an override can point the game's value elsewhere
        // without moving any record.
        if (overridden_[n]) world.values[n] = overrides_[n];
        // The game keeps its values scattered over a page of globals.
        world.addresses[n] = base + 0x40 + globalsShift_ + static_cast<std::uint32_t>(n) * 0x44;
        // The address is absolute, so the base is taken off to get the offset in the page: with no
        // shift, data02 lies at 0x40 + 0x44 = 0x84.
        RecordWords::Store(globals + (world.addresses[n] - base), world.values[n]);
    }
    return true;
}

// Passes the addresses where the values are kept, not the values. Build must have succeeded first,
// since the addresses of a fresh world are all zero.
ResultCode OpenWorld(DemoWorld& world) {
    return OpenGameOn(world.memory, 1, world.addresses);
}

}  // namespace demo
