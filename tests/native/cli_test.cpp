// The command-line tool end to end, in-process: exports from a generated snapshot compared with
// what the page's export writes for the rows the demo world must give, header clicks, encodings,
// and the errors of a wrong command line or a damaged snapshot.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "base/version.h"
#include "demo/demo_process.h"
#include "demo/world_builder.h"
#include "gamelink/address_file.h"
#include "gamelink/snapshot.h"
#include "pages/list_export.h"
#include "presentation/row_ordering.h"
#include "tests/support/expected_rows.h"
#include "tests/support/memory_console.h"
#include "tests/support/whole_file.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "tests/support/pipe_reader.h"
#endif

namespace fs = std::filesystem;

namespace {

// UTF-8 text as the user types it (narrow literals in this build are code page 932).
std::string U8(const char8_t* text) {
    // In C++20 a u8 literal is an array of char8_t, which does not convert to const char*. The
    // cast changes only the type, and the bytes stay UTF-8 whatever the code page of the narrow
    // literals.
    return reinterpret_cast<const char*>(text);
}

// Binary mode keeps Windows from turning each "\n" into "\r\n", which would alter snapshot bytes.
// The stream is a temporary, so the file is flushed and closed before this returns and a run of
// the tool can read it at once. An existing file is replaced.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The demo world's snapshot, written once by the tool itself, and the builder's model of the
// same world for the rows every reader must give.
struct DemoSnapshot {
    fs::path folder;
    fs::path file;
    demo::WorldBuilder builder;
    DemoWorld world;
    int status = -1;
    std::string errors;

    DemoSnapshot() {
        // A random folder name keeps test processes that run side by side out of each other's
        // files.
        std::random_device random;
        folder = fs::temp_directory_path() / ("zelkor-cli-" + std::to_string(random()));
        fs::create_directories(folder);
        file = folder / "demo.zsnap";
        MemoryConsole console;
        // The outcome is stored because a constructor cannot use ASSERT_*, which returns from the
        // function. SetUp checks the status and shows these errors.
        status = RunCli({"demo-snapshot", file.string()}, console);
        errors = console.errors;
        // The 8 and the base address must give the same world that demo-snapshot writes when no
        // --seed is given. If either side changes alone, PageCsv expects rows that the exported
        // snapshot does not hold.
        DescribeDemoWorld(8, builder);
        builder.Build(0x10000000, world);
    }
};

DemoSnapshot& Demo() {
    // Built on the first call and shared from then on. The object is never deleted, so nothing of
    // it is destroyed at exit; its folder is removed by TearDownTestSuite instead.
    static DemoSnapshot* demo = new DemoSnapshot;
    return *demo;
}

// The tests of this fixture share one snapshot and one folder. They may run in any order because
// none writes to demo.zsnap and the files they do create have their own names; a new test should
// keep to that.
class CliTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        // With an error_code, remove_all reports a failure instead of throwing, so a file that
        // cannot be deleted does not fail the suite.
        std::error_code ignored;
        fs::remove_all(Demo().folder, ignored);
    }
    // A fatal failure here skips the test body. If the demo snapshot could not be written, the
    // tests fail with the tool's own error rather than with misleading ones about their exports.
    void SetUp() override { ASSERT_EQ(Demo().status, kExitSuccess) << Demo().errors; }
    static std::string Snapshot() { return Demo().file.string(); }
};

// What the page writes after a refresh with `filter` and the header clicks `clicks` (list-view
// columns), from the rows the world must give.
std::string PageCsv(HorseCategory category, HorseFilter filter,
                    const std::vector<std::int32_t>& clicks) {
    // The rows come from the builder's model and not from the snapshot, so a mistake in how the
    // tool reads a snapshot cannot hide by appearing on both sides of the comparison.
    std::vector<HorseRow> rows = demo::ExpectedRows(Demo().builder, Demo().world, category, filter);
    for (HorseRow& r : rows) {
        // The total is kept in eight bits, so it wraps: seven values of 40 sum to 280 and are
        // stored as 24. It is set before sorting and writing so that both see the same value.
        r.subParamTotal = static_cast<std::uint8_t>(r.power + r.flexibility + r.burst + r.guts +
                                                    r.wisdom + r.mentality + r.health);
    }
    ColumnTable table;
    BuildPageColumns(table, category);
    const auto count = static_cast<std::int32_t>(rows.size());
    // Stamped while the rows are still in the order of the refresh. After the sorting below, the
    // indices would number a different order.
    StampListIndices(rows.data(), count);
    // One history serves all the clicks of a case, which is how a repeated column is recognised:
    // with clicks {3, 1, 3} the last click finds column 3 already used and reverses it. A new
    // history for each click would lose that.
    SortHistory history;
    ResetSortHistory(history);
    for (std::int32_t c : clicks)
        SortByHeaderClick(history, c, table, category, rows.data(), count);
    MemoryFile out;
    // EXPECT and not ASSERT, because ASSERT_* needs a function that returns void.
    EXPECT_EQ(WriteRowsCsv(rows.data(), count, category, table, out), ResultCode::Success);
    return out.bytes;
}

