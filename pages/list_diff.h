// What changed on a page between two states of the game (two snapshots a season apart): the
// horses whose shown cells differ, the horses that came and the horses that went, written as the
// page's CSV with one more column that says what changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "horses/horse_row.h"
#include "pages/csv_export.h"
#include "presentation/column_table.h"

// The header of the added column and its marks, code page 932.
inline constexpr const char* kChangeHeader = "変化";
inline constexpr const char* kAddedMark = "新規";
inline constexpr const char* kGoneMark = "消滅";

// How one listed horse differs between the old and the new state.
enum class RowChangeKind : std::uint8_t {
    Changed,  // in both states, with at least one shown cell different
    Added,    // only in the new state
    Gone,     // only in the old state
};

struct RowChange {
    RowChangeKind kind;
    const HorseRow* row;  // the new state's row; the old state's row for a horse that went
    std::string text;     // the cell of the added column, code page 932
};

// Matches the horses of two refreshes of the same page by horse number and name (a slot that now
// holds another horse is a new horse) and compares every shown column's text. Returns the changed
// horses in the new rows' order, then the added ones in the new rows' order, then the gone ones
// in the old rows' order. A changed horse's text lists each changed column as
// "header: old→new", separated by " / ". The rows are not copied: the result points into them.
std::vector<RowChange> CompareRows(const HorseRow* oldRows, std::int32_t oldCount,
                                   const HorseRow* newRows, std::int32_t newCount,
                                   HorseCategory category, const ColumnTable& table);

// The changes as the CSV writer reads them: the page's shown columns in list-column order, then
// the column kChangeHeader.
class ChangeListSource : public CsvListSource {
public:
    ChangeListSource(const std::vector<RowChange>& changes, HorseCategory category,
                     const ColumnTable& table);

    int ColumnCount() override { return pageColumns_ + 1; }
    int RowCount() override { return static_cast<int>(changes_.size()); }
    void HeaderText(int column, std::string& text) override;
    void CellText(int row, int column, std::string& text) override;

private:
    const std::vector<RowChange>& changes_;
    HorseCategory category_;
    const ColumnTable& table_;
    int pageColumns_;
};
