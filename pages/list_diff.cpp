// Matching two states of a page horse by horse over their whole tables, setting aside what every
// horse changes by itself, and describing what changed in the shown cells.
#include "pages/list_diff.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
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

// The `columns` shown cells of one row, in list-column order.
std::vector<std::string> CellsOf(const HorseRow& row, HorseCategory category,
                                 const ColumnTable& table, int columns) {
    std::vector<std::string> cells(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        RowCellText(row, category, table, column, cells[static_cast<std::size_t>(column)]);
    }
    return cells;
}

// "header: old→new" for every column whose text differs, or an empty text when none does.
std::string DescribeChanges(const HorseRow& oldRow, const HorseRow& newRow, HorseCategory category,
                            const ColumnTable& table) {
    const std::int32_t shown = ShownColumnCount(table);
    const std::vector<std::string> before = CellsOf(oldRow, category, table, shown);
    const std::vector<std::string> after = CellsOf(newRow, category, table, shown);
    std::string text;
    for (std::size_t column = 0; column < after.size(); ++column) {
        if (before[column] == after[column]) continue;
        if (!text.empty()) text += kChangeSeparator;
        text += ListColumnHeader(table, static_cast<std::int32_t>(column));
        text += ": " + before[column] + kValueArrow + after[column];
    }
    return text;
}

int AgeStep(const HorseRow& oldRow, const HorseRow& newRow) {
    return static_cast<int>(newRow.ageCode) - static_cast<int>(oldRow.ageCode);
}

// The years between two states: the age step that most matched horses share; of steps shared
// by as many, the smallest (0 before 1, 1 before -1). 0 when no horse is in both.
int SeasonYears(const std::map<int, int>& horsesByStep) {
    int years = 0;
    int most = 0;
    for (const auto& [step, horses] : horsesByStep) {
        const bool nearer =
            std::abs(step) < std::abs(years) || (std::abs(step) == std::abs(years) && step > years);
        if (horses > most || (horses == most && nearer)) {
            years = step;
            most = horses;
        }
    }
    return years;
}

// The old row as it would stand in the new state had only the season passed: the game's
// records where the new state has them, the age a season on when the horse aged by exactly the
// season's years, and the new row's place in the list, which no column shows.
HorseRow SeasonOn(const HorseRow& oldRow, const HorseRow& newRow, int seasonYears) {
    HorseRow row = oldRow;
    row.horseAddress = newRow.horseAddress;
    row.abilityAddress = newRow.abilityAddress;
    row.listIndex = newRow.listIndex;
    if (AgeStep(oldRow, newRow) == seasonYears) row.ageCode = newRow.ageCode;
    return row;
}

// What changed in the shown cells from `oldRow` a season on to `newRow`. Cells are worked out
// from the row alone, so a row with the same bytes has the same cells: most horses of a season
// are found unchanged without formatting a cell.
std::string SeasonChanges(const HorseRow& oldRow, const HorseRow& newRow, int seasonYears,
                          HorseCategory category, const ColumnTable& table) {
    const HorseRow aged = SeasonOn(oldRow, newRow, seasonYears);
    if (std::memcmp(&aged, &newRow, sizeof aged) == 0) return {};
    return DescribeChanges(aged, newRow, category, table);
}

bool IsSelected(const PageState& state, std::int32_t row) {
    return static_cast<std::size_t>(row) >= state.selected.size() ||
           state.selected[static_cast<std::size_t>(row)];
}

// The mark of an entered or a left horse, followed by what else changed.
std::string MarkedText(const char* mark, const std::string& changes) {
    return changes.empty() ? std::string(mark) : mark + std::string(kChangeSeparator) + changes;
}

}  // namespace

std::vector<bool> SelectedRows(const HorseRow* all, std::int32_t allCount, const HorseRow* chosen,
                               std::int32_t chosenCount) {
    if (all == nullptr || allCount < 0) allCount = 0;
    if (chosen == nullptr || chosenCount < 0) chosenCount = 0;
    std::set<HorseKey> chosenKeys;
    for (std::int32_t i = 0; i < chosenCount; ++i) chosenKeys.insert(KeyOf(chosen[i]));
    std::vector<bool> selected(static_cast<std::size_t>(allCount));
    for (std::int32_t i = 0; i < allCount; ++i) {
        selected[static_cast<std::size_t>(i)] = chosenKeys.contains(KeyOf(all[i]));
    }
    return selected;
}

