// Reading a page's state for a diff: the whole table for matching horses, the boxes' selection
// for choosing the rows listed.
#include "pages/diff_state.h"

#include "presentation/row_ordering.h"

namespace {

// A refresh with no window: the game opened by the caller's call, the filter given.
class DiffRefresh : public RefreshSurface {
public:
    DiffRefresh(const std::function<ResultCode()>& openGame, HorseFilter filter)
        : openGame_(openGame), filter_(filter) {}

    void BeginRefresh() override {}
    ResultCode OpenGame() override { return openGame_(); }
    HorseFilter CurrentFilter() override { return filter_; }
    void ShowMessage(const char*) override {}  // the caller reports the result code
    void ShowRowCount(std::int32_t) override {}
    void SetCaption(const char*) override {}
    void EndRefresh() override {}

private:
    const std::function<ResultCode()>& openGame_;
    HorseFilter filter_;
};

}  // namespace

ResultCode ReadDiffState(const PageKind& kind, const ColumnTable& table,
                         const FilterBoxStates& boxes, std::span<const std::int32_t> clicks,
                         const std::function<ResultCode()>& openGame, DiffState& state) {
    state.page.Free();
    state.selected.clear();
    ResetSortHistory(state.page.history);
    const HorseCategory category = kind.category;
    DiffRefresh whole(openGame, BuildHorseFilter(category, SwitchesOnly(category, boxes)));
    ResultCode code = RefreshPage(kind, table, state.page, whole);
    if (code != ResultCode::Success) return code;
    for (std::int32_t column : clicks) {
        SortByHeaderClick(state.page.history, column, table, category, state.page.rows,
                          state.page.rowCount);
    }
    if (!SelectsAnyHorses(category, boxes)) {
        state.selected.assign(static_cast<std::size_t>(state.page.rowCount), true);
        return ResultCode::Success;
    }
    PageRows chosen;
    DiffRefresh boxed(openGame, BuildHorseFilter(category, boxes));
    code = RefreshPage(kind, table, chosen, boxed);
    if (code != ResultCode::Success) {
        state.page.Free();
        return code;
    }
    state.selected =
        SelectedRows(state.page.rows, state.page.rowCount, chosen.rows, chosen.rowCount);
    return ResultCode::Success;
}
