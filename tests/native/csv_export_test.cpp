// Tests of the CSV writer: the exact bytes and quoting, headers cut without splitting a character,
// and failed, refused or locked writes that keep the old file and leave nothing behind.
#include "pages/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/failing_file_system.h"
#include "tests/support/memory_output.h"
#include "tests/support/whole_file.h"

namespace fs = std::filesystem;

namespace {

// A list as the page shows it: headers and cell texts in list-column order.
class TableList : public CsvListSource {
public:
    TableList(std::vector<std::string> headers, std::vector<std::vector<std::string>> rows)
        : headers_(std::move(headers)), rows_(std::move(rows)) {}

    int ColumnCount() override { return static_cast<int>(headers_.size()); }
    int RowCount() override { return static_cast<int>(rows_.size()); }
    void HeaderText(int column, std::string& text) override { text = headers_[column]; }
    void CellText(int row, int column, std::string& text) override { text = rows_[row][column]; }

private:
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> rows_;
};

TableList SmallList() {
    return TableList({"馬名", "齢", "SP"}, {{"アイネス", "3", "A"}, {"ソロモン", "12", "－"}});
}

const std::string kSmallListBytes =
    "馬名,齢,SP\r\n"
    "アイネス,3,A\r\n"
    "ソロモン,12,－\r\n";

// A folder of its own for each test, removed afterwards.
class CsvFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("zelkor-csv-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    fs::path File(const char* name) const { return dir_ / name; }

    static void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path dir_;
};

TEST_F(CsvFileTest, WritesHeaderAndRowsInCodePage932WithCrLfAfterEveryLine) {
    TableList list = SmallList();
    const fs::path path = File("list.csv");
    ASSERT_EQ(ExportListToCsv(list, path.c_str()), ResultCode::Success);
    const std::string first = ReadWholeFile(path);
    EXPECT_EQ(first, kSmallListBytes);
    // "アイネス" is the code page 932 bytes, no byte-order mark before the header.
    EXPECT_EQ(first.substr(0, 4), "\x94\x6E\x96\xBC");
    EXPECT_EQ(first.substr(first.size() - 2), "\r\n");

    // The same unchanged list gives the same bytes, and replaces the file it wrote before.
    ASSERT_EQ(ExportListToCsv(list, path.c_str()), ResultCode::Success);
    EXPECT_EQ(ReadWholeFile(path), first);
    EXPECT_EQ(FileNames(), std::vector<std::string>{"list.csv"}) << "a temporary file stayed";
}

TEST_F(CsvFileTest, EmptyListGivesTheHeaderLineOnly) {
    TableList list({"馬名", "齢"}, {});
    const fs::path path = File("empty.csv");
    ASSERT_EQ(ExportListToCsv(list, path.c_str()), ResultCode::Success);
    EXPECT_EQ(ReadWholeFile(path), "馬名,齢\r\n");
}

TEST_F(CsvFileTest, ReplacesALongerExistingFileWhole) {
    const fs::path path = File("old.csv");
    Put(path, std::string(10000, 'x'));
    TableList list = SmallList();
    ASSERT_EQ(ExportListToCsv(list, path.c_str()), ResultCode::Success);
    EXPECT_EQ(ReadWholeFile(path), kSmallListBytes);
}

TEST_F(CsvFileTest, MissingOrUnusablePathsCreateNothing) {
    TableList list = SmallList();
    EXPECT_EQ(ExportListToCsv(list, nullptr), ResultCode::NoOutputPath);
    const PathChar empty[] = {0};
    EXPECT_EQ(ExportListToCsv(list, empty), ResultCode::NoOutputPath);

    const fs::path inMissingFolder = dir_ / "no such folder" / "list.csv";
    EXPECT_EQ(ExportListToCsv(list, inMissingFolder.c_str()), ResultCode::OutputOpenFailed);

    // A folder in the target's place cannot be opened for writing and is left alone.
    const fs::path folder = File("taken");
    fs::create_directory(folder);
    EXPECT_EQ(ExportListToCsv(list, folder.c_str()), ResultCode::OutputOpenFailed);
    EXPECT_TRUE(fs::is_directory(folder));

    EXPECT_EQ(FileNames(), std::vector<std::string>{"taken"});
}

TEST_F(CsvFileTest, DoesNotOverwriteAFileThatHappensToHaveTheTemporaryName) {
    const fs::path path = File("list.csv");
    PathString squatter = path.native();
    const std::string suffix = ".~0.tmp";
    squatter.append(suffix.begin(), suffix.end());
    Put(squatter, "someone else's");

    TableList list = SmallList();
    ASSERT_EQ(ExportListToCsv(list, path.c_str()), ResultCode::Success);
    EXPECT_EQ(ReadWholeFile(path), kSmallListBytes);
    EXPECT_EQ(ReadWholeFile(squatter), "someone else's");
}

TEST_F(CsvFileTest, FailedWriteIsReportedAndKeepsTheOldFileWithNoLeftovers) {
    // Rows long enough that the text goes to the device in several pieces.
    std::vector<std::vector<std::string>> rows(3000, {std::string(40, 'n'), "3", "A"});
    const struct {
        FailingFileSystem::Step step;
        std::size_t room;
        const char* what;
    } cases[] = {
        {FailingFileSystem::WriteAfterBytes, 0, "full before the header"},
        {FailingFileSystem::WriteAfterBytes, 70000, "full in the middle of the rows"},
        {FailingFileSystem::FinishFails, 0, "the final flush fails"},
        {FailingFileSystem::ReplaceFails, 0, "the old file cannot be replaced"},
    };
    for (const auto& c : cases) {
        const fs::path path = File("kept.csv");
        Put(path, "old contents\r\n");
        TableList list({"馬名", "齢", "SP"}, rows);
        FailingFileSystem files(c.step, c.room);
        EXPECT_EQ(ExportListToCsv(list, path.c_str(), files), ResultCode::OutputWriteFailed)
            << c.what;
        EXPECT_EQ(ReadWholeFile(path), "old contents\r\n") << c.what;
        EXPECT_EQ(FileNames(), std::vector<std::string>{"kept.csv"}) << c.what;
    }

    // Without an old file, a failed export leaves no file at all.
    const fs::path fresh = File("fresh.csv");
    TableList list({"馬名"}, {{"x"}});
    FailingFileSystem full(FailingFileSystem::WriteAfterBytes, 3);
    EXPECT_EQ(ExportListToCsv(list, fresh.c_str(), full), ResultCode::OutputWriteFailed);
    EXPECT_FALSE(fs::exists(fresh));
}

std::string CsvOf(TableList list) {
    MemoryFile out;
    EXPECT_EQ(WriteCsv(list, out), ResultCode::Success);
    return out.bytes;
}

TEST(CsvField, QuotesOnlyTextsThatWouldBreakTheFields) {
    const struct {
        std::string text;
        std::string field;
    } cases[] = {
        {"", ""},
        {"12,345", "\"12,345\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        // Two-byte characters whose second byte is a backslash or a brace stay as they are.
        {"ソ表", "ソ表"},
        {"－", "－"},
        {" spaced ", " spaced "},
    };
    for (const auto& c : cases) {
        std::string line = "x,";
        AppendCsvField(line, c.text.data(), c.text.size());
        EXPECT_EQ(line, "x," + c.field) << c.text;
    }
}

TEST(CsvWriter, EveryLineKeepsAsManyFieldsAsTheHeader) {
    EXPECT_EQ(CsvOf(TableList({"馬名", "評価額"}, {{"A,B", "1,200"}, {"C", ""}})),
              "馬名,評価額\r\n\"A,B\",\"1,200\"\r\nC,\r\n");
    EXPECT_EQ(CsvOf(TableList({}, {{}, {}})), "\r\n\r\n\r\n");
}

TEST(CsvWriter, HeadersAreCutTo31BytesWithoutSplittingACharacter) {
    const std::string ascii40(40, 'h');
    // 15 two-byte characters are 30 bytes; a 16th would end at byte 32.
    std::string kana16;
    for (int i = 0; i < 16; ++i) kana16 += "ア";
    const std::string kana15 = kana16.substr(0, 30);
    // After one ASCII byte, 15 characters end exactly at byte 31.
    const std::string shifted = "a" + kana15;

    const std::string csv = CsvOf(TableList({ascii40, kana16, "a" + kana16}, {{"1", "2", "3"}}));
    EXPECT_EQ(csv, ascii40.substr(0, 31) + "," + kana15 + "," + shifted + "\r\n1,2,3\r\n");
    // Cells are written whole, however long.
    const std::string longCell(5000, 'c');
    EXPECT_EQ(CsvOf(TableList({"h"}, {{longCell}})), "h\r\n" + longCell + "\r\n");
}

}  // namespace

namespace {

TEST(CsvWriter, AFailedWriteHasTheOutputMessage) {
    char text[128];
    ASSERT_EQ(FormatResultMessage(ResultCode::OutputWriteFailed, text, sizeof text), 0);
    EXPECT_STREQ(text, "ファイルの出力に失敗しました。");
    EXPECT_EQ(static_cast<int>(ResultCode::OutputWriteFailed), -13);
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

namespace {

// A file that another program holds open without sharing its writes is refused before anything
// is written, and stays as it was.
TEST_F(CsvFileTest, LockedTargetIsRefusedAndKept) {
    TableList list = SmallList();
    const fs::path locked = File("locked.csv");
    Put(locked, "held");
    HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ExportListToCsv(list, locked.c_str()), ResultCode::OutputOpenFailed);
    CloseHandle(holder);
    EXPECT_EQ(ReadWholeFile(locked), "held");

    EXPECT_EQ(FileNames().size(), 1u) << "a temporary file stayed";
}

}  // namespace
#endif
