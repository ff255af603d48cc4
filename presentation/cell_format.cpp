#include "presentation/cell_format.h"

#include <cstdio>
#include <cstring>

#include "presentation/text_cut.h"

namespace {

// ---- The game's one-byte name code ------------------------------------------------------------

// The code page 932 character of one byte of the game's name code: 0, 1 or 2 bytes.
struct GameCharacter {
    unsigned char length;
    char bytes[2];
};

constexpr char kGameKanji[] = "第一二三四五六七八九十壱弐参拾";  // bytes 0xB6 to 0xC4

constexpr GameCharacter TwoBytes(int lead, int trail) {
    return {2, {static_cast<char>(lead), static_cast<char>(trail)}};
}
constexpr GameCharacter OneByte(int value) { return {1, {static_cast<char>(value), 0}}; }

struct GameCharacterTable {
    GameCharacter of[256];
};

constexpr GameCharacterTable MakeGameCharacterTable() {
    GameCharacterTable table{};
    for (int b = 0x01; b <= 0x3F; ++b) table.of[b] = TwoBytes(0x83, b + 0x3F);  // ァ..ミ
    for (int b = 0x40; b <= 0x56; ++b) table.of[b] = TwoBytes(0x83, b + 0x40);  // ム..ヶ
    for (int b = 0x57; b <= 0x60; ++b) table.of[b] = TwoBytes(0x82, b - 8);     // ０..９
    for (int b = 0x61; b <= 0x6A; ++b) table.of[b] = OneByte(b - 0x31);         // 0..9
    for (int b = 0x6B; b <= 0x84; ++b) table.of[b] = OneByte(b - 0x2A);         // A..Z
    for (int b = 0x85; b <= 0x9E; ++b) table.of[b] = OneByte(b - 0x24);         // a..z
    table.of[0x9F] = OneByte(' ');
    table.of[0xA0] = OneByte('\'');
    table.of[0xA1] = OneByte('.');
    for (int b = 0xA2; b <= 0xAB; ++b) table.of[b] = TwoBytes(0x87, b - 0x4E);  // Ⅰ..Ⅹ
    for (int b = 0xB6; b <= 0xC4; ++b) {
        const int at = (b - 0xB6) * 2;
        table.of[b] = {2, {kGameKanji[at], kGameKanji[at + 1]}};
    }
    table.of[0xC5] = TwoBytes(0x81, 0x99);  // ☆
    table.of[0xFD] = OneByte('-');
    table.of[0xFE] = TwoBytes(0x81, 0x5B);  // ー
    return table;
}

constexpr GameCharacterTable kGameCharacters = MakeGameCharacterTable();

// Decodes at most `maxLength` bytes of `text` (up to its terminator) into `buffer`, keeping whole
// characters only and always terminating. Writes nothing when capacity is 0 or less.
void DecodeBounded(const char* text, std::size_t maxLength, char* buffer, std::int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    std::int32_t used = 0;
    if (text != nullptr) {
        for (std::size_t i = 0; i < maxLength && text[i] != '\0'; ++i) {
            const GameCharacter& c = kGameCharacters.of[static_cast<unsigned char>(text[i])];
            if (c.length == 0) continue;  // a byte without a character vanishes
            if (used + c.length >= capacity) break;
            for (int k = 0; k < c.length; ++k) buffer[used++] = c.bytes[k];
        }
    }
    buffer[used] = '\0';
}

// ---- Word tables --------------------------------------------------------------------------------

template <std::size_t N>
const char* WordOf(const char* const (&words)[N], unsigned value, const char* otherwise) {
    return value < N ? words[value] : otherwise;
}

const char* const kTemperament[] = {"激２", "激", "荒", "普"};  // 4 and above: "大"
const char* const kTrackAptitude[] = {"芝", "ダ", "万○"};      // 3 and above: "万"
const char* const kGrowthType[] = {"早熟", "早め", "遅め", "晩成", "超晩成", "早熟鍋", "早め鍋", "覚醒"};
const char* const kCoatColor[] = {"鹿", "黒鹿", "栗", "栃栗", "青鹿", "青",
                                  "芦黒", "芦灰", "芦白", "白", "尾栗"};
const char* const kRunningStyle[] = {"大逃", "逃げ", "先行", "差し", "追込", "自先", "自差", "自在"};
const char* const kGrowthPower[] = {"無", "普", "有", "持"};             // else "－"
const char* const kConception[] = {"空胎", "受胎", "不受胎", "未確認"};  // else "－"
const char* const kAmuletRank[] = {"", "赤", "銅", "銀", "金"};
const char* const kStride[] = {"", "ピ", "大"};
const char* const kTrouble[] = {"", "△", "×"};
const char* const kConditionTrend[] = {"↓", "→", "↑", "↑"};
const char* const kFactor[] = {"SP", "ST", "パ", "瞬", "根", "柔", "早", "晩", "気"};
const char* const kGradeLetters = "CBAS";

constexpr const char* kNoValue = "－";  // full-width hyphen-minus
constexpr const char* kMark = "×";

// Copies a word with its terminator into a caller's buffer, behind the shared checks.
int CopyWord(const char* word, char* buffer, std::int32_t capacity) {
    if (buffer == nullptr) return -1;
    if (capacity < 5) return -2;
    std::memset(buffer, 0, static_cast<std::size_t>(capacity));
    CopyWholeCharacters(buffer, capacity, word);
    return 0;
}

// ---- Cell texts ---------------------------------------------------------------------------------

// Large enough for every cell text: two decoded 16-byte names with brackets, a 52-byte line
// name with its suffix, a decoded 32-byte name.
constexpr std::size_t kTextSize = 128;
// Names that the cell rules decode into small temporaries first.
constexpr std::int32_t kNameTemporarySize = 48;

struct CellText {
    char text[kTextSize] = {};
    std::size_t length = 0;