// Splits at every comma and knows no quoting, so it suits only lines whose fields hold no comma.
// "a,,b" gives three fields with an empty one in the middle, and an empty line gives one empty
// field. Splitting code page 932 bytes this way works because the second byte of a two-byte
// character is 0x40 or above and so never a comma (0x2C).
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = line.find(',', at);
        // For the last field comma is npos, and npos - at is still at least as long as what
        // remains, so substr takes the rest of the line.
        fields.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) return fields;
        at = comma + 1;
    }
}

TEST_F(CliTest, ExportsTheSameBytesAsThePageForEveryCategoryAndFilter) {
    const struct {
        const char* category;
        HorseCategory value;
        std::vector<std::string> boxes;
        // The same choice as boxes, written as the page's filter; the two must be kept in step by
        // hand. For example --eu alone gives 0x04 in the second number, --us with --eu gives 0x06,
        // and a row with no country box has 0x08 there.
        HorseFilter filter;
        // The same sorting as sort, as column numbers for PageCsv. In the broodmares row "SP,齢,3"
        // pairs with {3, 1, 3}, so a header text and a number can name the same column.
        std::vector<std::int32_t> clicks;
        std::string sort;
    } cases[] = {
        {"young", YoungHorseCategory, {}, {0xFF, 0x08, 0x08, 0, 0}, {}, ""},
        {"young", YoungHorseCategory, {"--se", "--jp"}, {0xFF, 0x01, 0x04, 0, 0}, {}, ""},
        {"young",
         YoungHorseCategory,
         {"--age0", "--own", "--growth"},
         {0x01, 0x08, 0x01, 1, 0},
         {},
         ""},
        {"racehorses", RacehorseCategory, {}, {0xFF, 0x08, 0x08, 0, 0}, {3, 0}, "3,0"},
        {"racehorses",
         RacehorseCategory,
         {"--older", "--us", "--eu", "--growth", "--kana"},
         {0x30, 0x06, 0x08, 1, 1},
         {},
         ""},
        {"stallions", StallionCategory, {"--own"}, {0, 0x08, 0x01, 0, 0}, {}, ""},
        {"stallions", StallionCategory, {"--kana", "--eu"}, {0, 0x04, 0x08, 0, 1}, {}, ""},
        // Header texts and numbers mixed; the second click on SP reverses it.
        {"broodmares", BroodmareCategory, {}, {0, 0x08, 0x08, 0, 0}, {3, 1, 3}, U8(u8"SP,齢,3")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"export", c.category, "--snapshot", Snapshot()};
        args.insert(args.end(), c.boxes.begin(), c.boxes.end());
        // Without a sort the option is left out altogether, so those cases also check the order of
        // a list on which no header was clicked.
        if (!c.sort.empty()) args.insert(args.end(), {"--sort", c.sort});
        const CliRun run = Zelkor(args);
        ASSERT_EQ(run.status, kExitSuccess) << c.category << "\n" << run.console.errors;
        const std::string expected = PageCsv(c.value, c.filter, c.clicks);
        // Two lists with nothing but a header would compare equal and prove nothing, so the
        // expected list must have at least one row after it.
        EXPECT_GT(CrLfLines(expected).size(), 1u) << c.category << ": the case lists no horse";
        // Compared inside EXPECT_TRUE so that a mismatch names the case instead of printing two
        // whole lists of code page 932 bytes.
        EXPECT_TRUE(run.console.out.bytes == expected)
            << c.category << " " << ::testing::PrintToString(c.boxes);
        EXPECT_EQ(run.console.errors, "");
    }
}

