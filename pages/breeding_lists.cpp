// The pedigree, cross and mating lists: their rows from the pedigree computation, their cells
// from the pedigree texts and the partner page's own cell rules, and the mating list's sort.
#include "pages/breeding_lists.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "pages/list_export.h"
#include "presentation/pedigree_text.h"

namespace {

// The partner's own columns in a mating list, as its page shows them.
constexpr CatalogueColumn kStallionColumns[] = {CatalogueColumn::HorseName,
                                                CatalogueColumn::SireLine, CatalogueColumn::Factors,
                                                CatalogueColumn::Price};
constexpr CatalogueColumn kBroodmareColumns[] = {CatalogueColumn::HorseName, CatalogueColumn::Sire,
                                                 CatalogueColumn::FemaleLine,
                                                 CatalogueColumn::Factors};
// Taken from the stallion columns but used for both kinds of list, so kBroodmareColumns must keep
// the same length: PartnerColumn reads either array with the same index.
constexpr int kPartnerColumnCount = static_cast<int>(std::size(kStallionColumns));
// The foal's columns after them.
constexpr const char* kFoalHeaders[] = {"インブリード", "最大血量", "クロス数", "因子数"};
// 4 partner columns and 4 foal columns make the 8 of kMatingColumnCount. A new foal column also
// needs its own case in CompareFoal, its text in MatingCellText and its width in
// DefaultMatingColumnWidth.
static_assert(kPartnerColumnCount + std::size(kFoalHeaders) == kMatingColumnCount);

// `column` must be from 0 to kPartnerColumnCount - 1. Nothing is checked here; the callers test
// the range first.
CatalogueColumn PartnerColumn(const MatingList& list, int column) {
    return list.partnerCategory == StallionCategory ? kStallionColumns[column]
                                                    : kBroodmareColumns[column];
}

// The foal's columns, each in its own order: negative when a goes first.
int CompareFoal(int column, const MatingRow& a, const MatingRow& b) {
    switch (column) {
        case 0:  // crosses by their text; a foal without any after those with one
            if (a.crosses.empty() != b.crosses.empty()) return a.crosses.empty() ? 1 : -1;
            return a.crosses.compare(b.crosses);
        case 1:
            // The larger share goes first: with 8 in a and 12 in b the result is 4, so b leads.
            // The shares are unsigned, and the casts before the subtraction let the result be
            // negative.
            return static_cast<int>(b.strongestShare) - static_cast<int>(a.strongestShare);
        case 2:
            return b.crossCount - a.crossCount;
        default:
            return b.factorCount - a.factorCount;
    }
}

}  // namespace

FiveGenerations PedigreeOfRow(const PedigreeTable& table, const HorseRow& row) {
    return WalkAncestors(table, table.LineageOf(row.tableIndex));
}

int PedigreeListSource::ColumnCount() {
    return static_cast<int>(std::size(kPedigreeHeaders));
}

void PedigreeListSource::HeaderText(int column, std::string& text) {
    text = column >= 0 && column < ColumnCount() ? kPedigreeHeaders[column] : "";
}

void PedigreeListSource::CellText(int row, int column, std::string& text) {
    text.clear();
    // A row outside the ancestors leaves the text empty, which also keeps the index into `places`
    // in range.
    if (row < 0 || row >= kAncestorCount) return;
    const int place = row + kFirstAncestorPlace;
    const AncestorPlace& ancestor = generations_.places[static_cast<std::size_t>(place)];
    switch (column) {
        case 0:
            text = PlaceText(place);
            break;
        case 1:
            text = std::to_string(GenerationOfPlace(place));
            break;
        case 2:
            text = TextsOfAncestor(table_, ancestor).name;
            break;
        case 3:
            text = TextsOfAncestor(table_, ancestor).line;
            break;
        case 4:
            text = TextsOfAncestor(table_, ancestor).factors;
            break;
        default:
            break;
    }
}

void PedigreeGridSource::HeaderText(int column, std::string& text) {
    // Every generation has three columns: column 3 gives 3 / 3 + 1 = 2 and so "2代", and column 4
    // is part 1, the line of that same generation.
    const int part = column % 3;
    if (part == 0) {
        text = std::to_string(column / 3 + 1) + "代";
    } else {
        text = kPedigreeHeaders[part + 2];  // 系統, 因子
    }
}

