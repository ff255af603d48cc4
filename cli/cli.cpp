// The command-line tool's commands (export, diff, snapshot, demo-snapshot, status, check): their
// options, a page's refresh and export without a window, and the usage text.
#include "cli/cli.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/text.h"
#include "base/version.h"
#include "cli/game_ranges.h"
#include "demo/world.h"
#include "gamelink/address_file.h"
#include "gamelink/game_link.h"
#include "gamelink/snapshot.h"
#include "gamelink/snapshot_capture.h"
#include "horses/data_check/data_check.h"
#include "pages/diff_state.h"
#include "pages/list_diff.h"
#include "pages/list_export.h"
#include "pages/page_filter.h"
#include "pages/page_kind.h"
#include "pages/page_refresh.h"
#include "presentation/column_table.h"
#include "presentation/data_check_text.h"
#include "presentation/row_ordering.h"

#ifdef _WIN32
#include "cli/live_game.h"
#endif

namespace {

struct CategoryName {
    const char* name;
    int tabIndex;  // the page that shows the category
};

constexpr CategoryName kCategories[] = {
    {"young", 0},
    {"racehorses", 1},
    {"stallions", 2},
    {"broodmares", 3},
};

// Each box option and the caption (code page 932) of the page box it stands for.
struct BoxOption {
    const char* option;
    const char* caption;
};

constexpr BoxOption kBoxOptions[] = {
    {"--jp", "日"},    {"--us", "米"},  {"--eu", "欧"},           {"--own", "自"},
    {"--age0", "0"},   {"--age1", "1"}, {"--age2", "2"},          {"--age3", "3"},
    {"--older", "古"}, {"--se", "セ"},  {"--growth", "成長反映"}, {"--kana", "海外馬カナ"},
};

// Where the demo world lies in a snapshot: the first place the simulated game tries.
constexpr std::uint32_t kDemoBase = 0x10000000;
constexpr std::uint32_t kDemoSeed = 8;

// Why a text of the game's cannot be shown: the C library lacks the code page 932 converter.
constexpr char kNoConverterText[] =
    "this system's C library has no converter for code page 932 (iconv CP932)";

// Built by appending: GCC 12 at -O3 (a Release build) takes "'" + std::string(...) for an
// overlapping copy and warns (-Wrestrict), a false alarm that -Werror would make fatal.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string Utf8(const char8_t* text) {
    return std::string(reinterpret_cast<const char*>(text));
}

// A file name given in UTF-8.
std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The message of a result code, as UTF-8.
std::string ResultText(ResultCode code) {
    if (!CanConvertCp932()) {
        // The message itself is code page 932: name the code, and why there is no text.
        return "error " + std::to_string(static_cast<int>(code)) + " (" + kNoConverterText + ")";
    }
    char message[256];
    FormatResultMessage(code, message, sizeof message);
    return Cp932ToUtf8(message);
}

// Prints a report; one that could not be written (a full disk, a pipe whose reader has gone)
// fails the command, so that nobody takes a lost report for a good one.
int PrintReport(CliConsole& console, std::string_view utf8, int status) {
    if (console.Print(utf8)) return status;
    console.Error("zelkor: the output could not be written");
    return kExitFailure;
}

// A code page 932 report for the console; without the system's converter, an error instead of
// an empty report.
int PrintCp932Report(CliConsole& console, std::string_view cp932, int status) {
    if (!CanConvertCp932()) {
        console.Error(std::string("zelkor: ") + kNoConverterText);
        return kExitFailure;
    }
    return PrintReport(console, Cp932ToUtf8(cp932), status);
}

// Takes a whole CSV and hands it on as UTF-8 with a byte-order mark when it is finished.
class Utf8OutputFile : public OutputFile {
public:
    explicit Utf8OutputFile(OutputFile& target) : target_(target) {}
    explicit Utf8OutputFile(std::unique_ptr<OutputFile> owned)
        : owned_(std::move(owned)), target_(*owned_) {}

    bool Write(const char* data, std::size_t size) override {
        pending_.append(data, size);
        return true;
    }

    bool Finish() override {
        // Without the system's converter there is nothing to write but the byte-order mark.
        if (!CanConvertCp932()) return false;
        const std::string text = "\xEF\xBB\xBF" + Cp932ToUtf8(pending_);
        pending_.clear();
        return target_.Write(text.data(), text.size()) && target_.Finish();
    }

private:
    std::unique_ptr<OutputFile> owned_;
    OutputFile& target_;
    std::string pending_;
};