TEST_F(CliTest, ClickingAHeaderTwiceReversesIt) {
    // 馬番号, the horse's slot in its table: unique, so the order is exact.
    const CliRun once =
        Zelkor({"export", "stallions", "--snapshot", Snapshot(), "--sort", U8(u8"馬番号")});
    const CliRun twice =
        Zelkor({"export", "stallions", "--snapshot", Snapshot(), "--sort", U8(u8"馬番号,馬番号")});
    ASSERT_EQ(once.status, kExitSuccess) << once.console.errors;
    ASSERT_EQ(twice.status, kExitSuccess) << twice.console.errors;
    // The key was typed in UTF-8, but the output is code page 932 by default, so the header is
    // compared with a narrow literal. The field is looked up by its text, which leaves the test
    // independent of the column order.
    const std::vector<std::string> header = Fields(CrLfLines(once.console.out.bytes)[0]);
    std::size_t numberField = 0;
    while (numberField < header.size() && header[numberField] != "馬番号") ++numberField;
    ASSERT_LT(numberField, header.size());

    const auto numbers = [&](const std::string& bytes) {
        std::vector<long> values;
        const std::vector<std::string> lines = CrLfLines(bytes);
        // Starts at 1 to pass over the header line. A row that is too short makes at() throw and a
        // field that is not a number makes stol throw, and either fails the test.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            values.push_back(std::stol(Fields(lines[i]).at(numberField)));
        }
        return values;
    };
    const std::vector<long> ascending = numbers(once.console.out.bytes);
    std::vector<long> descending = numbers(twice.console.out.bytes);
    // A list of one or no rows is sorted in both directions, so the checks below need a list of
    // some length to mean anything.
    ASSERT_GT(ascending.size(), 10u);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    // The second list read backwards must equal the first, which also shows that reversing neither
    // drops nor repeats a row.
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(ascending, descending);
}

TEST_F(CliTest, FileAndUtf8OutputCarryTheSameList) {
    const fs::path cp932File = Demo().folder / "mares.csv";
    const fs::path utf8File = Demo().folder / "mares-utf8.csv";
    // The export must replace a file that is already there, not append to it or refuse it.
    WriteBytes(utf8File, "old contents");
    const CliRun stream = Zelkor({"export", "broodmares", "--snapshot", Snapshot(), "--jp"});
    const CliRun toFile = Zelkor(
        {"export", "broodmares", "--snapshot", Snapshot(), "--jp", "-o", cp932File.string()});
    // The options stand in another order here and use the "--name=value" form and the long
    // --output, so the same export also covers those spellings.
    const CliRun utf8 = Zelkor({"export", "broodmares", "--jp", "--encoding", "utf-8",
                                "--snapshot=" + Snapshot(), "--output=" + utf8File.string()});
    const CliRun utf8Stream =
        Zelkor({"export", "broodmares", "--jp", "--encoding=utf-8", "--snapshot", Snapshot()});
    for (const CliRun* run : {&stream, &toFile, &utf8, &utf8Stream}) {
        ASSERT_EQ(run->status, kExitSuccess) << run->console.errors;
    }
    EXPECT_TRUE(toFile.console.out.bytes.empty());
    EXPECT_TRUE(ReadWholeFile(cp932File) == stream.console.out.bytes);
    // The UTF-8 form is the same list converted, with the three-byte byte order mark in front. The
    // code page 932 form has no mark.
    const std::string utf8Bytes = "\xEF\xBB\xBF" + Cp932ToUtf8(stream.console.out.bytes);
    EXPECT_TRUE(ReadWholeFile(utf8File) == utf8Bytes);
    EXPECT_TRUE(utf8Stream.console.out.bytes == utf8Bytes);
    // The expected bytes were themselves made with Cp932ToUtf8, so the start of the header is also
    // checked against text typed as UTF-8. Position 3 is just past the byte order mark.
    EXPECT_EQ(utf8Bytes.substr(3, U8(u8"馬名,").size()), U8(u8"馬名,"));
}