void PedigreeGridSource::CellText(int row, int column, std::string& text) {
    text.clear();
    if (row < 0 || row >= kPedigreeGridRows || column < 0 || column >= ColumnCount()) return;
    const int generation = column / 3 + 1;
    // Halved with each generation: 16 rows for a parent, 8 for a grandparent, 1 in the fifth
    // generation.
    const int rows = kPedigreeGridRows >> generation;  // the rows one ancestor covers
    if (row % rows != 0) return;
    // Places number the ancestors generation by generation, generation g starting at 2 to the
    // power g. Row 24 in column 3 is generation 2 with 8 rows for each ancestor, so the place is 4
    // + 24 / 8 = 7, the last of the four grandparents.
    const int place = (1 << generation) + row / rows;
    const AncestorTexts texts =
        TextsOfAncestor(table_, generations_.places[static_cast<std::size_t>(place)]);
    text = column % 3 == 0 ? texts.name : column % 3 == 1 ? texts.line : texts.factors;
}

int CrossListSource::ColumnCount() {
    return static_cast<int>(std::size(kCrossHeaders));
}

void CrossListSource::HeaderText(int column, std::string& text) {
    text = column >= 0 && column < ColumnCount() ? kCrossHeaders[column] : "";
}

void CrossListSource::CellText(int row, int column, std::string& text) {
    text.clear();
    if (row < 0 || row >= RowCount()) return;
    const Cross& cross = crosses_[static_cast<std::size_t>(row)];
    // A column other than these three matches no test and keeps the cleared text.
    if (column == 0) text = AncestorName(table_, cross.record);
    if (column == 1) text = CrossNotation(cross);
    if (column == 2) text = ShareText(cross.share);
}

HorseCategory MatingPartnerCategory(HorseCategory category) {
    if (category == BroodmareCategory) return StallionCategory;
    if (category == StallionCategory) return BroodmareCategory;
    return HorseCategory{};
}

void BuildMatingList(std::uint32_t horse, HorseCategory horseCategory, const HorseRow* partners,
                     std::int32_t partnerCount, const PedigreeTable& table, MatingList& list) {
    list.partnerCategory = MatingPartnerCategory(horseCategory);
    // Needs partnerCategory set just before; the cells, headers and orders of the partner columns
    // are all looked up in what this builds.
    BuildPageColumns(list.partnerColumns, list.partnerCategory);
    list.rows.clear();
    // A rebuilt list forgets earlier clicks, so the first click on a header sorts in that column's
    // own direction.
    list.lastClicked = kNoColumn;
    list.nextDirection = 0;
    const bool horseIsDam = horseCategory == BroodmareCategory;
    // The horse is walked once; each partner once; a name once for all the crosses it is in.
    const FiveGenerations own = WalkAncestors(table, HorseLineage{horse});
    std::unordered_map<std::uint32_t, std::string> names;
    const auto nameOf = [&](const Cross& cross) -> const std::string& {
        auto it = names.find(cross.index);
        if (it == names.end())
            it = names.emplace(cross.index, AncestorName(table, cross.record)).first;
        // The reference stays good while more names are added, since an unordered_map does not
        // move its elements when it grows.
        return it->second;
    };
    // A negative count would turn into a huge size in the cast, so it reserves nothing; the loop
    // below then adds no rows either.
    list.rows.reserve(
        partners != nullptr && partnerCount > 0 ? static_cast<std::size_t>(partnerCount) : 0);
    for (std::int32_t i = 0; partners != nullptr && i < partnerCount; ++i) {
        MatingRow row;
        row.partner = partners[i];
        // The row's position in this list replaces the one from its page, because the partner
        // columns' order falls back on listIndex for equal rows.
        row.partner.listIndex = static_cast<std::uint16_t>(i);
        const std::uint32_t partner = table.LineageOf(partners[i].tableIndex).self;
        row.sire = horseIsDam ? partner : horse;
        row.dam = horseIsDam ? horse : partner;
        const FiveGenerations theirs = WalkAncestors(table, HorseLineage{partner});
        // The sire's generations are passed first, so the order of the arguments depends on which
        // side the horse is.
        const FiveGenerations foal =
            horseIsDam ? FoalOfParents(theirs, own) : FoalOfParents(own, theirs);
        const std::vector<Cross> crosses = FindCrosses(foal);
        row.crosses = CrossesText(crosses, nameOf);
        // Takes the first cross as the strongest, so it relies on FindCrosses putting the largest
        // share in front.
        row.strongestShare = crosses.empty() ? 0 : crosses.front().share;
        row.crossCount = static_cast<int>(crosses.size());
        // Counted on the foal's generations, so generation 1 is the sire and the dam themselves.
        row.factorCount = CountFactorCarriers(foal, 3);
        list.rows.push_back(std::move(row));
    }
}