// The machine's file system, with every output written as UTF-8: a new file as well as a
// device or a pipe written directly.
class Utf8FileSystem : public OutputFileSystem {
public:
    explicit Utf8FileSystem(OutputFileSystem& files) : files_(files) {}
    OutputTarget OpenTarget(const PathChar* path) override {
        OutputTarget target = files_.OpenTarget(path);
        if (target.direct != nullptr) {
            target.direct = std::make_unique<Utf8OutputFile>(std::move(target.direct));
        }
        return target;
    }
    std::unique_ptr<OutputFile> CreateNew(const PathChar* path,
                                          const PathChar* replacing) override {
        std::unique_ptr<OutputFile> file = files_.CreateNew(path, replacing);
        if (file == nullptr) return nullptr;
        return std::make_unique<Utf8OutputFile>(std::move(file));
    }
    ReplaceOutcome Replace(const PathChar* from, const PathChar* to) override {
        return files_.Replace(from, to);
    }
    void Remove(const PathChar* path) override { files_.Remove(path); }

private:
    OutputFileSystem& files_;
};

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

struct ExportOptions {
    const CategoryName* category = nullptr;
    const PageKind* page = nullptr;
    FilterBoxStates boxes;
    std::optional<std::string> sort;
    std::optional<std::string> output;
    std::optional<std::string> encoding;
    std::optional<std::string> snapshot;
};

// Checks --encoding's value, and tells the console when it asks for UTF-8. False, with the
// error printed, for anything but cp932 or utf-8.
bool TextEncodingOk(const std::optional<std::string>& encoding, CliConsole& console) {
    if (!encoding) return true;
    if (*encoding == "utf-8") {
        console.TextAsUtf8();
        return true;
    }
    if (*encoding == "cp932") return true;
    console.Error("zelkor: --encoding " + Quoted(*encoding) + ": use cp932 or utf-8");
    return false;
}

// Reads the value of option `name`: "--name VALUE" or "--name=VALUE". False, with the error
// printed, when it is missing or given twice.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<std::string>& value, CliConsole& console) {
    const std::string& arg = args[i];
    std::string text;
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        text = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
        text = args[++i];
    } else {
        console.Error("zelkor: " + std::string(name) + " needs a value");
        return false;
    }
    if (value.has_value()) {
        console.Error("zelkor: " + std::string(name) + " is given twice");
        return false;
    }
    value = std::move(text);
    return true;
}

bool IsOption(const std::string& arg, std::string_view name) {
    return arg == name || (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                           arg[name.size()] == '=');
}

// Reads a page command's category (argument `categoryAt`) and the options after it: the page's
// boxes, --sort, -o, --encoding and, where `snapshotOption` allows it, --snapshot.
bool ParsePageOptions(const std::vector<std::string>& args, std::size_t categoryAt,
                      bool snapshotOption, ExportOptions& options, CliConsole& console) {
    if (args.size() <= categoryAt || args[categoryAt].empty() || args[categoryAt][0] == '-') {
        console.Error("zelkor: " + args[0] +
                      " needs a category: young, racehorses, stallions or broodmares");
        return false;
    }
    const std::string& name = args[categoryAt];
    for (const CategoryName& category : kCategories) {
        if (name == category.name) options.category = &category;
    }
    if (options.category != nullptr) options.page = PageKindOfTab(options.category->tabIndex);
    if (options.category == nullptr || options.page == nullptr) {
        console.Error("zelkor: unknown category " + Quoted(name) +
                      " (young, racehorses, stallions or broodmares)");
        return false;
    }
    for (std::size_t i = categoryAt + 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const BoxOption* box = nullptr;
        for (const BoxOption& candidate : kBoxOptions) {
            if (arg == candidate.option) box = &candidate;
        }
        if (box != nullptr) {
            const FilterBox* pageBox = nullptr;
            for (const FilterBox& b : PageFilterBoxes(options.page->category)) {
                if (std::string_view(b.caption) == box->caption) pageBox = &b;
            }
            if (pageBox == nullptr) {
                console.Error("zelkor: " + arg + ": the " + options.category->name +
                              " page has no box " + Cp932ToUtf8(box->caption));
                return false;
            }
            options.boxes.Set(pageBox->controlId, true);
            continue;
        }
        bool ok = true;
        if (IsOption(arg, "--sort")) {
            ok = TakeValue(args, i, "--sort", options.sort, console);
        } else if (IsOption(arg, "--encoding")) {
            ok = TakeValue(args, i, "--encoding", options.encoding, console);
        } else if (snapshotOption && IsOption(arg, "--snapshot")) {
            ok = TakeValue(args, i, "--snapshot", options.snapshot, console);
        } else if (IsOption(arg, "-o") || IsOption(arg, "--output")) {
            ok = TakeValue(args, i, arg.rfind("--output", 0) == 0 ? "--output" : "-o",
                           options.output, console);
        } else {
            console.Error("zelkor: unknown option " + Quoted(arg) + " (see zelkor --help)");
            return false;
        }
        if (!ok) return false;
    }
    if (!TextEncodingOk(options.encoding, console)) return false;
    if (options.output && options.output->empty()) {
        console.Error("zelkor: -o needs a file name");
        return false;
    }
    // "-o -" is standard output, as no -o at all.
    if (options.output && *options.output == kStandardOutputName) options.output.reset();
    if (options.snapshot && options.snapshot->empty()) {
        console.Error("zelkor: --snapshot needs a file name");
        return false;
    }
    return true;
}

