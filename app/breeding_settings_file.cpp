// The pedigree window's placement and the mating lists' column widths in the settings file:
// section "Pedigree" (Left, Right, Top, Bottom, Max, as the main window's), section "Mating"
// (StallionsHW and BroodmaresHW, eight widths each, taken whole or not at all).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/settings_file.h"

namespace {

// Moves BreedingWindowSettings to and from a ProfileStore, the reader and the writer sharing the
// section names and list keys so that both address the same entries. Reading begins with the
// struct's own defaults, takes the placement number by number, and replaces a width array only
// when ReadWidths accepts its whole list. Writing treats a zero right edge, or a zero first width,
// as "never set" and leaves the stored entries alone.
constexpr const char kPedigreeSection[] = "Pedigree";
constexpr const char kMatingSection[] = "Mating";
constexpr const char kStallionListKey[] = "StallionsHW";
constexpr const char kBroodmareListKey[] = "BroodmaresHW";

// The numbers collect in a local array and reach `widths` only after the last column has passed,
// so a list that fails halfway changes nothing.
void ReadWidths(ProfileStore& store, const char* key, std::int32_t (&widths)[kMatingColumnCount]) {
    char text[128] = {};
    store.ReadString(kMatingSection, key, "", text, sizeof text);
    std::int32_t read[kMatingColumnCount] = {};
    const char* at = text;
    for (int column = 0; column < kMatingColumnCount; ++column) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        // An absent key reads as "", where strtol converts nothing and `end` stays at `at`. A
        // number too long for a long comes back as the type's limit and fails the range test, so
        // the cast below cannot lose digits.
        if (end == at || value < 0 || value > 4000) return;  // not a width: the defaults stay
        read[column] = static_cast<std::int32_t>(value);
        // A comma must follow every width but the last, and the text must end right after that
        // one: a ninth value or a trailing blank rejects the list.
        const char expected = column + 1 < kMatingColumnCount ? ',' : '\0';
        if (*end != expected) return;
        at = end + 1;
    }
    for (int column = 0; column < kMatingColumnCount; ++column) widths[column] = read[column];
}

void WriteWidths(ProfileStore& store, const char* key,
                 const std::int32_t (&widths)[kMatingColumnCount]) {
    std::string text;
    for (int column = 0; column < kMatingColumnCount; ++column) {
        if (column > 0) text += ',';
        text += std::to_string(widths[column]);
    }
    store.WriteString(kMatingSection, key, text.c_str());
}

// Sixteen bytes hold the longest 32-bit number, "-2147483648", with its terminator.
void WriteInt(ProfileStore& store, const char* key, std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    store.WriteString(kPedigreeSection, key, text);
}

}  // namespace

BreedingWindowSettings ReadBreedingSettings(ProfileStore& store) {
    BreedingWindowSettings settings;
    settings.left = store.ReadInt(kPedigreeSection, "Left", 0);
    settings.right = store.ReadInt(kPedigreeSection, "Right", 0);
    settings.top = store.ReadInt(kPedigreeSection, "Top", 0);
    settings.bottom = store.ReadInt(kPedigreeSection, "Bottom", 0);
    // Any number but 0 counts as maximised; the writer stores only "1" or "0".
    settings.maximized = store.ReadInt(kPedigreeSection, "Max", 0) != 0;
    ReadWidths(store, kStallionListKey, settings.stallionListWidths);
    ReadWidths(store, kBroodmareListKey, settings.broodmareListWidths);
    return settings;
}

void WriteBreedingSettings(ProfileStore& store, const BreedingWindowSettings& settings) {
    // A window never opened leaves the file as it was.
    if (settings.right != 0) {
        WriteInt(store, "Left", settings.left);
        WriteInt(store, "Right", settings.right);
        WriteInt(store, "Top", settings.top);
        WriteInt(store, "Bottom", settings.bottom);
        store.WriteString(kPedigreeSection, "Max", settings.maximized ? "1" : "0");
    }
    // The first width stands for its whole list, and the two lists are judged separately: one can
    // be written while the other's entry stays as it was.
    if (settings.stallionListWidths[0] != 0) {
        WriteWidths(store, kStallionListKey, settings.stallionListWidths);
    }
    if (settings.broodmareListWidths[0] != 0) {
        WriteWidths(store, kBroodmareListKey, settings.broodmareListWidths);
    }
}