    void Append(const char* piece, std::size_t pieceLength) {
        if (pieceLength > kTextSize - 1 - length) pieceLength = kTextSize - 1 - length;
        std::memcpy(text + length, piece, pieceLength);
        length += pieceLength;
        text[length] = '\0';
    }
    void Append(const char* piece) { Append(piece, std::strlen(piece)); }
    void Number(long long value) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", value);
        Append(digits);
    }
    void Address(std::uint32_t value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "0x%X", static_cast<unsigned>(value));
        Append(digits);
    }
    void Grade(std::uint8_t value) {
        char letter[2];
        FormatGrade(value, letter);
        Append(letter);
    }
    void NumberOrNoValue(std::uint8_t value) {
        if (value == kNotApplicable) {
            Append(kNoValue);
        } else {
            Number(value);
        }
    }
};

template <std::size_t N>
std::size_t DecodeField(const char (&field)[N], char* out, std::int32_t capacity) {
    DecodeBounded(field, N, out, capacity);
    return capacity > 0 ? std::strlen(out) : 0;
}

// Column 0 on the young-horse page: a historical horse gets a star in front; a foal shown by its
// dam's name gets its age behind. The cuts leave room for the star or the suffix; they take whole
// characters only, so no character is ever split.
void YoungHorseName(const HorseRow& row, std::int32_t capacity, CellText& cell) {
    char name[kNameTemporarySize];
    const std::size_t length = DecodeField(row.name, name, kNameTemporarySize);
    if (row.isHistorical != 0) {
        cell.Append("☆");
        cell.Append(name, FitWholeCharacters(name, length, capacity - 3));
        return;
    }
    std::size_t keep = length;
    if (static_cast<long long>(length) > static_cast<long long>(capacity) - 7) {
        keep = FitWholeCharacters(name, length, capacity - 7);
    }
    cell.Append(name, keep);
    cell.Append(row.ageCode == 2 ? "の１歳" : "の０歳");
}