// The list-view columns of the header clicks in `keys`: each a header text as the page shows it
// or a list-view column number, comma-separated.
bool ParseSortKeys(const std::string& keys, const ColumnTable& table, std::int32_t shown,
                   const char* pageName, std::vector<std::int32_t>& clicks, CliConsole& console) {
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = keys.find(',', at);
        const std::string key =
            keys.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (key.empty()) {
            console.Error("zelkor: --sort " + Quoted(keys) + ": an empty key");
            return false;
        }
        std::int32_t column = -1;
        if (key.find_first_not_of("0123456789") == std::string::npos) {
            std::int32_t number = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
            if (error != std::errc() || end != key.data() + key.size() || number >= shown) {
                console.Error("zelkor: --sort " + Quoted(key) + ": the " + pageName +
                              " page has list columns 0 to " + std::to_string(shown - 1));
                return false;
            }
            column = number;
        } else {
            std::string header;
            if (Utf8ToCp932(key, header)) {
                for (std::int32_t c = 0; c < shown && column < 0; ++c) {
                    const auto catalogue = CatalogueColumnOf(table, c);
                    if (catalogue && header == table.Entry(*catalogue).header) column = c;
                }
            }
            if (column < 0) {
                console.Error("zelkor: --sort " + Quoted(key) + ": the " + pageName +
                              " page has no column of that name");
                return false;
            }
        }
        clicks.push_back(column);
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

int Fail(CliConsole& console, ResultCode code) {
    console.Error("zelkor: " + ResultText(code));
    return kExitFailure;
}

// Loads the snapshot `file` into `memory` and `addresses`. False, with the error printed, when it
// cannot be loaded.
bool LoadSnapshotFile(const std::string& file, ImageMemory& memory,
                      std::uint32_t (&addresses)[kGameValueCount], CliConsole& console) {
    const SnapshotStatus status = LoadSnapshot(PathOf(file), memory, addresses);
    if (status == SnapshotStatus::Ok) return true;
    console.Error("zelkor: " + file + ": " + SnapshotStatusText(status));
    return false;
}

// The page's own refresh (rows read under the boxes' filter, subParamTotal, the sort history
// of a fresh page, positions, the game closed on every path), then the header clicks. The game
// is the snapshot in `snapshot`, or the running game when it is null. False, with the page's
// message printed, when the refresh failed.
bool ReadPage(GameMemory* snapshot, const std::uint32_t (&addresses)[kGameValueCount],
              const ExportOptions& options, const ColumnTable& table,
              const std::vector<std::int32_t>& clicks, PageRows& page, CliConsole& console) {
    const HorseCategory category = options.page->category;
    CliRefresh refresh(snapshot, addresses, BuildHorseFilter(category, options.boxes));
    if (RefreshPage(*options.page, table, page, refresh) != ResultCode::Success) {
        console.Error("zelkor: " + refresh.message);
        return false;
    }
    for (std::int32_t column : clicks) {
        SortByHeaderClick(page.history, column, table, category, page.rows, page.rowCount);
    }
    return true;
}

// Writes `list` as CSV where the options say: the file of -o (replaced only once it is fully
// written) or standard output, in code page 932 or UTF-8.
int WriteList(CsvListSource& list, const ExportOptions& options, CliConsole& console) {
    const bool utf8 = options.encoding && *options.encoding == "utf-8";
    if (utf8 && !CanConvertCp932()) {
        console.Error(std::string("zelkor: --encoding utf-8: ") + kNoConverterText);
        return kExitFailure;
    }
    ResultCode code = ResultCode::Success;
    if (options.output) {
        const std::filesystem::path path = PathOf(*options.output);
        Utf8FileSystem utf8Files(SystemFileSystem());
        OutputFileSystem& files =
            utf8 ? static_cast<OutputFileSystem&>(utf8Files) : SystemFileSystem();
        code = ExportListToCsv(list, path.c_str(), files);
    } else if (utf8) {
        Utf8OutputFile out(console.Output());
        code = WriteCsv(list, out);
    } else {
        code = WriteCsv(list, console.Output());
    }
    if (code != ResultCode::Success) return Fail(console, code);
    return kExitSuccess;
}

// The page's columns, inserted in catalogue order (the display order does not matter here), and
// the header clicks of --sort. False, with the error printed, for a sort key the page lacks.
bool PageColumns(const ExportOptions& options, ColumnTable& table,
                 std::vector<std::int32_t>& clicks, CliConsole& console) {
    const std::int32_t shown = BuildPageColumns(table, options.page->category);
    return !options.sort ||
           ParseSortKeys(*options.sort, table, shown, options.category->name, clicks, console);
}

int Export(const std::vector<std::string>& args, CliConsole& console) {
    ExportOptions options;
    if (!ParsePageOptions(args, 1, true, options, console)) return kExitUsage;
    ColumnTable table;
    std::vector<std::int32_t> clicks;
    if (!PageColumns(options, table, clicks, console)) return kExitUsage;

    ImageMemory snapshot;
    std::uint32_t addresses[kGameValueCount] = {};
    if (options.snapshot) {
        if (!LoadSnapshotFile(*options.snapshot, snapshot, addresses, console)) {
            return kExitFailure;
        }
    } else {
#ifndef _WIN32
        console.Error(
            "zelkor: reading the running game needs Windows; give a snapshot with --snapshot "
            "FILE");
        return kExitFailure;
#endif
    }

    PageRows page;
    if (!ReadPage(options.snapshot ? &snapshot : nullptr, addresses, options, table, clicks, page,
                  console)) {
        return kExitFailure;
    }
    RowListSource list(page.rows, page.rowCount, options.page->category, table);
    return WriteList(list, options, console);
}

// The horses of a page that changed between two snapshots, as the new state's CSV with the
// column that says what changed.
int Diff(const std::vector<std::string>& args, CliConsole& console) {
    if (args.size() < 3 || args[1].empty() || args[1][0] == '-' || args[2].empty() ||
        args[2][0] == '-') {
        console.Error("zelkor: diff needs two snapshot files, the old one first");
        return kExitUsage;
    }
    ExportOptions options;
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
    return WriteList(list, options, console);
}

// Captures what a refresh of any category can read through the open game link, and saves it.
int CaptureAndSave(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount],
                   const std::string& file, CliConsole& console) {
    ImageMemory image;
    SnapshotStatus status = CaptureRanges(memory, GameSnapshotRanges(addresses, gameLink), image);
    CloseGame();
    if (status == SnapshotStatus::Ok) status = SaveSnapshot(PathOf(file), image, addresses);
    if (status != SnapshotStatus::Ok) {
        console.Error("zelkor: " + file + ": " + SnapshotStatusText(status));
        return kExitFailure;
    }
    std::uint64_t bytes = 0;
    for (const ImageMemory::Region& region : image.Regions()) bytes += region.bytes.size();
    return PrintReport(console,
                       file + ": " + std::to_string(image.Regions().size()) + " regions, " +
                           std::to_string(bytes) + " bytes of game memory\n",
                       kExitSuccess);
}

