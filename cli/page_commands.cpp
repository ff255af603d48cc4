// The page commands: the page's refresh and export without a window, over the running game or a
// snapshot, and the comparison of two snapshots' pages.
#include "cli/page_commands.h"

#include <cstdint>
#include <functional>

#include "base/text.h"
#include "cli/console_output.h"
#include "cli/options.h"
#include "cli/snapshot_file.h"
#include "cli/usage_text.h"
#include "gamelink/game_link.h"
#include "gamelink/snapshot.h"
#include "pages/diff_state.h"
#include "pages/list_diff.h"
#include "pages/list_export.h"
#include "pages/page_refresh.h"
#include "presentation/row_ordering.h"

#ifdef _WIN32
#include "cli/live_game.h"
#endif

namespace cli {
namespace {

// The page's refresh without a window: the game is the running game or a loaded snapshot, the
// filter is what the page's boxes build, and a failure's message is kept for standard error.
class CliRefresh : public RefreshSurface {
public:
    CliRefresh(GameMemory* snapshot, const std::uint32_t (&addresses)[kGameValueCount],
               HorseFilter filter)
        : snapshot_(snapshot), addresses_(addresses), filter_(filter) {}

    void BeginRefresh() override {}
    ResultCode OpenGame() override {
        if (snapshot_ != nullptr) return OpenGameOn(*snapshot_, 0, addresses_);
#ifdef _WIN32
        std::uint32_t addresses[kGameValueCount] = {};
        return OpenLiveGame(addresses);
#else
        return ResultCode::UnexpectedError;  // refused before a refresh starts
#endif
    }
    HorseFilter CurrentFilter() override {
        return filter_;
    }
    void ShowMessage(const char* text) override {
        message = Cp932ToUtf8(text);
    }
    void ShowRowCount(std::int32_t) override {}
    void SetCaption(const char*) override {}
    void EndRefresh() override {}