// Column 39: the mated stallion, and the historical horse of the mating in full-width brackets.
void Mating(const HorseRow& row, CellText& cell) {
    char stallion[kNameTemporarySize];
    cell.Append(stallion, DecodeField(row.matedStallionName, stallion, kNameTemporarySize));
    if (row.matingHistoricalName[0] == '\0') return;
    char historical[kNameTemporarySize];
    cell.Append("（");
    cell.Append(historical, DecodeField(row.matingHistoricalName, historical, kNameTemporarySize));
    cell.Append("）");
}

// Composes the whole text of catalogue column `column`; `capacity` matters only to the columns
// whose cut keeps a mark or suffix visible.
void ComposeCell(int column, const HorseRow& row, std::uint16_t category, std::int32_t capacity,
                 CellText& cell) {
    char scratch[kTextSize];
    switch (column) {
        case 0:
            if (category == YoungHorseCategory) {
                YoungHorseName(row, capacity, cell);
            } else {
                cell.Append(scratch, DecodeField(row.name, scratch, kTextSize));
            }
            return;
        case 1: return cell.Number(static_cast<int>(row.ageCode) - 1);
        case 2: return cell.Append(row.sex == 0 ? "牡" : row.sex == 1 ? "牝" : "セ");
        case 3: return cell.Number(row.speed);
        case 4: return cell.Number(row.stamina);
        case 5: return cell.Grade(row.power);
        case 6: return cell.Grade(row.burst);
        case 7: return cell.Grade(row.guts);
        case 8: return cell.Grade(row.flexibility);
        case 9: return cell.Grade(row.mentality);
        case 10: return cell.Grade(row.wisdom);
        case 11: return cell.Grade(row.health);
        case 12: return cell.Number(row.subParamTotal);
        case 13: return cell.Append(WordOf(kTemperament, row.temperament, "大"));
        case 14: return cell.Append(WordOf(kTrackAptitude, row.trackAptitude, "万"));
        case 15:
            FormatGrowthType(row.growthType, scratch, kTextSize);
            return cell.Append(scratch);
        case 16: return cell.Append(WordOf(kGrowthPower, row.growthPower, kNoValue));
        case 17: return cell.NumberOrNoValue(row.growthDegree);
        case 18: return cell.NumberOrNoValue(row.longevity);
        case 19: return cell.NumberOrNoValue(row.condition);
        case 20:
            if (row.trendHidden != 0) return;
            return cell.Append(WordOf(kConditionTrend, row.conditionTrend, ""));
        case 21: return cell.NumberOrNoValue(row.fatigue);
        case 23:
            if (row.longevity == kNotApplicable) return cell.Append(kNoValue);
            return cell.Number(row.raceSense);
        case 24: return cell.Append(row.flagSmall == 1 ? kMark : "");
        case 25: return cell.Append(row.flagRight == 1 ? kMark : "");
        case 26: return cell.Append(row.flagLeft == 1 ? kMark : "");
        case 27: return cell.Append(WordOf(kTrouble, row.legTrouble, ""));
        case 28: return cell.Append(WordOf(kTrouble, row.throatTrouble, ""));
        case 29: return cell.Append(WordOf(kTrouble, row.backTrouble, ""));
        case 30: return cell.Append(WordOf(kStride, row.stride, ""));
        case 31: return cell.Number(row.produceRating);
        case 32:
            if (row.growthLimit == kNotApplicable) return cell.Append(kNoValue);
            return cell.Number(row.growthLimit + 100);
        case 33: {
            const DistanceBounds range = DistanceRange(row.stamina, row.flexibility);
            cell.Number(range.lower);
            cell.Append("-");
            return cell.Number(range.upper);
        }
        case 34:
            FormatFactors(row.factors, scratch, kTextSize);
            return cell.Append(scratch);
        case 35:
            FormatCoatColor(row.coatColor, scratch, kTextSize);
            return cell.Append(scratch);
        case 36: return cell.Append(WordOf(kRunningStyle, row.runningStyle, ""));
        case 37: return cell.Append(WordOf(kAmuletRank, row.amuletRank, ""));
        case 38: return cell.Append(WordOf(kConception, row.conceptionState, kNoValue));
        case 39: return Mating(row, cell);
        case 40: return cell.Append(scratch, DecodeField(row.sireName, scratch, kTextSize));
        case 41: return cell.Append(scratch, DecodeField(row.damName, scratch, kTextSize));
        case 42: {
            // The line's name is cut first so that "系" always fits behind it.
            std::int32_t room = capacity - 2;
            if (room > static_cast<std::int32_t>(kTextSize)) room = kTextSize;
            cell.Append(scratch, DecodeField(row.sireLineName, scratch, room));
            return cell.Append("系");
        }
        case 43:
            // Already code page 932; an empty line gets no lone "系".
            if (row.femaleLineName[0] == '\0') return;
            cell.Append(row.femaleLineName, BoundedLength(row.femaleLineName, sizeof row.femaleLineName));
            return cell.Append("系");
        case 44:
            return cell.Number(static_cast<long long>(row.priceUnits) *
                               (category == StallionCategory ? 50 : 100));
        case 45: return cell.Number(row.ownerCode);
        case 46: return cell.Number(row.farmCode);
        case 48: return cell.Append(row.isHistorical != 0 ? "○" : "");
        case 49: return cell.Number(row.tableIndex);
        case 50: return cell.Address(row.horseAddress);
        case 51: return cell.Number(row.abilityIndex);
        case 52: return cell.Address(row.abilityAddress);
        default: return;  // 22 and 47 have no text
    }
}

}  // namespace

