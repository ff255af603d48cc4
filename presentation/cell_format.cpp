// Turning the fields of a horse row into the texts of the list cells: the cell a list asks for,
// the columns' own text rules and the helpers they share.
#include "presentation/cell_format.h"

#include <cstring>
#include <optional>

#include "base/text.h"
#include "horses/game_layout.h"
#include "presentation/cell_texts.h"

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
constexpr GameCharacter OneByte(int value) {
    return {1, {static_cast<char>(value), 0}};
}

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

// The table and the layout agree on which bytes stand for a character.
constexpr bool CharactersFollowTheLayout() {
    for (int b = 0; b < 256; ++b) {
        const bool hasCharacter = kGameCharacters.of[b].length != 0;
        if (hasCharacter != game_name_code::IsCharacter(static_cast<std::uint8_t>(b))) return false;
    }
    return true;
}
static_assert(CharactersFollowTheLayout());

// Decodes at most `maxLength` bytes of `text` (up to its terminator) into `buffer`, keeping whole
// characters only and always terminating. Writes nothing when capacity is 0 or less. Returns the
// length of the decoded text.
std::size_t DecodeBounded(const char* text, std::size_t maxLength, char* buffer,
                          std::int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return 0;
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
    return static_cast<std::size_t>(used);
}

// ---- Words of the helpers ----------------------------------------------------------------------

constexpr WordList kFactorWords{{"SP", "ST", "パ", "瞬", "根", "柔", "早", "晩", "気"}, ""};

// Copies a word with its terminator into a caller's buffer, behind the shared checks.
int CopyWord(const char* word, char* buffer, std::int32_t capacity) {
    if (buffer == nullptr) return -1;
    if (capacity < 5) return -2;
    std::memset(buffer, 0, static_cast<std::size_t>(capacity));
    CopyWholeCharacters(buffer, capacity, word);
    return 0;
}

// ---- Column texts -------------------------------------------------------------------------------

// Names that the cell rules decode into small temporaries first.
constexpr std::int32_t kNameTemporarySize = 48;

// The game counts a stud fee in units of 50 and a valuation in units of 100.
constexpr int kStudFeeUnit = 50;
constexpr int kValuationUnit = 100;

template <std::size_t N>
std::size_t DecodeField(const char (&field)[N], char* out, std::int32_t capacity) {
    return DecodeBounded(field, N, out, capacity);
}

// The name on the young-horse page: a historical horse gets a star in front; a foal shown by its
// dam's name gets its age behind. The cuts leave room for the star or the suffix; they take whole
// characters only, so no character is ever split.
void YoungHorseName(const HorseRow& row, std::int32_t capacity, CellText& cell) {
    char name[kNameTemporarySize];
    const std::size_t length = DecodeField(row.name, name, kNameTemporarySize);
    if (row.isHistorical != 0) {
        cell.Append("☆");
        cell.Append(name, FitWholeCharacters({name, length}, capacity - 3));
        return;
    }
    std::size_t keep = length;
    if (static_cast<long long>(length) > static_cast<long long>(capacity) - 7) {
        keep = FitWholeCharacters({name, length}, capacity - 7);
    }
    cell.Append(name, keep);
    cell.Append(row.ageCode == 2 ? "の１歳" : "の０歳");
}

}  // namespace

void CellText::GameName(const char* field, std::size_t fieldSize, std::int32_t room) {
    // Decoded in place: the rest of the text is a limit as well.
    const auto left = static_cast<std::int32_t>(kCellTextSize - length);
    if (room > left) room = left;
    length += DecodeBounded(field, fieldSize, text + length, room);
}

void HorseNameText(const HorseRow& row, const CellRequest& request, CellText& cell) {
    if (request.category == YoungHorseCategory) {
        YoungHorseName(row, request.capacity, cell);
    } else {
        cell.GameName(row.name, sizeof row.name);
    }
}

void AgeText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.Number(static_cast<int>(row.ageCode) - 1);
}

void ConditionTrendText(const HorseRow& row, const CellRequest&, CellText& cell) {
    if (row.trendHidden != 0) return;
    cell.Append(kConditionTrendWords.Of(row.conditionTrend));
}

// No longevity means no race sense either.
void RaceSenseText(const HorseRow& row, const CellRequest&, CellText& cell) {
    if (row.longevity == kNotApplicable) return cell.Append(kNoValue);
    cell.Number(row.raceSense);
}