#ifndef _WIN32
// A pipe given as the output (as `-o /dev/stdout` is, into a pipe) receives the list in either
// encoding and stays a pipe.
TEST_F(CliTest, APipeGivenAsTheOutputReceivesTheListInEitherEncoding) {
    const fs::path pipe = Demo().folder / "list.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const CliRun stream = Zelkor({"export", "stallions", "--snapshot", Snapshot()});
    ASSERT_EQ(stream.status, kExitSuccess) << stream.console.errors;
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"cp932", stream.console.out.bytes},
        {"utf-8", "\xEF\xBB\xBF" + Cp932ToUtf8(stream.console.out.bytes)},
    };
    for (const auto& c : cases) {
        // Opening a pipe for writing waits until someone has it open for reading, so the reader
        // must exist before the tool runs. Each case needs a new one, since a reader's input ends
        // when the tool closes the pipe.
        PipeReader reader(pipe);
        const CliRun run = Zelkor({"export", "stallions", "--snapshot", Snapshot(), "--encoding",
                                   c.encoding, "-o", pipe.string()});
        EXPECT_EQ(run.status, kExitSuccess) << c.encoding << run.console.errors;
        EXPECT_TRUE(reader.Received() == c.bytes) << c.encoding;
    }
    // symlink_status looks at the path itself. Output written to a temporary file and then renamed
    // over the pipe would leave a regular file here.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    fs::remove(pipe);
}
#endif

TEST_F(CliTest, AnOutputThatCannotBeWrittenFailsWithTheExportMessage) {
    const fs::path folder = Demo().folder / "a-folder.csv";
    // A folder cannot be opened as a file to write, even by a user whom file permissions do not
    // stop, so the failure is the same for everyone who runs the test.
    fs::create_directories(folder);
    const CliRun run =
        Zelkor({"export", "stallions", "--snapshot", Snapshot(), "-o", folder.string()});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.console.errors, "zelkor: " + U8(u8"ファイルの出力に失敗しました。") + "\n");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(CliTest, LocateWritesTheFileItFoundAndKeepsTheOldOne) {
    const fs::path whole = Demo().folder / "whole.zsnap";
    // locate needs a snapshot taken with --whole; the shared demo snapshot is refused further down
    // for that reason.
    ASSERT_EQ(Zelkor({"demo-snapshot", whole.string(), "--whole"}).status, kExitSuccess);
    const fs::path written = Demo().folder / "Zelkor.dat";
    WriteBytes(written, "[DATA]\r\nDATA01=1\r\n");

    const CliRun run = Zelkor({"locate", "--snapshot", whole.string(), "-o", written.string()});
    EXPECT_EQ(run.status, kExitSuccess) << run.console.errors;
    DemoProcess process;
    // The same demo game built in memory. Its static bytes give the true contents of the words
    // that locate names.
    ASSERT_TRUE(BuildDemoProcess({}, process));
    const std::string file = ReadWholeFile(written);
    // Each word written holds what the game's own word holds (a table's address stands in other
    // static words too; any of them is right).
    const auto held = [&process](std::uint32_t word) -> std::uint64_t {
        // Looks the word up in both static areas. The result is 64 bits wide so that 2^32 can mean
        // "not found": no 32-bit table address equals it, and the comparison below then fails.
        for (const auto& [start, bytes] : {std::pair{process.staticAddress, &process.statics},
                                           std::pair{process.bssAddress, &process.bss}}) {
            // The first test keeps word - start from wrapping below zero. The + 4 demands that the
            // whole word fits: in an area of 0x100 bytes offset 0xFC is accepted and 0xFD is not.
            if (word >= start && word - start + 4 <= bytes->size()) {
                std::uint32_t value = 0;
                std::memcpy(&value, bytes->data() + (word - start), 4);
                return value;
            }
        }
        return std::uint64_t{1} << 32;  // no static word
    };
    for (int key = 1; key <= kGameValueCount; ++key) {
        // The line break in front ties the match to the start of a line, so a key mentioned within
        // a comment line is not taken for its entry.
        const std::string name = std::string("\r\n") + AddressKey(key) + "=";
        const std::size_t at = file.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        // The value is the eight hexadecimal digits right after the equals sign.
        const auto word =
            static_cast<std::uint32_t>(std::stoul(file.substr(at + name.size(), 8), nullptr, 16));
        EXPECT_EQ(held(word), process.world.values[key - 1]) << AddressKey(key);
    }
    EXPECT_EQ(ReadWholeFile(Demo().folder / "Zelkor.dat.bak"), "[DATA]\r\nDATA01=1\r\n");
    EXPECT_NE(run.console.errors.find(U8(u8"に書きました。元のファイルは ")), std::string::npos)
        << run.console.errors;
    EXPECT_NE(run.console.errors.find("Zelkor.dat.bak " + U8(u8"に残しました。")),
              std::string::npos)
        << run.console.errors;

    // Run again, the file already holds what is found: it is left alone, and so is the backup.
    const CliRun again = Zelkor({"locate", "--snapshot", whole.string(), "-o", written.string()});
    EXPECT_EQ(again.status, kExitSuccess) << again.console.errors;
    EXPECT_NE(again.console.errors.find(U8(u8"書き換えていません")), std::string::npos);
    EXPECT_EQ(ReadWholeFile(written), file);
    EXPECT_EQ(ReadWholeFile(Demo().folder / "Zelkor.dat.bak"), "[DATA]\r\nDATA01=1\r\n");
    EXPECT_FALSE(fs::exists(Demo().folder / "Zelkor.dat.bak2"));

    // "-o -": the file once on standard output, the report on standard error, no file "-".
    const CliRun out = Zelkor({"locate", "--snapshot", whole.string(), "-o", "-"});
    EXPECT_EQ(out.status, kExitSuccess) << out.console.errors;
    EXPECT_EQ(out.console.out.bytes, file);
    EXPECT_NE(out.console.errors.find("; DATA01 "), std::string::npos);
    EXPECT_FALSE(fs::exists("-"));

    // The shared snapshot is not a whole one. The command must fail with nothing on standard
    // output, so that a redirected file does not receive half an answer.
    const CliRun old = Zelkor({"locate", "--snapshot", Snapshot(), "-o", "-"});
    EXPECT_EQ(old.status, kExitFailure);
    EXPECT_NE(old.console.errors.find(U8(u8"丸ごとのスナップショットではありません")),
              std::string::npos);
    EXPECT_EQ(old.console.out.bytes, "");
#ifndef _WIN32
    // With no --snapshot the tool turns to the running game. On Windows the result would depend on
    // whether the game is running, so this is checked only elsewhere.
    const CliRun live = Zelkor({"locate"});
    EXPECT_EQ(live.status, kExitFailure);
    EXPECT_NE(live.console.errors.find(U8(u8"Windows が要ります")), std::string::npos);
#endif
}

