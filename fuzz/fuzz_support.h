// What the fuzz targets share: the check that turns a broken promise into a crash the engine
// records, a scratch folder for the files a target writes, and one page refresh run as the window
// runs it, down to the page's CSV. What tests share with the targets is in tests/support/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gamelink/result_code.h"
#include "horses/horse_row.h"
#include "pages/csv_export.h"

// The entry point of every target, in the form the engines call it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Prints `what` and aborts when `ok` is false: the engine keeps the input as a crash.
void FuzzCheck(bool ok, const char* what);

// A folder of this process for the files a target writes, inside $ZELKOR_FUZZ_SCRATCH when it
// is set, else on a memory file system when there is one; made at the first call and removed
// with everything in it when the process exits normally.
const std::filesystem::path& FuzzScratchFolder();

// What one refresh of a page left: its result, its rows and their CSV as the page exports it.
struct PageResult {
    int tabIndex = 0;
    ResultCode code = ResultCode::UnexpectedError;
    std::int32_t rowCount = 0;
    std::vector<HorseRow> rows;
    std::string csv;
    std::string breeding;  // the pedigree views of the page's first rows (BreedingViews)
};

// A row's bytes with its horse and ability numbers, its addresses and its place in the list
// cleared. Those columns are plain numbers (the list place is not shown), so rows of one kind
// take the very same paths through the formatter and the CSV writer. A table read from a
// repeating pattern holds thousands of rows of a few kinds.
std::string RowKind(const HorseRow& row);

// Which rows of a page its CSV holds.
enum class CsvRows {
    Every,
    // One row of each kind (RowKind), the first: writing every row of a table of thousands took
    // most of an execution, and the rows left out would take the same paths again.
    OnePerKind,
};

// Refreshes the page of tab `tabIndex` (0 to 3) as the window does: header clicks on the empty
// page first (the sort history a refresh restores), the refresh with `openGame` standing for
// OpenGame and `filter` for the boxes, then clicks on the filled page, then the CSV. Checks the
// readers' contract on the way: a failed read leaves null and 0, a successful one a block of
// exactly the rows it counts, never more than the table holds. With `exportFile`, the page is
// also exported to that file through the system's file operations, as the page's export command
// does, and the file must hold the very bytes of the CSV.
// With `earlier`, a refresh of the same tab whose rows are byte for byte the rows of `earlier`
// takes the CSV from it instead of writing it again: the writer would take the very same paths
// to the very same text. Targets that compare two refreshes of thousands of rows spent most of
// their time writing the second CSV. `csvRows` picks the rows that the CSV and the exported file
// hold; an `earlier` refresh must have picked them the same way.
PageResult RunPage(int tabIndex, HorseFilter filter, const std::function<ResultCode()>& openGame,
                   std::span<const std::int32_t> clicksBefore = {},
                   std::span<const std::int32_t> clicksAfter = {},
                   const std::filesystem::path* exportFile = nullptr,
                   const PageResult* earlier = nullptr, CsvRows csvRows = CsvRows::Every);
