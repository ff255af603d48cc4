// The pedigree views' texts, written with the lists' own rules for names, lines and factors.
#include "presentation/pedigree_text.h"

#include <array>
#include <cstdio>

#include "presentation/cell_format.h"
#include "presentation/cell_texts.h"

namespace {

// Each generation as often as the side has places there, nearest first, joined by "・".
std::string Generations(const std::array<std::uint8_t, kPedigreeGenerations + 1>& places) {
    std::string text;
    for (int generation = 1; generation <= kPedigreeGenerations; ++generation) {
        // Places in one generation repeat its digit, so two in generation 4 and one in 5 give
        // "4・4・5". Element 0 of the array is never read.
        for (int k = 0; k < places[static_cast<std::size_t>(generation)]; ++k) {
            if (!text.empty()) text += "・";
            // Yields a single character, so this holds only for generations up to 9.
            text += static_cast<char>('0' + generation);
        }
    }
    return text;
}

}  // namespace

std::string PlaceText(int place) {
    std::string text;
    const int generation = GenerationOfPlace(place);
    // Reads the low `generation` bits from the highest down, 1 for 母 and 0 for 父: three
    // generations with bits 010 give 父母父. Higher bits of `place` are ignored.
    for (int bit = generation - 1; bit >= 0; --bit) text += (place >> bit & 1) != 0 ? "母" : "父";
    return text;
}

std::string AncestorName(const PedigreeTable& table, const PedigreeRecord& record) {
    char name[kHorseNameSize];
    table.Name(record, name);
    CellText cell;
    cell.GameName(name, sizeof name);
    return std::string(cell.text, cell.length);
}

AncestorTexts TextsOfAncestor(const PedigreeTable& table, const AncestorPlace& place) {
    AncestorTexts texts;
    if (!place.known) {
        // Returns before the record is read, leaving line and factors empty.
        texts.name = kUnknownAncestor;
        return texts;
    }
    texts.name = AncestorName(table, place.record);
    char line[sizeof(HorseRow::sireLineName)];
    table.SireLineName(place.record.sireLineIndex, line, sizeof line);
    CellText lineCell;
    lineCell.GameName(line, sizeof line);
    lineCell.Append("系");
    texts.line.assign(lineCell.text, lineCell.length);
    char factors[8] = {};
    FormatFactors(static_cast<std::uint8_t>(place.record.factors), factors, sizeof factors);
    texts.factors = factors;
    return texts;
}

std::string CrossNotation(const Cross& cross) {
    // A side without places adds nothing, but the × stays, so the sides remain distinguishable.
    return Generations(cross.sireSide) + "×" + Generations(cross.damSide);
}

// For share 3, (3 × 625 + 1) / 2 is 938, written "9.38%". Widening to 64 bits before multiplying
// keeps a large share from overflowing.
std::string ShareText(std::uint32_t share) {
    // share / 32 as hundredths of a percent is share × 312.5; twice that rounds half up.
    const std::uint64_t hundredths = (std::uint64_t{share} * 625 + 1) / 2;
    char text[32];
    // The two-digit padding matters for shares such as 8: 2500 hundredths must read "25.00%", not
    // "25.0%".
    std::snprintf(text, sizeof text, "%llu.%02llu%%",
                  static_cast<unsigned long long>(hundredths / 100),
                  static_cast<unsigned long long>(hundredths % 100));
    return text;
}

std::string CrossesText(const PedigreeTable& table, const std::vector<Cross>& crosses) {
    return CrossesText(crosses,
                       [&table](const Cross& cross) { return AncestorName(table, cross.record); });
}

std::string StrongestShareText(const std::vector<Cross>& crosses) {
    // Takes the first element without comparing shares, so the caller must pass the crosses sorted
    // strongest first.
    return crosses.empty() ? std::string(kNoCross) : ShareText(crosses.front().share);
}