TEST(CliUsage, WrongCommandLinesNameTheBadArgument) {
    const struct {
        std::vector<std::string> args;
        // A part of the error text, enough to show that the message points at the argument at
        // fault and not merely that something was wrong.
        std::string named;
    } cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "'frobnicate'"},
        {{"export"}, "needs a category"},
        {{"export", "--jp"}, "needs a category"},
        {{"export", "foals"}, "'foals'"},
        {{"export", "stallions", "--growth"},
         U8(u8"--growth: the stallions page has no box 成長反映")},
        {{"export", "young", "--older"}, U8(u8"--older: the young page has no box 古")},
        {{"export", "racehorses", "--se"}, "--se"},
        {{"export", "broodmares", "--age0"}, "--age0"},
        {{"export", "young", "--bogus"}, "'--bogus'"},
        {{"export", "young", "--sort"}, "--sort needs a value"},
        {{"export", "young", "--sort", "a", "--sort", "b"}, "--sort is given twice"},
        {{"export", "young", "--sort", U8(u8"馬名,,SP")}, "empty key"},
        {{"export", "young", "--sort", "99"}, "'99'"},
        {{"export", "young", "--sort", U8(u8"受胎")}, U8(u8"'受胎'")},  // a broodmare column
        {{"export", "young", "--sort", "\xFF"}, "'\xFF'"},              // not UTF-8
        {{"export", "young", "--encoding", "latin1"}, "'latin1'"},
        {{"export", "young", "-o", ""}, "-o needs a file name"},
        {{"snapshot"}, "snapshot needs a file name"},
        {{"demo-snapshot", "x.zsnap", "--seed", "eight"}, "'eight'"},
        {{"demo-snapshot", "x.zsnap", "--fast"}, "'--fast'"},
        {{"status", "now"}, "'now'"},
        {{"check", "now"}, "'now'"},
        {{"check", "--snapshot"}, "--snapshot needs a value"},
        {{"check", "--snapshot="}, "--snapshot needs a file name"},
        {{"locate", "--snapshot", "x.zsnap", "--now"}, "'--now'"},
        {{"locate", "--snapshot", "x.zsnap", "-o="}, "need a file name"},
    };
    // Several cases name x.zsnap, which no test creates. They must still end as usage errors, so
    // the arguments have to be judged before a file is opened.
    for (const auto& c : cases) {
        const CliRun run = Zelkor(c.args);
        EXPECT_EQ(run.status, kExitUsage) << ::testing::PrintToString(c.args);
        EXPECT_NE(run.console.errors.find(c.named), std::string::npos)
            << ::testing::PrintToString(c.args) << " gave: " << run.console.errors;
        EXPECT_TRUE(run.console.out.bytes.empty());
    }
}

