// The fuzz targets' shared machinery: the check that aborts, the scratch folder made once and
// removed at exit, and a page refresh whose reader is checked against its promises.
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "gamelink/game_link.h"
#include "horses/game_layout.h"
#include "pages/breeding_lists.h"
#include "pages/list_export.h"
#include "pages/page_kind.h"
#include "pages/page_refresh.h"
#include "presentation/column_table.h"
#include "presentation/row_ordering.h"
#include "tests/support/memory_output.h"
#include "tests/support/whole_file.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

std::filesystem::path MakeScratchFolder() {
    std::error_code error;
    // A process that the engine ends with SIGKILL never removes its folder: scripts/fuzz.sh
    // names a folder of its own for them, and removes it after the run.
    const char* given = std::getenv("ZELKOR_FUZZ_SCRATCH");
    std::filesystem::path base = given != nullptr && given[0] != '\0' ? given : "/dev/shm";
    if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
#ifdef _WIN32
    std::filesystem::path folder = base / "zelkor-fuzz";
#else
    std::filesystem::path folder = base / ("zelkor-fuzz." + std::to_string(getpid()));
#endif
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    FuzzCheck(!error, "the scratch folder cannot be made");
    return folder;
}

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzScratchFolder(), ignored);
}

// The most rows of a page whose CSV is written both to memory and to a file.
constexpr std::int32_t kMostRowsWrittenTwice = 300;

// The rows of a page without those of a kind met before them (CsvRows::OnePerKind).
std::vector<HorseRow> OneRowPerKind(const HorseRow* rows, std::int32_t rowCount) {
    std::unordered_set<std::string> seen;
    std::vector<HorseRow> kept;
    for (std::int32_t i = 0; i < rowCount; ++i) {
        if (seen.insert(RowKind(rows[i])).second) kept.push_back(rows[i]);
    }
    return kept;
}

// The reader of the page being refreshed and what it was asked for, for the checked reader.
HorseReader pageReader = nullptr;
std::uint32_t pageCapacity = 0;

ResultCode CheckedReader(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter) {
    const ResultCode code = pageReader(rowCount, rows, filter);
    if (code != ResultCode::Success) {
        FuzzCheck(*rows == nullptr && *rowCount == 0, "a failed read left rows behind");
    } else {
        FuzzCheck((*rows == nullptr) == (*rowCount == 0), "rows and row count disagree");
        FuzzCheck(*rowCount >= 0 && static_cast<std::uint32_t>(*rowCount) <= pageCapacity,
                  "more rows than the table holds");
    }
    return code;
}

// The refresh's window side: nothing to show, the game opened by the target's own call.
class FuzzSurface : public RefreshSurface {
public:
    FuzzSurface(const std::function<ResultCode()>& openGame, HorseFilter filter)
        : openGame_(openGame), filter_(filter) {}
    void BeginRefresh() override {}
    ResultCode OpenGame() override { return openGame_(); }
    HorseFilter CurrentFilter() override { return filter_; }
    void ShowMessage(const char* text) override { FuzzCheck(text[0] != '\0', "an empty message"); }
    void ShowRowCount(std::int32_t rowCount) override {
        FuzzCheck(rowCount >= 0, "a negative row count shown");
    }
    void SetCaption(const char*) override {}
    void EndRefresh() override {}

private:
    const std::function<ResultCode()>& openGame_;
    HorseFilter filter_;
};

}  // namespace

std::string RowKind(const HorseRow& row) {
    // Copied byte for byte, padding included, so that rows of one kind give the same bytes.
    HorseRow kind;
    std::memcpy(&kind, &row, sizeof row);
    kind.listIndex = 0;
    kind.horseAddress = 0;
    kind.abilityAddress = 0;
    kind.tableIndex = 0;
    kind.abilityIndex = 0;
    return std::string(reinterpret_cast<const char*>(&kind), sizeof kind);
}

void FuzzCheck(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

const std::filesystem::path& FuzzScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = MakeScratchFolder();
        return made;
    }();
    static const bool removedAtExit = std::atexit(RemoveScratchFolder) == 0;
    (void)removedAtExit;
    return folder;
}

// The rows whose pedigree views a refresh shows, and the partners of the mating list.
constexpr std::int32_t kPedigreeRows = 8;
constexpr std::int32_t kMatingPartners = 64;

std::string CsvOf(CsvListSource& list) {
    MemoryFile out;
    FuzzCheck(WriteCsv(list, out) == ResultCode::Success, "a pedigree view could not be written");
    return out.bytes;
}