void GrowthLimitText(const HorseRow& row, const CellRequest&, CellText& cell) {
    if (row.growthLimit == kNotApplicable) return cell.Append(kNoValue);
    cell.Number(row.growthLimit + 100);
}

void DistanceRangeText(const HorseRow& row, const CellRequest&, CellText& cell) {
    const DistanceBounds range = DistanceRange(row.stamina, row.flexibility);
    cell.Number(range.lower);
    cell.Append("-");
    cell.Number(range.upper);
}

void FactorsText(const HorseRow& row, const CellRequest&, CellText& cell) {
    char factors[kCellTextSize];
    FormatFactors(row.factors, factors, kCellTextSize);
    cell.Append(factors);
}

// The mated stallion, and the historical horse of the mating in full-width brackets.
void MatingText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.GameName(row.matedStallionName, sizeof row.matedStallionName, kNameTemporarySize);
    if (row.matingHistoricalName[0] == '\0') return;
    cell.Append("（");
    cell.GameName(row.matingHistoricalName, sizeof row.matingHistoricalName, kNameTemporarySize);
    cell.Append("）");
}

// The line's name is cut first so that "系" always fits behind it.
void SireLineText(const HorseRow& row, const CellRequest& request, CellText& cell) {
    cell.GameName(row.sireLineName, sizeof row.sireLineName, request.capacity - 2);
    cell.Append("系");
}

// Already code page 932; an empty line gets no lone "系".
void FemaleLineText(const HorseRow& row, const CellRequest&, CellText& cell) {
    if (row.femaleLineName[0] == '\0') return;
    cell.Append(row.femaleLineName, BoundedLength(row.femaleLineName, sizeof row.femaleLineName));
    cell.Append("系");
}

void PriceText(const HorseRow& row, const CellRequest& request, CellText& cell) {
    const int unit = request.category == StallionCategory ? kStudFeeUnit : kValuationUnit;
    cell.Number(static_cast<long long>(row.priceUnits) * unit);
}

void HistoricalText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.Append(row.isHistorical != 0 ? "○" : "");
}

void NoText(const HorseRow&, const CellRequest&, CellText&) {}

// The row is read where it lies, not copied: an export formats every cell of thousands of rows.
void FormatCell(const ColumnTable& table, const HorseRow& row, HorseCategory category,
                std::int32_t listColumn, char* buffer, std::int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    std::memset(buffer, 0, static_cast<std::size_t>(capacity));
    const std::optional<CatalogueColumn> column = CatalogueColumnOf(table, listColumn);
    if (!column) return;
    // The name belongs to every page, whatever the table says.
    if (*column != CatalogueColumn::HorseName &&
        !ShowsOn(table.Entry(*column).categories, category)) {
        return;
    }
    CellText cell;
    DescriptionOf(*column).text(row, {category, capacity}, cell);
    CopyWholeCharacters(buffer, capacity, cell.text);
}

void DecodeGameName(const char* text, char* buffer, std::int32_t capacity) {
    DecodeBounded(text, static_cast<std::size_t>(-1), buffer, capacity);
}

int FormatGrade(std::uint8_t value, char* buffer) {
    if (buffer == nullptr) return -1;
    buffer[0] = GradeLetter(value);
    buffer[1] = '\0';
    return 0;
}

int FormatFactors(std::uint8_t factors, char* buffer, std::int32_t capacity) {
    if (buffer == nullptr) return -1;
    if (capacity < 5) return -2;
    std::memset(buffer, 0, static_cast<std::size_t>(capacity));
    // Each abbreviation has at most 2 bytes, so both fit in the 5 bytes checked above.
    std::strcat(buffer, kFactorWords.Of(factors & 0x0Fu));
    std::strcat(buffer, kFactorWords.Of(factors >> 4u));
    return 0;
}

int FormatCoatColor(std::uint8_t coatColor, char* buffer, std::int32_t capacity) {
    return CopyWord(kCoatColorWords.Of(coatColor), buffer, capacity);
}

int FormatGrowthType(std::uint8_t growthType, char* buffer, std::int32_t capacity) {
    return CopyWord(kGrowthTypeWords.Of(growthType), buffer, capacity);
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
