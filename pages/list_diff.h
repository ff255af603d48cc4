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

// The header of the added column and its marks, code page 932: a horse that came into the
// category's table or left it, and one that stayed in the table but came into the boxes'
// selection or left it.
inline constexpr const char* kChangeHeader = "変化";
inline constexpr const char* kAddedMark = "新規";
inline constexpr const char* kGoneMark = "消滅";
inline constexpr const char* kEnteredMark = "条件内へ";
inline constexpr const char* kLeftMark = "条件外へ";

// How one listed horse differs between the old and the new state.
enum class RowChangeKind : std::uint8_t {
    Changed,  // in both states and selected in both, with at least one shown cell different
    Entered,  // in both states, selected by the boxes only in the new one
    Left,     // in both states, selected by the boxes only in the old one
    Added,    // only in the new state, and selected there
    Gone,     // only in the old state, and selected there
};

struct RowChange {
    RowChangeKind kind;
    const HorseRow* row;  // the new state's row; the old state's row for a horse that went
    std::string text;     // the cell of the added column, code page 932
};

// One state of a page as a diff compares it: every horse of the category's table in the page's
// order, and which of them the page's boxes select. The rows are not copied.
struct PageState {
    const HorseRow* rows = nullptr;
    std::int32_t rowCount = 0;
    std::vector<bool> selected;  // one flag per row; a row without a flag counts as selected
};

// Flags the rows of `all` that are among `chosen` (the same table read under the boxes), matched
// as CompareRows matches horses.
std::vector<bool> SelectedRows(const HorseRow* all, std::int32_t allCount, const HorseRow* chosen,
                               std::int32_t chosenCount);

// Matches the horses of two states of the same page over their whole tables by horse number and
// name (a slot that now holds another horse is a new horse), then lists those the boxes select in
// either state. A horse selected in both is listed when a shown cell differs beyond what every
// horse changes by itself:
//   - the address columns, which only say where the game keeps the records at the moment, are
//     never a change;
//   - the year that passes is no change either: the old row is taken a season on before the
//     cells are compared, with its age raised by the difference of ages that most matched horses
//     share (ties: the smallest difference). So every cell worked out from the age follows, and an
//     age that moved by anything else is shown as a change.
// A horse in both tables that is selected in one state only is listed as entered or left, with
// what else changed. Returns the changed horses in the new rows' order, then the entered, the
// added and the left ones in the new rows' order, then the gone ones in the old rows' order.
// A text lists each changed column as "header: old→new", separated by " / ", after the mark of an
// entered or a left horse. The result points into the rows and shows each horse's row as it is:
// the new age and addresses.
std::vector<RowChange> CompareRows(const PageState& before, const PageState& after,
                                   HorseCategory category, const ColumnTable& table);

// The same for two states whose every row is selected.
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
