// Fuzz target "diff": two states of the game, a season apart or anything else, compared on a page
// as `zelkor diff` compares two snapshots: each state read whole and under the boxes, the horses
// matched and the rows the boxes choose written as the change list's CSV. Checks what holds
// whatever the states: every listed row belongs to the state and selection its mark says, the
// whole tables' counts agree with the horses that came and went, a state compared with itself or
// with itself a year older at other addresses lists nothing, and swapping the states swaps the
// marks of coming and going (these cross-checks on states of at most 300 rows). The change list's
// CSV holds one change of each kind (see OneChangePerKind).
//
// Input: u8 tab (0 to 3), u16 boxes (bit n: box IDC_CHK1 + n checked), u8 clicks (up to 4), one
// byte per click (the list column), u16 the length of the old state's bytes, then the old state
// and, in the rest, the new one. A state is the fifteen values (u32 each), then the regions of
// PatternMemory.
#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/pattern_memory.h"
#include "gamelink/game_link.h"
#include "horses/game_layout.h"
#include "pages/diff_state.h"
#include "pages/list_diff.h"
#include "pages/list_export.h"
#include "presentation/column_table.h"
#include "tests/support/memory_output.h"

namespace {

constexpr int kMaxClicks = 4;
// The most rows of a state that the cross-checks compare.
constexpr std::int32_t kMaxCrossCheckedRows = 300;
// A region may hold the largest table whole: the female families.
constexpr std::uint32_t kMaxRegionLength = kFemaleFamilyCapacity * kFemaleFamilyRecordSize;

struct GameState {
    std::uint32_t values[kGameValueCount] = {};
    PatternMemory memory;
};

void ReadState(FuzzInput& input, GameState& state) {
    for (std::uint32_t& value : state.values) value = input.Word();
    ReadPatternRegions(input, state.values, kMaxRegionLength, 1, state.memory);
}

// What OpenGame leaves after reading the fifteen values out of the game.
std::function<ResultCode()> Opener(GameState& state) {
    return [&state] {
        gameLink = GameLink{};
        for (int n = 1; n <= kGameValueCount; ++n) GameValue(gameLink, n) = state.values[n - 1];
        gameLink.gameProcess = &state.memory;
        return ResultCode::Success;
    };
}

std::size_t CountOf(const std::vector<RowChange>& changes, RowChangeKind kind) {
    return static_cast<std::size_t>(std::count_if(
        changes.begin(), changes.end(), [kind](const RowChange& c) { return c.kind == kind; }));
}

bool Within(const HorseRow* row, const PageState& state) {
    return row >= state.rows && row < state.rows + state.rowCount;
}

bool IsSelected(const HorseRow* row, const PageState& state) {
    return state.selected[static_cast<std::size_t>(row - state.rows)];
}

bool StartsWith(const std::string& text, const char* mark) {
    return text.rfind(mark, 0) == 0;
}

// Every listed row where its mark puts it: new rows selected now (changed, entered, added) or
// not (left), old rows selected then (gone); a changed horse names a change, the others their
// mark.
void CheckListed(const std::vector<RowChange>& changes, const PageState& before,
                 const PageState& after) {
    for (const RowChange& c : changes) {
        if (c.kind == RowChangeKind::Gone) {
            FuzzCheck(Within(c.row, before) && IsSelected(c.row, before) && c.text == kGoneMark,
                      "a gone horse that the old state did not list");
            continue;
        }
        FuzzCheck(Within(c.row, after), "a listed row that is not a row of the new state");
        const bool selected = IsSelected(c.row, after);
        switch (c.kind) {
            case RowChangeKind::Changed:
                FuzzCheck(selected && !c.text.empty(), "a changed horse without a change");
                break;
            case RowChangeKind::Entered:
                FuzzCheck(selected && StartsWith(c.text, kEnteredMark), "a wrong entered horse");
                break;
            case RowChangeKind::Left:
                FuzzCheck(!selected && StartsWith(c.text, kLeftMark), "a wrong left horse");
                break;
            case RowChangeKind::Added:
                FuzzCheck(selected && c.text == kAddedMark, "a wrong added horse");
                break;
            case RowChangeKind::Gone:
                break;
        }
    }
}

// The changes whose CSV the target writes: one of each kind of change, row kind (RowKind) and
// text. The rest would take the very same paths through the change list's writer again, and on
// tables of thousands of horses writing them took much of an execution.
std::vector<RowChange> OneChangePerKind(const std::vector<RowChange>& changes) {
    std::unordered_set<std::string> seen;
    std::vector<RowChange> kept;
    for (const RowChange& c : changes) {
        std::string kind = RowKind(*c.row);
        kind += static_cast<char>(c.kind);
        kind += c.text;
        if (seen.insert(std::move(kind)).second) kept.push_back(c);
    }
    return kept;
}

// The rows of `state`, every one of them `years` older and kept at other addresses; empty when
// an age would run past its byte.
std::vector<HorseRow> SeasonOn(const PageState& state, int years) {
    const bool ageRunsOver =
        std::any_of(state.rows, state.rows + state.rowCount,
                    [years](const HorseRow& row) { return row.ageCode + years > 0xFF; });
    if (ageRunsOver) return {};
    std::vector<HorseRow> rows(state.rows, state.rows + state.rowCount);
    for (HorseRow& row : rows) {
        row.ageCode = static_cast<std::uint8_t>(row.ageCode + years);
        row.horseAddress ^= 0x00400000u;
        row.abilityAddress += 0x1000u;
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const PageKind& kind = *PageKindOfTab(input.Byte() % kPageKindCount);
    const std::uint16_t boxBits = input.Half();
    FilterBoxStates boxes;
    for (int n = 0; n < kFilterBoxCount; ++n)
        boxes.Set(kFirstFilterBoxId + n, (boxBits >> n & 1) != 0);
    std::vector<std::int32_t> clicks;
    const int clickCount = input.Byte() % (kMaxClicks + 1);
    for (int n = 0; n < clickCount; ++n) clicks.push_back(input.Byte());
    const std::span<const std::uint8_t> oldBytes = input.Bytes(input.Half());
    FuzzInput oldInput(oldBytes.data(), oldBytes.size());
    GameState states[2];
    ReadState(oldInput, states[0]);
    ReadState(input, states[1]);

    const HorseCategory category = kind.category;
    ColumnTable table;
    BuildPageColumns(table, category);
    DiffState read[2];
    for (int i = 0; i < 2; ++i) {
        const std::function<ResultCode()> open = Opener(states[i]);
        const ResultCode code = ReadDiffState(kind, table, boxes, clicks, open, read[i]);
        FuzzCheck(!IsGameOpen(), "a diff's read left the game open");
        if (code != ResultCode::Success) {
            FuzzCheck(read[i].page.rows == nullptr && read[i].page.rowCount == 0 &&
                          read[i].selected.empty(),
                      "a failed read left a state behind");
            return 0;
        }
        FuzzCheck(read[i].selected.size() == static_cast<std::size_t>(read[i].page.rowCount),
                  "a state without one selection flag per row");
        // The boxes choose among the whole table's rows, never a row it lacks (checked on small
        // tables only, as the cross-checks below: it reads the table a third time).
        if (read[i].page.rowCount > kMaxCrossCheckedRows) continue;
        const PageResult boxed = RunPage(kind.tabIndex, BuildHorseFilter(category, boxes), open, {},
                                         {}, nullptr, nullptr, CsvRows::OnePerKind);
        if (boxed.code == ResultCode::Success) {
            FuzzCheck(std::count(read[i].selected.begin(), read[i].selected.end(), true) ==
                          boxed.rowCount,
                      "the boxes select rows that the whole table does not hold");
        }
    }
    const PageState before = read[0].View();
    const PageState after = read[1].View();

    const std::vector<RowChange> changes = CompareRows(before, after, category, table);
    CheckListed(changes, before, after);
    const std::vector<RowChange> written = OneChangePerKind(changes);
    ChangeListSource list(written, category, table);
    MemoryFile csv;
    FuzzCheck(WriteCsv(list, csv) == ResultCode::Success, "the change list cannot be written");

    // The checks below compare the states three more times; on tables of thousands of rows that
    // would take seconds, and a few hundred rows show the same logic.
    if (before.rowCount > kMaxCrossCheckedRows || after.rowCount > kMaxCrossCheckedRows) return 0;

    // Over the whole tables, the horses that came and went make up the difference in size.
    const PageState wholeBefore{before.rows, before.rowCount, {}};
    const PageState wholeAfter{after.rows, after.rowCount, {}};
    const std::vector<RowChange> whole = CompareRows(wholeBefore, wholeAfter, category, table);
    FuzzCheck(static_cast<std::int64_t>(CountOf(whole, RowChangeKind::Added)) -
                      static_cast<std::int64_t>(CountOf(whole, RowChangeKind::Gone)) ==
                  after.rowCount - before.rowCount,
              "the horses that came and went do not add up to the tables' sizes");
    FuzzCheck(CountOf(changes, RowChangeKind::Added) <= CountOf(whole, RowChangeKind::Added) &&
                  CountOf(changes, RowChangeKind::Gone) <= CountOf(whole, RowChangeKind::Gone),
              "the boxes listed a horse that came or went that the whole tables do not");

    // Swapped, what came went and what entered left.
    const std::vector<RowChange> back = CompareRows(after, before, category, table);
    FuzzCheck(CountOf(back, RowChangeKind::Added) == CountOf(changes, RowChangeKind::Gone) &&
                  CountOf(back, RowChangeKind::Gone) == CountOf(changes, RowChangeKind::Added) &&
                  CountOf(back, RowChangeKind::Entered) == CountOf(changes, RowChangeKind::Left) &&
                  CountOf(back, RowChangeKind::Left) == CountOf(changes, RowChangeKind::Entered),
              "swapping the states does not swap the horses that came and went");

    // A state against itself, and against itself a year or two on with its records elsewhere.
    FuzzCheck(CompareRows(after, after, category, table).empty(),
              "a state compared with itself lists a horse");
    for (int years : {1, 2}) {
        const std::vector<HorseRow> older = SeasonOn(after, years);
        if (older.empty()) continue;
        const PageState later{older.data(), after.rowCount, after.selected};
        FuzzCheck(CompareRows(after, later, category, table).empty(),
                  "a season that only passed lists a horse");
    }
    return 0;
}
