// The CSV export of a full broodmare page (10000 rows, the page's 37 columns), against formatting
// the same cells alone, in one run. The export should cost little more than its formatting: it
// formats each cell once and writes it, with no per-cell call into a list control.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "demo/world.h"
#include "demo/world_builder.h"
#include "pages/list_export.h"
#include "presentation/cell_format.h"
#include "presentation/column_table.h"
#include "tests/support/expected_rows.h"

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 5;

// Counts the bytes written and keeps nothing, so the measurement is the export's own work.
class CountingFile : public OutputFile {
public:
    bool Write(const char*, std::size_t size) override {
        bytes += size;
        return true;
    }
    bool Finish() override { return true; }
    std::size_t bytes = 0;
};

// The demo world's broodmares, repeated up to a full table of 10000 rows.
std::vector<HorseRow> FullBroodmarePage() {
    demo::WorldBuilder builder;
    DescribeDemoWorld(8, builder);
    auto* world = new DemoWorld;
    builder.Build(0x10000000, *world);
    const HorseFilter all{0, 0x08, 0x08, 0, 0};
    const std::vector<HorseRow> mares = demo::ExpectedRows(builder, *world, BroodmareCategory, all);
    delete world;
    std::vector<HorseRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows[i] = mares[static_cast<std::size_t>(i) % mares.size()];
        rows[i].tableIndex = static_cast<std::uint16_t>(i);
        rows[i].listIndex = static_cast<std::uint16_t>(i);
    }
    return rows;
}

}  // namespace

int main() {
    const std::vector<HorseRow> rows = FullBroodmarePage();
    ColumnTable table;
    const std::int32_t columns = BuildPageColumns(table, BroodmareCategory);

    std::size_t formattedBytes = 0;
    const double formatting = BestOfRounds(kRounds, [&] {
        char cell[260];
        formattedBytes = 0;
        for (const HorseRow& row : rows) {
            for (std::int32_t column = 0; column < columns; ++column) {
                FormatCell(table, row, BroodmareCategory, column, cell, sizeof cell);
                formattedBytes += std::string(cell).size();
            }
        }
    });

    CountingFile counted;
    const double toMemory = BestOfRounds(kRounds, [&] {
        counted.bytes = 0;
        WriteRowsCsv(rows.data(), kRows, BroodmareCategory, table, counted);
    });

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "zelkor-export-bench.csv";
    ResultCode result = ResultCode::Success;
    const double toFile = BestOfRounds(kRounds, [&] {
        result = ExportRowsToCsv(rows.data(), kRows, BroodmareCategory, table, file.c_str());
    });
    std::error_code ignored;
    const auto fileBytes = std::filesystem::file_size(file, ignored);
    std::filesystem::remove(file, ignored);

    std::printf("CSV export of a full broodmare page: %d rows x %d columns (best of %d)\n", kRows,
                static_cast<int>(columns), kRounds);
    std::printf("  formatting every cell alone     %8.2f ms  (%zu bytes of text)\n",
                formatting * 1000, formattedBytes);
    std::printf("  export to memory                %8.2f ms  (%zu bytes)  %.2fx formatting\n",
                toMemory * 1000, counted.bytes, toMemory / formatting);
    std::printf("  export to a file (temp, rename) %8.2f ms  (%ju bytes)  %.2fx formatting%s\n",
                toFile * 1000, static_cast<std::uintmax_t>(fileBytes), toFile / formatting,
                result == ResultCode::Success ? "" : "  FAILED");
    return result == ResultCode::Success ? 0 : 1;
}