TEST(CliUsage, HelpListsEveryOption) {
    // --help has to win over the command in front of it: no snapshot is given, yet the run
    // succeeds and prints the same text as -h alone.
    const CliRun run = Zelkor({"export", "young", "--help"});
    EXPECT_EQ(run.status, kExitSuccess);
    for (const char* option :
         {"export",     "snapshot",  "demo-snapshot", "status",     "--snapshot", "--jp",
          "check",      "--us",      "--eu",          "--own",      "--age0",     "--age1",
          "--age2",     "--age3",    "--older",       "--se",       "--growth",   "--kana",
          "--sort",     "-o FILE",   "--output",      "--encoding", "--seed",     "young",
          "racehorses", "stallions", "broodmares"}) {
        EXPECT_NE(run.console.printed.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(Zelkor({"-h"}).console.printed, run.console.printed);
}

// The version's text and its numbers come from the one version in the build; they must agree.
TEST(CliUsage, VersionPrintsTheProductAndItsVersionWhereverItStands) {
    const std::string expected = "Zelkor " + std::to_string(ZELKOR_VERSION_MAJOR) + "." +
                                 std::to_string(ZELKOR_VERSION_MINOR) + "." +
                                 std::to_string(ZELKOR_VERSION_PATCH) + "\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"export", "young", "--version"}}) {
        const CliRun run = Zelkor(args);
        EXPECT_EQ(run.status, kExitSuccess);
        EXPECT_EQ(run.console.printed, expected);
        EXPECT_TRUE(run.console.errors.empty());
        // The version goes through the console's printed text; the byte stream that carries lists
        // stays empty.
        EXPECT_TRUE(run.console.out.bytes.empty());
    }
    EXPECT_NE(Zelkor({"--help"}).console.printed.find("--version"), std::string::npos);
}

TEST_F(CliTest, DamagedOrUnreadableSnapshotsAreRefusedWithNothingWritten) {
    const std::string good = ReadWholeFile(Demo().file);
    // Makes sure the cuts and changed bytes below fall inside the file; cutting a file of 40 bytes
    // or fewer to 40 would not shorten it.
    ASSERT_GT(good.size(), 1000u);
    std::string badMagic = good;
    // Each damaged copy differs from the good snapshot in one respect only, so the status it gives
    // has a single cause: byte 0 belongs to the magic and byte 8 to the version.
    badMagic[0] = 'X';
    std::string badVersion = good;
    badVersion[8] = 3;
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"truncated.zsnap", good.substr(0, good.size() - 1),
         SnapshotStatusText(SnapshotStatus::Truncated)},
        {"header.zsnap", good.substr(0, 40), SnapshotStatusText(SnapshotStatus::Truncated)},
        {"magic.zsnap", badMagic, SnapshotStatusText(SnapshotStatus::BadMagic)},
        {"version.zsnap", badVersion, SnapshotStatusText(SnapshotStatus::BadVersion)},
        {"trailing.zsnap", good + "x", SnapshotStatusText(SnapshotStatus::TrailingBytes)},
        {"empty.zsnap", "", SnapshotStatusText(SnapshotStatus::Truncated)},
    };
    // One output path serves all the cases, since none may create it. If one did, the cases after
    // it would fail as well, so look at the first failure.
    const fs::path out = Demo().folder / "refused.csv";
    for (const auto& c : cases) {
        const fs::path file = Demo().folder / c.name;
        WriteBytes(file, c.bytes);
        const CliRun run =
            Zelkor({"export", "young", "--snapshot", file.string(), "-o", out.string()});
        EXPECT_EQ(run.status, kExitFailure) << c.name;
        EXPECT_NE(run.console.errors.find(c.message), std::string::npos)
            << c.name << " gave: " << run.console.errors;
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
    const CliRun missing =
        Zelkor({"export", "young", "--snapshot", (Demo().folder / "none.zsnap").string()});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_NE(missing.console.errors.find(SnapshotStatusText(SnapshotStatus::OpenFailed)),
              std::string::npos);
}

