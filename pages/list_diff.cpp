// Matching two refreshes of a page horse by horse and describing what changed in the shown cells.
#include "pages/list_diff.h"

#include <map>
#include <utility>

#include "base/text.h"
#include "pages/list_export.h"

namespace {

constexpr const char* kValueArrow = "→";
constexpr const char* kChangeSeparator = " / ";

// A horse's identity across two states: its number in the game's table and its name's bytes.
using HorseKey = std::pair<std::uint16_t, std::string>;

HorseKey KeyOf(const HorseRow& row) {
    return {row.tableIndex, std::string(row.name, BoundedLength(row.name, sizeof row.name))};
}

// The shown cells of one row, in list-column order.
std::vector<std::string> CellsOf(const HorseRow& row, HorseCategory category,
                                 const ColumnTable& table) {
    RowListSource list(&row, 1, category, table);
    std::vector<std::string> cells(static_cast<std::size_t>(list.ColumnCount()));
    for (int column = 0; column < list.ColumnCount(); ++column) {
        list.CellText(0, column, cells[static_cast<std::size_t>(column)]);
    }
    return cells;
}

// "header: old→new" for every column whose text differs, or an empty text when none does.
std::string DescribeChanges(const HorseRow& oldRow, const HorseRow& newRow, HorseCategory category,
                            const ColumnTable& table) {
    const std::vector<std::string> before = CellsOf(oldRow, category, table);
    const std::vector<std::string> after = CellsOf(newRow, category, table);
    RowListSource headers(nullptr, 0, category, table);
    std::string text;
    std::string header;
    for (std::size_t column = 0; column < after.size(); ++column) {
        if (before[column] == after[column]) continue;
        headers.HeaderText(static_cast<int>(column), header);
        if (!text.empty()) text += kChangeSeparator;
        text += header + ": " + before[column] + kValueArrow + after[column];
    }
    return text;
}

}  // namespace

std::vector<RowChange> CompareRows(const HorseRow* oldRows, std::int32_t oldCount,
                                   const HorseRow* newRows, std::int32_t newCount,
                                   HorseCategory category, const ColumnTable& table) {
    if (oldRows == nullptr || oldCount < 0) oldCount = 0;
    if (newRows == nullptr || newCount < 0) newCount = 0;

    std::map<HorseKey, std::int32_t> oldByKey;
    for (std::int32_t i = 0; i < oldCount; ++i) oldByKey.emplace(KeyOf(oldRows[i]), i);

    std::vector<RowChange> changed;
    std::vector<RowChange> added;
    std::vector<bool> oldMatched(static_cast<std::size_t>(oldCount), false);
    for (std::int32_t i = 0; i < newCount; ++i) {
        const HorseRow& row = newRows[i];
        const auto match = oldByKey.find(KeyOf(row));
        if (match == oldByKey.end()) {
            added.push_back({RowChangeKind::Added, &row, kAddedMark});
            continue;
        }
        oldMatched[static_cast<std::size_t>(match->second)] = true;
        std::string text = DescribeChanges(oldRows[match->second], row, category, table);
        if (!text.empty()) changed.push_back({RowChangeKind::Changed, &row, std::move(text)});
    }

    std::vector<RowChange> changes = std::move(changed);
    for (RowChange& change : added) changes.push_back(std::move(change));
    for (std::int32_t i = 0; i < oldCount; ++i) {
        if (!oldMatched[static_cast<std::size_t>(i)]) {
            changes.push_back({RowChangeKind::Gone, &oldRows[i], kGoneMark});
        }
    }
    return changes;
}

ChangeListSource::ChangeListSource(const std::vector<RowChange>& changes, HorseCategory category,
                                   const ColumnTable& table)
    : changes_(changes),
      category_(category),
      table_(table),
      pageColumns_(RowListSource(nullptr, 0, category, table).ColumnCount()) {}

void ChangeListSource::HeaderText(int column, std::string& text) {
    if (column == pageColumns_) {
        text = kChangeHeader;
        return;
    }
    RowListSource(nullptr, 0, category_, table_).HeaderText(column, text);
}

void ChangeListSource::CellText(int row, int column, std::string& text) {
    text.clear();
    if (row < 0 || row >= RowCount()) return;
    const RowChange& change = changes_[static_cast<std::size_t>(row)];
    if (column == pageColumns_) {
        text = change.text;
        return;
    }
    RowListSource(change.row, 1, category_, table_).CellText(0, column, text);
}
