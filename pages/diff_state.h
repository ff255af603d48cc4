// One state of a page as a diff reads it: the category's whole table in the page's order, and
// which of its horses the page's boxes select.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "gamelink/result_code.h"
#include "pages/list_diff.h"
#include "pages/page_filter.h"
#include "pages/page_kind.h"
#include "pages/page_refresh.h"
#include "presentation/column_table.h"

struct DiffState {
    PageRows page;               // every horse, read with the boxes' switches, then sorted
    std::vector<bool> selected;  // one flag per row: whether the boxes select it

    PageState View() const { return {page.rows, page.rowCount, selected}; }
};

// Reads the page of `kind` for a diff, each time through the page's own refresh with `openGame`
// standing for OpenGame: its whole table under the switches of `boxes` alone (成長反映,
// 海外馬カナ), sorted by the header clicks `clicks`; then, when a box that selects horses is
// checked, the table again under every box, to learn which rows the boxes select. Returns the
// first failure, leaving `state` empty, or Success.
ResultCode ReadDiffState(const PageKind& kind, const ColumnTable& table,
                         const FilterBoxStates& boxes, std::span<const std::int32_t> clicks,
                         const std::function<ResultCode()>& openGame, DiffState& state);