TEST_F(CliTest, ASnapshotLackingATableFailsAsAFailedReadOfTheGame) {
    // The demo snapshot without the region that holds the broodmare table.
    ImageMemory memory;
    // These are not the tables' addresses but those of the game's words that hold them, so finding
    // a table takes one more read through memory.
    std::uint32_t addresses[kGameValueCount];
    ASSERT_EQ(LoadSnapshot(Demo().file, memory, addresses), SnapshotStatus::Ok);
    std::uint8_t word[4];
    ASSERT_TRUE(memory.Read(addresses[3], word, sizeof word));
    // Puts the word together lowest byte first, whatever the byte order of the host: the bytes 00
    // 20 40 10 give 0x10402000.
    const std::uint32_t broodmares = std::uint32_t{word[0]} | std::uint32_t{word[1]} << 8 |
                                     std::uint32_t{word[2]} << 16 | std::uint32_t{word[3]} << 24;
    ImageMemory partial;
    int dropped = 0;
    for (const ImageMemory::Region& region : memory.Regions()) {
        // True when the table starts inside this region. Comparing the start first keeps the
        // unsigned subtraction from wrapping, and the byte just past the end does not count.
        if (broodmares >= region.address && broodmares - region.address < region.bytes.size()) {
            ++dropped;
            continue;
        }
        std::uint8_t* bytes =
            partial.Map(region.address, static_cast<std::uint32_t>(region.bytes.size()));
        ASSERT_NE(bytes, nullptr);
        std::copy(region.bytes.begin(), region.bytes.end(), bytes);
    }
    // If no region had been dropped, the export would succeed and the test would check nothing;
    // exactly one must be missing.
    ASSERT_EQ(dropped, 1);
    const fs::path file = Demo().folder / "partial.zsnap";
    // The address list is unchanged, so the broodmare word is still read correctly and only the
    // table it leads to is gone.
    ASSERT_EQ(SaveSnapshot(file, partial, addresses), SnapshotStatus::Ok);
    const CliRun run = Zelkor({"export", "broodmares", "--snapshot", file.string()});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.console.errors, "zelkor: " + U8(u8"メモリの読み込みに失敗しました。") + "\n");
    EXPECT_TRUE(run.console.out.bytes.empty());
}

TEST_F(CliTest, CheckPassesTheDemoSnapshotAndNamesAValueThatLeadsAstray) {
    const CliRun good = Zelkor({"check", "--snapshot", Snapshot()});
    EXPECT_EQ(good.status, kExitSuccess) << good.console.printed;
    EXPECT_NE(good.console.printed.find(U8(u8"DATA09 馬名辞書の件数 147：正常\n")),
              std::string::npos)
        << good.console.printed;
    EXPECT_NE(good.console.printed.find(U8(u8"15 件中 15 件が正常です。\n")), std::string::npos);

    // The same snapshot with the stallions read where the broodmare table's address is kept.
    ImageMemory memory;
    std::uint32_t addresses[kGameValueCount];
    ASSERT_EQ(LoadSnapshot(Demo().file, memory, addresses), SnapshotStatus::Ok);
    // Index 2 is DATA03 and index 3 is DATA04. Both now read the same word and so get the same
    // table, which check reports as an overlap. Only DATA03 is counted as bad, hence 14 of 15
    // below.
    addresses[2] = addresses[3];
    const fs::path file = Demo().folder / "astray.zsnap";
    ASSERT_EQ(SaveSnapshot(file, memory, addresses), SnapshotStatus::Ok);
    const CliRun bad = Zelkor({"check", "--snapshot=" + file.string()});
    EXPECT_EQ(bad.status, kExitFailure);
    EXPECT_NE(bad.console.printed.find(U8(u8"DATA03 種牡馬")), std::string::npos);
    EXPECT_NE(bad.console.printed.find(U8(u8"：不自然：DATA04 繁殖牝馬の表と重なっています\n")),
              std::string::npos)
        << bad.console.printed;
    EXPECT_NE(bad.console.printed.find(U8(u8"15 件中 14 件が正常です。\n")), std::string::npos);
    // A bad value is a finding of the report, not an error of the command: it shows in the printed
    // text and the exit status, while standard error stays empty.
    EXPECT_EQ(bad.console.errors, "");
}