// The pedigree views of a refreshed page, walked through whatever pedigree table the game memory
// held: the five generations and the crosses of its first rows, and for a breeding page the
// mating list of its first horse against its rows. Every cross must stand in two places at
// least and have the share of its places, and every foal's crosses must be what the prepared
// blood of its two parents gives.
std::string BreedingViews(const PageRows& page, HorseCategory category) {
    std::string text;
    const PedigreeTable& table = page.pedigrees;
    for (std::int32_t i = 0; i < page.rowCount && i < kPedigreeRows; ++i) {
        const FiveGenerations generations = PedigreeOfRow(table, page.rows[i]);
        PedigreeListSource ancestors(table, generations);
        text += CsvOf(ancestors);
        const std::vector<Cross> crosses = FindCrosses(generations);
        for (const Cross& cross : crosses) {
            std::uint32_t share = 0;
            int places = 0;
            for (int g = 1; g <= kPedigreeGenerations; ++g) {
                const int here = cross.sireSide[static_cast<std::size_t>(g)] +
                                 cross.damSide[static_cast<std::size_t>(g)];
                places += here;
                share += static_cast<std::uint32_t>(here) * ShareOfGeneration(g);
            }
            FuzzCheck(places >= 2 && share == cross.share,
                      "a cross does not stand in two places with their share");
        }
        CrossListSource list(table, crosses);
        text += CsvOf(list);
    }
    if (MatingPartnerCategory(category) == HorseCategory{} || page.rowCount == 0) return text;
    MatingList mating;
    BuildMatingList(table.LineageOf(page.rows[0].tableIndex).self, category, page.rows,
                    std::min(page.rowCount, kMatingPartners), table, mating);
    for (const MatingRow& row : mating.rows) {
        const CrossSummary summary =
            SummariseCrosses(BloodOfParent(table, row.sire), BloodOfParent(table, row.dam));
        FuzzCheck(summary.count == row.crossCount && summary.strongest == row.strongestShare,
                  "the parents' blood and the foal's crosses disagree");
    }
    SortMatingList(mating, 5);
    MatingListSource list(mating);
    text += CsvOf(list);
    return text;
}

PageResult RunPage(int tabIndex, HorseFilter filter, const std::function<ResultCode()>& openGame,
                   std::span<const std::int32_t> clicksBefore,
                   std::span<const std::int32_t> clicksAfter,
                   const std::filesystem::path* exportFile, const PageResult* earlier,
                   CsvRows csvRows) {
    PageKind kind = *PageKindOfTab(tabIndex);
    pageReader = kind.reader;
    // The most rows a category's table can give.
    pageCapacity = TableOfGameValue(kind.tableValue)->capacity;
    kind.reader = CheckedReader;

    ColumnTable table;
    BuildPageColumns(table, kind.category);

    PageRows page;
    for (std::int32_t column : clicksBefore) {
        SortByHeaderClick(page.history, column, table, kind.category, page.rows, page.rowCount);
    }
    FuzzSurface surface(openGame, filter);
    PageResult result;
    result.tabIndex = tabIndex;
    result.code = RefreshPage(kind, table, page, surface);
    FuzzCheck(!IsGameOpen(), "the refresh left the game open");
    for (std::int32_t column : clicksAfter) {
        SortByHeaderClick(page.history, column, table, kind.category, page.rows, page.rowCount);
    }
    result.rowCount = page.rowCount;
    if (page.rowCount > 0) result.rows.assign(page.rows, page.rows + page.rowCount);
    result.breeding = BreedingViews(page, kind.category);
    const bool sameRows =
        earlier != nullptr && earlier->tabIndex == tabIndex &&
        earlier->rows.size() == result.rows.size() &&
        (result.rows.empty() || std::memcmp(earlier->rows.data(), result.rows.data(),
                                            result.rows.size() * sizeof(HorseRow)) == 0);
    std::vector<HorseRow> kinds;
    const HorseRow* written = page.rows;
    std::int32_t writtenCount = page.rowCount;
    if (csvRows == CsvRows::OnePerKind && (!sameRows || exportFile != nullptr)) {
        kinds = OneRowPerKind(page.rows, page.rowCount);
        written = kinds.empty() ? nullptr : kinds.data();
        writtenCount = static_cast<std::int32_t>(kinds.size());
    }
    // Writing a page's CSV both to memory and to a file shows that the two give the same bytes;
    // a larger page is written to its file only (each write formats every cell again), and the
    // file's bytes are the page's CSV.
    const bool fileOnly =
        exportFile != nullptr && !sameRows && writtenCount > kMostRowsWrittenTwice;
    if (sameRows) {
        result.csv = earlier->csv;
    } else if (!fileOnly) {
        MemoryFile csv;
        FuzzCheck(
            WriteRowsCsv(written, writtenCount, kind.category, table, csv) == ResultCode::Success,
            "the CSV of a page could not be written to memory");
        result.csv = std::move(csv.bytes);
    }
    if (exportFile != nullptr) {
        FuzzCheck(ExportRowsToCsv(written, writtenCount, kind.category, table,
                                  exportFile->c_str()) == ResultCode::Success,
                  "the page's CSV file could not be written");
        const std::string file = ReadWholeFile(*exportFile);
        if (fileOnly) {
            result.csv = file;
        } else {
            FuzzCheck(file == result.csv, "the CSV file differs from the CSV the page writes");
        }
    }
    return result;
}