std::vector<RowChange> CompareRows(const PageState& before, const PageState& after,
                                   HorseCategory category, const ColumnTable& table) {
    const HorseRow* const oldRows = before.rows;
    const HorseRow* const newRows = after.rows;
    const std::int32_t oldCount = oldRows == nullptr || before.rowCount < 0 ? 0 : before.rowCount;
    const std::int32_t newCount = newRows == nullptr || after.rowCount < 0 ? 0 : after.rowCount;

    std::map<HorseKey, std::int32_t> oldByKey;
    for (std::int32_t i = 0; i < oldCount; ++i) oldByKey.emplace(KeyOf(oldRows[i]), i);

    // The old row of every new row (-1: none), and which old rows are still there.
    std::vector<std::int32_t> oldOf(static_cast<std::size_t>(newCount), -1);
    std::vector<bool> oldMatched(static_cast<std::size_t>(oldCount), false);
    std::map<int, int> horsesByStep;
    for (std::int32_t i = 0; i < newCount; ++i) {
        const auto match = oldByKey.find(KeyOf(newRows[i]));
        if (match == oldByKey.end() || oldMatched[static_cast<std::size_t>(match->second)]) {
            continue;
        }
        oldOf[static_cast<std::size_t>(i)] = match->second;
        oldMatched[static_cast<std::size_t>(match->second)] = true;
        ++horsesByStep[AgeStep(oldRows[match->second], newRows[i])];
    }
    const int seasonYears = SeasonYears(horsesByStep);

    std::vector<RowChange> changed, entered, added, left;
    for (std::int32_t i = 0; i < newCount; ++i) {
        const HorseRow& row = newRows[i];
        const std::int32_t old = oldOf[static_cast<std::size_t>(i)];
        const bool selectedNow = IsSelected(after, i);
        if (old < 0) {
            if (selectedNow) added.push_back({RowChangeKind::Added, &row, kAddedMark});
            continue;
        }
        const bool selectedBefore = IsSelected(before, old);
        if (!selectedNow && !selectedBefore) continue;
        std::string text = SeasonChanges(oldRows[old], row, seasonYears, category, table);
        if (selectedNow && selectedBefore) {
            if (!text.empty()) changed.push_back({RowChangeKind::Changed, &row, std::move(text)});
        } else if (selectedNow) {
            entered.push_back({RowChangeKind::Entered, &row, MarkedText(kEnteredMark, text)});
        } else {
            left.push_back({RowChangeKind::Left, &row, MarkedText(kLeftMark, text)});
        }
    }

    std::vector<RowChange> changes = std::move(changed);
    for (std::vector<RowChange>* group : {&entered, &added, &left}) {
        for (RowChange& change : *group) changes.push_back(std::move(change));
    }
    for (std::int32_t i = 0; i < oldCount; ++i) {
        if (!oldMatched[static_cast<std::size_t>(i)] && IsSelected(before, i)) {
            changes.push_back({RowChangeKind::Gone, &oldRows[i], kGoneMark});
        }
    }
    return changes;
}

std::vector<RowChange> CompareRows(const HorseRow* oldRows, std::int32_t oldCount,
                                   const HorseRow* newRows, std::int32_t newCount,
                                   HorseCategory category, const ColumnTable& table) {
    return CompareRows(PageState{oldRows, oldCount, {}}, PageState{newRows, newCount, {}}, category,
                       table);
}

ChangeListSource::ChangeListSource(const std::vector<RowChange>& changes, HorseCategory category,
                                   const ColumnTable& table)
    : changes_(changes),
      category_(category),
      table_(table),
      pageColumns_(ShownColumnCount(table)) {}

void ChangeListSource::HeaderText(int column, std::string& text) {
    if (column == pageColumns_) {
        text = kChangeHeader;
        return;
    }
    text = ListColumnHeader(table_, column);
}

void ChangeListSource::CellText(int row, int column, std::string& text) {
    text.clear();
    if (row < 0 || row >= RowCount()) return;
    const RowChange& change = changes_[static_cast<std::size_t>(row)];
    if (column == pageColumns_) {
        text = change.text;
        return;
    }
    RowCellText(*change.row, category_, table_, column, text);
}
