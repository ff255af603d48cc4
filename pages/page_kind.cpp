// The four page kinds in tab order, the caption with the row count and the program's name, and
// the export's suggested file name.
#include "pages/page_kind.h"

#include <cstdio>

#include "pages/csv_export.h"
#include "resources/resource.h"

namespace {

const PageKind kPageKinds[kPageKindCount] = {
    {0, 1, YoungHorseCategory, game_value::kYoungHorses, IDD_TAB_PAGE01, "幼駒", "幼駒 %d頭 - %s",
     &ReadYoungHorses},
    {1, 2, RacehorseCategory, game_value::kRacehorses, IDD_TAB_PAGE02, "競走馬", "競走馬 %d頭 - %s",
     &ReadRacehorses},
    {2, 3, StallionCategory, game_value::kStallions, IDD_TAB_PAGE03, "種牡馬", "種牡馬 %d頭 - %s",
     &ReadStallions},
    {3, 4, BroodmareCategory, game_value::kBroodmares, IDD_TAB_PAGE04, "繁殖牝馬",
     "繁殖牝馬 %d頭 - %s", &ReadBroodmares},
};

}  // namespace

const PageKind* PageKindOfTab(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= kPageKindCount) return nullptr;
    return &kPageKinds[tabIndex];
}

void FormatPageCaption(const PageKind& kind, std::int32_t rowCount, char* buffer,
                       std::size_t size) {
    if (buffer == nullptr || size == 0) return;
    // The formats are our own constants with exactly one %d and one %s. snprintf may cut inside
    // a two-byte character only past the category word, which is never near 256 bytes.
    std::snprintf(buffer, size, kind.captionFormat, static_cast<int>(rowCount), kProgramName);
}

std::string ExportFileName(const PageKind& kind) {
    return std::string(kind.tabText) + "." + kCsvExtension;
}