void FormatCell(const ColumnTable& table, HorseRow row, std::uint16_t category,
                std::int32_t listColumn, char* buffer, std::int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    std::memset(buffer, 0, static_cast<std::size_t>(capacity));
    const int column = CatalogueColumnOf(table, listColumn);
    if (column < 0) return;
    if (column != kNameColumn && (table.entries[column].categories & category) == 0) return;
    CellText cell;
    ComposeCell(column, row, category, capacity, cell);
    CopyWholeCharacters(buffer, capacity, cell.text);
}

int DecodeGameName(const char* text, char* buffer, std::int32_t capacity) {
    DecodeBounded(text, static_cast<std::size_t>(-1), buffer, capacity);
    return 0;
}

int FormatGrade(std::uint8_t value, char* buffer) {
    if (buffer == nullptr) return -1;
    buffer[0] = value < 4 ? kGradeLetters[value] : '-';
    buffer[1] = '\0';
    return 0;
}

int FormatFactors(std::uint8_t factors, char* buffer, std::int32_t capacity) {
    if (buffer == nullptr) return -1;
    if (capacity < 5) return -2;
    std::memset(buffer, 0, static_cast<std::size_t>(capacity));
    // Each abbreviation has at most 2 bytes, so both fit in the 5 bytes checked above.
    std::strcat(buffer, WordOf(kFactor, factors & 0x0Fu, ""));
    std::strcat(buffer, WordOf(kFactor, factors >> 4u, ""));
    return 0;
}

int FormatCoatColor(std::uint8_t coatColor, char* buffer, std::int32_t capacity) {
    return CopyWord(WordOf(kCoatColor, coatColor, ""), buffer, capacity);
}

int FormatGrowthType(std::uint8_t growthType, char* buffer, std::int32_t capacity) {
    return CopyWord(WordOf(kGrowthType, growthType, ""), buffer, capacity);
}

DistanceBounds DistanceRange(std::uint8_t stamina, std::uint8_t flexibility) {
    const std::int32_t centre = 20 * stamina + 1000;
    const std::int32_t spread = (stamina + 100) * (flexibility + 1);
    DistanceBounds range;
    range.upper = (centre + spread) / 100 * 100;
    const std::int32_t lower = centre - spread;
    // Below 1000 (negative included) the bound is 1000; otherwise round up to a multiple of 100.
    range.lower = lower <= 1000 ? 1000 : (lower + 99) / 100 * 100;
    return range;
}