bool TakeFileArgument(const std::vector<std::string>& args, CliConsole& console) {
    if (args.size() < 2 || args[1].empty() || args[1][0] == '-') {
        console.Error("zelkor: " + args[0] + " needs a file name");
        return false;
    }
    return true;
}

int DemoSnapshot(const std::vector<std::string>& args, CliConsole& console) {
    if (!TakeFileArgument(args, console)) return kExitUsage;
    std::uint32_t seed = kDemoSeed;
    std::optional<std::string> seedText;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (!IsOption(args[i], "--seed")) {
            console.Error("zelkor: unknown option " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
        if (!TakeValue(args, i, "--seed", seedText, console)) return kExitUsage;
        const char* end = seedText->data() + seedText->size();
        const auto [at, error] = std::from_chars(seedText->data(), end, seed);
        if (seedText->empty() || error != std::errc() || at != end) {
            console.Error("zelkor: --seed " + Quoted(*seedText) + ": not a number 0 to 4294967295");
            return kExitUsage;
        }
    }
    auto world = std::make_unique<DemoWorld>();
    if (!BuildDemoWorld(seed, kDemoBase, *world)) {
        console.Error("zelkor: the demo world cannot be built");
        return kExitFailure;
    }
    const ResultCode code = OpenGameOn(world->memory, 0, world->addresses);
    if (code != ResultCode::Success) {
        CloseGame();
        return Fail(console, code);
    }
    return CaptureAndSave(world->memory, world->addresses, args[1], console);
}

int Snapshot(const std::vector<std::string>& args, CliConsole& console) {
    if (!TakeFileArgument(args, console)) return kExitUsage;
    if (args.size() > 2) {
        console.Error("zelkor: unknown argument " + Quoted(args[2]) + " (see zelkor --help)");
        return kExitUsage;
    }
#ifdef _WIN32
    std::uint32_t addresses[kGameValueCount] = {};
    const ResultCode code = OpenLiveGame(addresses);
    if (code != ResultCode::Success) {
        CloseGame();
        return Fail(console, code);
    }
    return CaptureAndSave(*gameLink.gameProcess, addresses, args[1], console);
#else
    console.Error("zelkor: snapshot reads the running game and needs Windows");
    return kExitFailure;
#endif
}

int Status(const std::vector<std::string>& args, CliConsole& console) {
    std::optional<std::string> encoding;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!IsOption(args[i], "--encoding")) {
            console.Error("zelkor: unknown argument " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
        if (!TakeValue(args, i, "--encoding", encoding, console)) return kExitUsage;
    }
    if (!TextEncodingOk(encoding, console)) return kExitUsage;
#ifdef _WIN32
    const ResultCode result = OpenGame();
    if (result != ResultCode::Success) {
        CloseGame();
        return Fail(console, result);
    }
    char line[64];
    std::snprintf(line, sizeof line, "WinningPost8: process %lu\n",
                  static_cast<unsigned long>(gameLink.gameProcessId));
    std::string text = line;
    for (int number = 1; number <= kGameValueCount; ++number) {
        std::snprintf(line, sizeof line, "%s = 0x%08X\n", AddressKey(number),
                      static_cast<unsigned>(GameValue(gameLink, number)));
        text += line;
    }
    CloseGame();
    return PrintReport(console, text, kExitSuccess);
#else
    console.Error("zelkor: status reads the running game and needs Windows");
    return kExitFailure;
#endif
}

// Checks the values of Zelkor.dat against the running game, or those of a snapshot.
int Check(const std::vector<std::string>& args, CliConsole& console) {
    std::optional<std::string> snapshot, encoding;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (IsOption(args[i], "--snapshot")) {
            if (!TakeValue(args, i, "--snapshot", snapshot, console)) return kExitUsage;
        } else if (IsOption(args[i], "--encoding")) {
            if (!TakeValue(args, i, "--encoding", encoding, console)) return kExitUsage;
        } else {
            console.Error("zelkor: unknown argument " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
    }
    if (!TextEncodingOk(encoding, console)) return kExitUsage;
    if (snapshot && snapshot->empty()) {
        console.Error("zelkor: --snapshot needs a file name");
        return kExitUsage;
    }
    DataCheckReport report;
    if (snapshot) {
        ImageMemory memory;
        std::uint32_t addresses[kGameValueCount] = {};
        if (!LoadSnapshotFile(*snapshot, memory, addresses, console)) return kExitFailure;
        report = CheckGameData(memory, addresses);
    } else {
#ifdef _WIN32
        const ResultCode code = CheckRunningGame(report);
        if (code != ResultCode::Success) return Fail(console, code);
#else
        console.Error(
            "zelkor: check reads the running game and needs Windows; give a snapshot with "
            "--snapshot FILE");
        return kExitFailure;
#endif
    }
    return PrintCp932Report(console, DataCheckText(report),
                            report.AllFine() ? kExitSuccess : kExitFailure);
}

}  // namespace

std::string CliUsage() {
    return Utf8(
        u8"usage: zelkor COMMAND ...\n"
        u8"\n"
        u8"  zelkor export CATEGORY [options]   write the CSV that the category's page exports\n"
        u8"  zelkor diff OLD NEW CATEGORY [options]\n"
        u8"                                     the category's horses that changed between two\n"
        u8"                                     snapshots (see below)\n"
        u8"  zelkor snapshot FILE               capture the running game into a snapshot "
        u8"(Windows)\n"
        u8"  zelkor demo-snapshot FILE [--seed N]\n"
        u8"                                     write the simulated game's world as a snapshot\n"
        u8"                                     (seed 8 by default, as WP8.EXE)\n"
        u8"  zelkor status [--encoding ENC]     find the running game and print the fifteen\n"
        u8"                                     values Zelkor.dat locates (Windows)\n"
        u8"  zelkor check [--snapshot FILE] [--encoding ENC]\n"
        u8"                                     check that the fifteen values of Zelkor.dat fit\n"
        u8"                                     the running game (Windows) or a snapshot: where\n"
        u8"                                     each leads and whether its tables look right\n"
        u8"  zelkor --help                      this text\n"
        u8"  zelkor --version                   the version\n"
        u8"\n"
        u8"CATEGORY: young, racehorses, stallions or broodmares.\n"
        u8"\n"
        u8"export reads the running game through Zelkor.dat beside zelkor (Windows), or:\n"
        u8"  --snapshot FILE     a snapshot instead of the running game (any system)\n"
        u8"The page's check boxes (each only where the page has it):\n"
        u8"  --jp                日  Japanese horses\n"
        u8"  --us                米  American horses\n"
        u8"  --eu                欧  European horses\n"
        u8"  --own               自  the player's own horses\n"
        u8"  --age0, --age1      0, 1  ages of young horses\n"
        u8"  --age2, --age3      2, 3  ages of racehorses\n"
        u8"  --older             古  racehorses of 4 and over\n"
        u8"  --se                セ  young horses of the selected owner\n"
        u8"  --growth            成長反映  apply the growth the game has in store (young, "
        u8"racehorses)\n"
        u8"  --kana              海外馬カナ  foreign horses' names in kana\n"
        u8"Output:\n"
        u8"  --sort KEYS         header clicks in order, comma-separated: each a header text\n"
        u8"                      as the page shows it (馬名, SP, ...) or a list column number\n"
        u8"                      from 0; the same header again reverses the order\n"
        u8"  -o FILE, --output FILE\n"
        u8"                      write to FILE instead of standard output: a file (or the\n"
        u8"                      file a link names) is replaced only once it is fully\n"
        u8"                      written and keeps its permissions; a device or a pipe is\n"
        u8"                      written directly; a name of an open descriptor\n"
        u8"                      (/dev/stdout, /dev/fd/N) is written through it, appending\n"
        u8"                      where it appends; - is standard output\n"
        u8"  --encoding ENC      cp932 (default, the page's own bytes) or utf-8 (with a\n"
        u8"                      byte-order mark)\n"
        u8"\n"
        u8"Messages and reports go to a terminal as its text; on Windows, redirected to a\n"
        u8"file or a pipe, they are written in the console's code page with CR LF, or as\n"
        u8"UTF-8 with --encoding utf-8 (status and check take it too).\n"
        u8"\n"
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
        u8"In that order: changed, 条件内へ, 新規, 条件外へ, 消滅.\n"
        u8"\n"
        u8"Exit status: 0 done, 1 the game, a snapshot or the output failed, 2 a wrong command "
        u8"line.\n"
        u8"check exits with 0 only when all fifteen values are fine, 1 otherwise.\n");
}

std::string CliVersion() {
    return ZELKOR_PRODUCT_NAME " " ZELKOR_VERSION_TEXT "\n";
}

int RunCli(const std::vector<std::string>& args, CliConsole& console) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return PrintReport(console, CliUsage(), kExitSuccess);
        }
    }
    for (const std::string& arg : args) {
        if (arg == "--version") {
            return PrintReport(console, CliVersion(), kExitSuccess);
        }
    }
    if (args.empty()) {
        console.Error("zelkor: no command given (see zelkor --help)");
        return kExitUsage;
    }
    const std::string& command = args[0];
    if (command == "export") return Export(args, console);
    if (command == "diff") return Diff(args, console);
    if (command == "snapshot") return Snapshot(args, console);
    if (command == "demo-snapshot") return DemoSnapshot(args, console);
    if (command == "status") return Status(args, console);
    if (command == "check") return Check(args, console);
    console.Error("zelkor: unknown command " + Quoted(command) + " (see zelkor --help)");
    return kExitUsage;
}