// A report that could not be written (a full disk, a closed pipe) is no success.
TEST_F(CliTest, AReportThatCannotBeWrittenFailsTheCommand) {
    const std::string file = (Demo().folder / "again.zsnap").string();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"check", "--snapshot", Snapshot()},
                                               {"demo-snapshot", file},
                                               {"--help"},
                                               {"--version"}}) {
        CliRun run;
        // Must be set before the command runs, so RunCli is called directly here; Zelkor returns a
        // run that is already finished.
        run.console.printFails = true;
        run.status = RunCli(args, run.console);
        EXPECT_EQ(run.status, kExitFailure) << args[0];
        EXPECT_EQ(run.console.errors, "zelkor: the output could not be written\n") << args[0];
    }
}

// --encoding utf-8 also sets the text of reports that go to a file or a pipe; "-o -" is
// standard output.
TEST_F(CliTest, TheAskedEncodingReachesReportsAndADashIsStandardOutput) {
    const CliRun check = Zelkor({"check", "--snapshot", Snapshot(), "--encoding", "utf-8"});
    EXPECT_EQ(check.status, kExitSuccess) << check.console.errors;
    EXPECT_TRUE(check.console.textAsUtf8);
    EXPECT_FALSE(Zelkor({"check", "--snapshot", Snapshot()}).console.textAsUtf8);
    // The encoding is checked for reports too. No snapshot is given, and the answer is still a
    // usage error rather than a complaint about the live game.
    EXPECT_EQ(Zelkor({"check", "--encoding", "latin1"}).status, kExitUsage);

    const CliRun dash = Zelkor({"export", "young", "--snapshot", Snapshot(), "-o", "-"});
    const CliRun plain = Zelkor({"export", "young", "--snapshot", Snapshot()});
    ASSERT_EQ(dash.status, kExitSuccess) << dash.console.errors;
    // Two empty outputs would also be equal, so the list must have content before the comparison
    // counts.
    EXPECT_FALSE(dash.console.out.bytes.empty());
    EXPECT_TRUE(dash.console.out.bytes == plain.console.out.bytes);
    EXPECT_FALSE(fs::exists("-"));
}

// A dictionary whose count cannot be read is not judged: `check` counts it with the values that
// are not fine and fails.
TEST_F(CliTest, CheckFailsWhenTheDictionaryCannotBeJudged) {
    ImageMemory memory;
    std::uint32_t addresses[kGameValueCount];
    ASSERT_EQ(LoadSnapshot(Demo().file, memory, addresses), SnapshotStatus::Ok);
    addresses[8] = 0;  // DATA09 read where nothing is mapped
    const fs::path file = Demo().folder / "no-count.zsnap";
    ASSERT_EQ(SaveSnapshot(file, memory, addresses), SnapshotStatus::Ok);
    const CliRun run = Zelkor({"check", "--snapshot", file.string()});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_NE(run.console.printed.find(
                  U8(u8"：判定できない（DATA09 馬名辞書の件数を読めないため、調べていません）\n")),
              std::string::npos)
        << run.console.printed;
    // Two of the 15 values are not fine: DATA09, which cannot be read, and the dictionary, which
    // cannot be judged without its count. That leaves 13.
    EXPECT_NE(run.console.printed.find(U8(u8"15 件中 13 件が正常です。\n")), std::string::npos);
}

TEST(CliLiveGame, NeedsWindowsOrASnapshot) {
#ifndef _WIN32
    // None of these commands is given a snapshot to read, so each needs the live game and must say
    // that this takes Windows. On Windows the outcome would depend on the running game, and the
    // test body is empty there.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", "young"}, {"snapshot", "x.zsnap"}, {"status"}, {"check"}}) {
        const CliRun run = Zelkor(args);
        EXPECT_EQ(run.status, kExitFailure) << args[0];
        EXPECT_NE(run.console.errors.find("Windows"), std::string::npos) << args[0];
    }
#endif
}

}  // namespace