std::string MatingHeader(const MatingList& list, int column) {
    // The first column is headed by the kind of partner, not by its page's header for the name.
    // MatingColumnOfHeader therefore finds it only under the word that fits this list.
    if (column == 0) return list.partnerCategory == StallionCategory ? "種牡馬" : "繁殖牝馬";
    if (column > 0 && column < kPartnerColumnCount) {
        return list.partnerColumns.Entry(PartnerColumn(list, column)).header;
    }
    if (column >= kPartnerColumnCount && column < kMatingColumnCount) {
        return kFoalHeaders[column - kPartnerColumnCount];
    }
    return "";
}

void MatingCellText(const MatingList& list, const MatingRow& row, int column, std::string& text) {
    text.clear();
    if (column >= 0 && column < kPartnerColumnCount) {
        // RowCellText counts columns as the partner's page does, so the catalogue column is first
        // turned into its position there.
        RowCellText(row.partner, list.partnerCategory, list.partnerColumns,
                    ListColumnOf(list.partnerColumns, PartnerColumn(list, column)), text);
    } else if (column == kPartnerColumnCount) {
        text = row.crosses;
    } else if (column == kPartnerColumnCount + 1) {
        text = row.strongestShare == 0 ? std::string(kNoCross) : ShareText(row.strongestShare);
    } else if (column == kPartnerColumnCount + 2) {
        text = std::to_string(row.crossCount);
    } else if (column == kPartnerColumnCount + 3) {
        text = std::to_string(row.factorCount);
    }
}

void SortMatingList(MatingList& list, int column) {
    if (column < 0 || column >= kMatingColumnCount) return;
    // Another header starts again in direction 0; only a repeated click finds the direction
    // flipped at the end of the last one.
    if (column != list.lastClicked) {
        list.lastClicked = column;
        list.nextDirection = 0;
    }
    const std::int32_t direction = list.nextDirection;
    const SortState state{{}, {}, list.partnerCategory, &list.partnerColumns};
    // Must be a strict order for std::stable_sort: equal rows give 0 and so false both ways, which
    // leaves them in the order they had.
    const auto order = [&](const MatingRow& a, const MatingRow& b) {
        int d = 0;
        if (column < kPartnerColumnCount) {
            // The partner page's own order; rows equal in it come back in their listIndex order.
            const std::int32_t listColumn =
                ListColumnOf(list.partnerColumns, PartnerColumn(list, column));
            d = CompareColumn(state, listColumn, a.partner, b.partner, direction);
            return d < 0;
        }
        d = CompareFoal(column - kPartnerColumnCount, a, b);
        // CompareFoal knows no direction, so it is turned here, while CompareColumn is given the
        // direction itself. Reversed, the foals without a cross come first.
        if (direction != 0) d = -d;
        return d < 0;
    };
    std::stable_sort(list.rows.begin(), list.rows.end(), order);
    // Renumbered only after the sort, since the comparison reads listIndex while it runs. The next
    // sort by a partner column then keeps equal rows in the order shown now.
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        list.rows[i].partner.listIndex = static_cast<std::uint16_t>(i);
    }
    // Switches between 0 and kReverseDirection, so a third click on the same header sorts as the
    // first did.
    list.nextDirection ^= kReverseDirection;
}

int MatingColumnOfHeader(const MatingList& list, const std::string& header) {
    // Compares with the headers as this list shows them, so the answer depends on its
    // partnerCategory; the first match wins.
    for (int column = 0; column < kMatingColumnCount; ++column) {
        if (MatingHeader(list, column) == header) return column;
    }
    return -1;
}

std::int32_t DefaultMatingColumnWidth(int column) {
    // One set of widths serves both kinds of list, in the order of the columns: four for the
    // partner, then four for the foal.
    constexpr std::int32_t kWidths[kMatingColumnCount] = {180, 150, 40, 60, 400, 60, 50, 50};
    return column >= 0 && column < kMatingColumnCount ? kWidths[column] : 60;
}

void MatingListSource::CellText(int row, int column, std::string& text) {
    text.clear();
    if (row < 0 || row >= RowCount()) return;
    MatingCellText(list_, list_.rows[static_cast<std::size_t>(row)], column, text);
}
