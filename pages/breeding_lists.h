// The pedigree views' lists apart from the windows: a listed horse's pedigree and its crosses,
// and the mating list of one horse against every horse of the other breeding page, with its
// columns, its sort by header clicks and the CSV sources the windows and the command line write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "horses/horse_row.h"
#include "horses/pedigree/ancestors.h"
#include "pages/csv_export.h"
#include "presentation/column_table.h"
#include "presentation/row_ordering.h"

// The five generations of `row`, a horse of the page whose refresh read `table`.
FiveGenerations PedigreeOfRow(const PedigreeTable& table, const HorseRow& row);

// The 62 ancestors, one line each in the order of their places: 位置, 世代, 馬名, 系統, 因子.
class PedigreeListSource : public CsvListSource {
public:
    PedigreeListSource(const PedigreeTable& table, const FiveGenerations& generations)
        : table_(table), generations_(generations) {}
    int ColumnCount() override;
    int RowCount() override { return kAncestorCount; }
    void HeaderText(int column, std::string& text) override;
    void CellText(int row, int column, std::string& text) override;

private:
    const PedigreeTable& table_;
    const FiveGenerations& generations_;
};

// The 62 ancestors laid out as a pedigree table: 32 rows, the sire's side above and the dam's
// below, and for each generation a column of names with its line and factors beside it (15
// columns). An ancestor stands on the first row of the rows it covers; the others are empty.
constexpr int kPedigreeGridRows = 32;
class PedigreeGridSource : public CsvListSource {
public:
    PedigreeGridSource(const PedigreeTable& table, const FiveGenerations& generations)
        : table_(table), generations_(generations) {}
    int ColumnCount() override { return 3 * kPedigreeGenerations; }
    int RowCount() override { return kPedigreeGridRows; }
    void HeaderText(int column, std::string& text) override;
    void CellText(int row, int column, std::string& text) override;

private:
    const PedigreeTable& table_;
    const FiveGenerations& generations_;
};

// The crosses in their order: 馬名, クロス, 血量.
class CrossListSource : public CsvListSource {
public:
    CrossListSource(const PedigreeTable& table, const std::vector<Cross>& crosses)
        : table_(table), crosses_(crosses) {}
    int ColumnCount() override;
    int RowCount() override { return static_cast<int>(crosses_.size()); }
    void HeaderText(int column, std::string& text) override;
    void CellText(int row, int column, std::string& text) override;

private:
    const PedigreeTable& table_;
    const std::vector<Cross>& crosses_;
};

// One partner of a mating list and what the foal of that mating has.
struct MatingRow {
    HorseRow partner;                  // as the partner's page shows it
    std::uint32_t sire = kNoPedigree;  // the foal's parents' pedigree indices
    std::uint32_t dam = kNoPedigree;
    std::string crosses;               // "NAME NOTATION SHARE; ..."
    std::uint32_t strongestShare = 0;  // in 1/32; 0 for none
    int crossCount = 0;
    int factorCount = 0;  // ancestors of generations 1 to 3 that carry a factor
};

constexpr int kMatingColumnCount = 8;

// A broodmare's list holds every stallion of the stallion page, a stallion's every broodmare of
// the broodmare page.
struct MatingList {
    HorseCategory partnerCategory = StallionCategory;
    ColumnTable partnerColumns;  // the partner page's columns, for its cells and their orders
    std::vector<MatingRow> rows;
    std::int32_t lastClicked = kNoColumn;
    std::int32_t nextDirection = 0;
};

// The category whose page lists the partners of a horse of `category` (stallions for a broodmare,
// broodmares for a stallion); 0 for the other categories, which have no mating list.
HorseCategory MatingPartnerCategory(HorseCategory category);

// Builds the list of the horse whose pedigree index is `horse`, of category `horseCategory`,
// against `partners`, the partner page's rows in its order, out of `table`, the pedigree table
// read with them.
void BuildMatingList(std::uint32_t horse, HorseCategory horseCategory, const HorseRow* partners,
                     std::int32_t partnerCount, const PedigreeTable& table, MatingList& list);

// The headers and cell texts of the list, code page 932.
std::string MatingHeader(const MatingList& list, int column);
void MatingCellText(const MatingList& list, const MatingRow& row, int column, std::string& text);

// A click on the header of `column`: the rows sorted by it in its own order, the same header
// again reverses; rows equal in it keep their order, so clicks build up a sort.
void SortMatingList(MatingList& list, int column);

// The column whose header is `header` (code page 932), or -1.
int MatingColumnOfHeader(const MatingList& list, const std::string& header);

// What the pedigree window and the mating lists keep between runs: the pedigree window's
// restored rectangle (a right edge of 0: none, the window opens in the middle of its owner) and
// whether it was maximised, and each mating list's column widths (0: the list's default).
struct BreedingWindowSettings {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    bool maximized = false;
    std::int32_t stallionListWidths[kMatingColumnCount] = {};   // a broodmare's list
    std::int32_t broodmareListWidths[kMatingColumnCount] = {};  // a stallion's list
};

// The default width of mating list column `column`, in pixels.
std::int32_t DefaultMatingColumnWidth(int column);

class MatingListSource : public CsvListSource {
public:
    explicit MatingListSource(const MatingList& list) : list_(list) {}
    int ColumnCount() override { return kMatingColumnCount; }
    int RowCount() override { return static_cast<int>(list_.rows.size()); }
    void HeaderText(int column, std::string& text) override { text = MatingHeader(list_, column); }
    void CellText(int row, int column, std::string& text) override;

private:
    const MatingList& list_;
};