    std::string message;  // UTF-8

private:
    GameMemory* snapshot_;
    const std::uint32_t (&addresses_)[kGameValueCount];
    HorseFilter filter_;
};

// The page's own refresh (rows read under the boxes' filter, subParamTotal, the sort history
// of a fresh page, positions, the game closed on every path), then the header clicks.
bool ReadPage(GameMemory* snapshot, const std::uint32_t (&addresses)[kGameValueCount],
              const PageOptions& options, const ColumnTable& table,
              const std::vector<std::int32_t>& clicks, PageRows& page, CliConsole& console) {
    const HorseCategory category = options.page->category;
    if (!ReadPageRows(snapshot, addresses, *options.page, table,
                      BuildHorseFilter(category, options.boxes), page, console)) {
        return false;
    }
    for (std::int32_t column : clicks) {
        SortByHeaderClick(page.history, column, table, category, page.rows, page.rowCount);
    }
    return true;
}

// The page's columns, inserted in catalogue order (the display order does not matter here), and
// the header clicks of --sort. False, with the error printed, for a sort key the page lacks.
bool PageColumns(const PageOptions& options, ColumnTable& table, std::vector<std::int32_t>& clicks,
                 CliConsole& console) {
    const std::int32_t shown = BuildPageColumns(table, options.page->category);
    return !options.sort ||
           ParseSortKeys(*options.sort, table, shown, options.category->name, clicks, console);
}

}  // namespace

bool ReadPageRows(GameMemory* snapshot, const std::uint32_t (&addresses)[kGameValueCount],
                  const PageKind& kind, const ColumnTable& table, HorseFilter filter,
                  PageRows& page, CliConsole& console) {
    CliRefresh refresh(snapshot, addresses, filter);
    if (RefreshPage(kind, table, page, refresh) != ResultCode::Success) {
        console.Error("zelkor: " + refresh.message);
        return false;
    }
    return true;
}

bool LoadGameSource(const PageOptions& options, ImageMemory& snapshot,
                    std::uint32_t (&addresses)[kGameValueCount], CliConsole& console) {
    if (options.snapshot) return LoadSnapshotFile(*options.snapshot, snapshot, addresses, console);
#ifndef _WIN32
    console.Error(
        "zelkor: reading the running game needs Windows; give a snapshot with --snapshot FILE");
    return false;
#else
    return true;
#endif
}

int Export(const std::vector<std::string>& args, CliConsole& console) {
    PageOptions options;
    if (!ParsePageOptions(args, 1, true, options, console)) return kExitUsage;
    ColumnTable table;
    std::vector<std::int32_t> clicks;
    if (!PageColumns(options, table, clicks, console)) return kExitUsage;

    ImageMemory snapshot;
    std::uint32_t addresses[kGameValueCount] = {};
    if (!LoadGameSource(options, snapshot, addresses, console)) return kExitFailure;

    PageRows page;
    if (!ReadPage(options.snapshot ? &snapshot : nullptr, addresses, options, table, clicks, page,
                  console)) {
        return kExitFailure;
    }
    RowListSource list(page.rows, page.rowCount, options.page->category, table);
    return WriteList(list, options.output, options.encoding, console);
}

// The horses of a page that changed between two snapshots, as the new state's CSV with the
// column that says what changed.
int Diff(const std::vector<std::string>& args, CliConsole& console) {
    if (args.size() < 3 || args[1].empty() || args[1][0] == '-' || args[2].empty() ||
        args[2][0] == '-') {
        console.Error("zelkor: diff needs two snapshot files, the old one first");
        return kExitUsage;
    }
    PageOptions options;
    if (!ParsePageOptions(args, 3, false, options, console)) return kExitUsage;
    ColumnTable table;
    std::vector<std::int32_t> clicks;
    if (!PageColumns(options, table, clicks, console)) return kExitUsage;

    DiffState states[2];
    for (int i = 0; i < 2; ++i) {
        ImageMemory snapshot;
        std::uint32_t addresses[kGameValueCount] = {};
        const std::string& file = args[static_cast<std::size_t>(i) + 1];
        if (!LoadSnapshotFile(file, snapshot, addresses, console)) return kExitFailure;
        const std::function<ResultCode()> open = [&] { return OpenGameOn(snapshot, 0, addresses); };
        const ResultCode code =
            ReadDiffState(*options.page, table, options.boxes, clicks, open, states[i]);
        if (code != ResultCode::Success) {
            console.Error("zelkor: " + file + ": " + ResultText(code));
            return kExitFailure;
        }
    }
    const HorseCategory category = options.page->category;
    const std::vector<RowChange> changes =
        CompareRows(states[0].View(), states[1].View(), category, table);
    ChangeListSource list(changes, category, table);
    return WriteList(list, options.output, options.encoding, console);
}

std::string DiffUsage() {
    return Utf8(
        u8"diff OLD NEW CATEGORY takes the same boxes, --sort, -o and --encoding (no\n"
        u8"--snapshot). It matches the horses of the category's whole table in both snapshots\n"
        u8"by horse number and name, then lists those the boxes select in either, as the\n"
        u8"page's CSV of NEW with one more column 変化:\n"
        u8"  - a horse selected in both that differs in a shown column: \"header: old→new\"\n"
        u8"    for each changed column. What every horse changes by itself is no change: the\n"
        u8"    years that pass between the snapshots (the age step most horses share, and\n"
        u8"    what is worked out from the age) and the addresses of the game's records\n"
        u8"    (馬アドレス, 能アドレス). Such a horse is listed only when something else\n"
        u8"    changed; its row shows its new age and addresses;\n"
        u8"  - a horse in both tables that only NEW's boxes select: 条件内へ, and one that only\n"
        u8"    OLD's boxes select (sold, or grown out of an age box): 条件外へ, each with its\n"
        u8"    NEW cells and what else changed;\n"
        u8"  - a horse only in NEW's table: 新規; one only in OLD's table: 消滅, with its old\n"
        u8"    cells.\n"
        u8"In that order: changed, 条件内へ, 新規, 条件外へ, 消滅.\n");
}

}  // namespace cli
