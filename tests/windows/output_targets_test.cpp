// The CSV export and the snapshot save on Windows targets: a device name (NUL, and "nul.csv",
// which the system still takes for the device) is written where it is and creates no file; a
// file is replaced keeping its attributes; a read-only file is refused and kept.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/kept_file.h"
#include "gamelink/snapshot.h"
#include "pages/csv_export.h"
#include "tests/support/memory_output.h"
#include "tests/support/whole_file.h"

namespace fs = std::filesystem;

namespace {

class SmallList : public CsvListSource {
public:
    int ColumnCount() override { return 2; }
    int RowCount() override { return 50; }
    void HeaderText(int column, std::string& text) override { text = column == 0 ? "馬名" : "齢"; }
    void CellText(int row, int column, std::string& text) override {
        text = column == 0 ? "アイネス" : std::to_string(row);
    }
};

void Put(const fs::path& path, const std::string& bytes, DWORD attributes) {
    std::ofstream(path, std::ios::binary) << bytes;
    SetFileAttributesW(path.c_str(), attributes);
}

std::vector<std::wstring> Names(const fs::path& dir) {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One way of writing an output: what it writes, and whether it succeeded.
struct Writer {
    const char* what;
    std::string bytes;
    std::function<bool(const fs::path&)> write;
};

std::vector<Writer> Writers() {
    static ImageMemory memory;
    static std::uint32_t addresses[kGameValueCount] = {0x00401000};
    if (memory.Regions().empty()) memory.Map(0x00400000, 5000)[17] = 0x5A;
    const std::vector<std::uint8_t> snapshot = SnapshotBytes(memory, addresses);
    SmallList shown;
    MemoryFile csv;
    WriteCsv(shown, csv);
    return {
        {"the CSV export", csv.bytes,
         [](const fs::path& path) {
             SmallList list;
             return ExportListToCsv(list, path.c_str()) == ResultCode::Success;
         }},
        {"the snapshot save", std::string(snapshot.begin(), snapshot.end()),
         [](const fs::path& path) {
             return SaveSnapshot(path, memory, addresses) == SnapshotStatus::Ok;
         }},
    };
}

class OutputTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("zelkor-targets-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_F(OutputTargetsTest, DeviceNamesAreWrittenWhereTheyAreAndCreateNoFile) {
    for (const Writer& writer : Writers()) {
        for (const wchar_t* name : {L"NUL", L"nul.csv", L"Nul.zsnap"}) {
            EXPECT_TRUE(writer.write(dir_ / name)) << writer.what << " to " << fs::path(name);
            EXPECT_TRUE(Names(dir_).empty()) << writer.what << " to " << fs::path(name);
        }
    }
}

TEST_F(OutputTargetsTest, AFileIsReplacedKeepingItsAttributesAndAReadOnlyFileIsKept) {
    int folders = 0;
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.what);
        const fs::path dir = dir_ / std::to_string(++folders);
        fs::create_directory(dir);

        const fs::path hidden = dir / "hidden.csv";
        Put(hidden, "old", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
        ASSERT_EQ(GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN,
                  DWORD{FILE_ATTRIBUTE_HIDDEN})
            << "this file system keeps no hidden attribute";
        EXPECT_TRUE(writer.write(hidden));
        EXPECT_TRUE(ReadWholeFile(hidden) == writer.bytes);
        EXPECT_EQ(
            GetFileAttributesW(hidden.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
            DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});

        const fs::path readOnly = dir / "read-only.csv";
        Put(readOnly, "kept", FILE_ATTRIBUTE_READONLY);
        EXPECT_FALSE(writer.write(readOnly));
        EXPECT_EQ(ReadWholeFile(readOnly), "kept");
        EXPECT_EQ(GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY,
                  DWORD{FILE_ATTRIBUTE_READONLY});

        EXPECT_EQ(Names(dir), (std::vector<std::wstring>{L"hidden.csv", L"read-only.csv"}));
    }
}

// The names in a folder, and the removal of a whole tree, through the long path form: the C++
// library's own folder walks do not take it.
fs::path LongForm(const fs::path& path) {
    return fs::path(L"\\\\?\\" + path.wstring());
}

std::vector<std::wstring> LongNames(const fs::path& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((LongForm(dir).wstring() + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveLongTree(const fs::path& dir) {
    for (const std::wstring& name : LongNames(dir)) {
        const fs::path path = dir / name;
        if (GetFileAttributesW(LongForm(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveLongTree(path);
        } else {
            DeleteFileW(LongForm(path).c_str());
        }
    }
    RemoveDirectoryW(LongForm(dir).c_str());
}

// A folder below `top` whose path is past MAX_PATH, made through the long form; empty when it
// cannot be made.
fs::path DeepFolder(const fs::path& top) {
    std::wstring folder = top.wstring();
    while (folder.size() < 300) folder += L"\\" + std::wstring(40, L'f');
    std::error_code error;
    fs::create_directories(LongForm(folder), error);
    return error ? fs::path() : fs::path(folder);
}

// Paths past MAX_PATH, as the save dialog allows: a new file whose path is just short enough
// for itself but not for a temporary name beside it, a new file far past the limit, and a file
// there already.
TEST_F(OutputTargetsTest, PathsLongerThanTheOldLimitAreWrittenAndReplaced) {
    const fs::path top = dir_ / "long";
    const fs::path deep = DeepFolder(top);
    ASSERT_FALSE(deep.empty());

    std::wstring nearLimit = dir_.wstring() + L"\\";
    nearLimit += std::wstring(MAX_PATH - 3 - 4 - nearLimit.size(), L'n') + L".csv";
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.what);
        for (const fs::path& path : {fs::path(nearLimit), deep / L"new.csv"}) {
            EXPECT_TRUE(writer.write(path)) << path.wstring().size() << " characters";
            EXPECT_TRUE(ReadWholeFile(LongForm(path)) == writer.bytes);
        }
        // Written a second time: a file that is replaced.
        EXPECT_TRUE(writer.write(deep / L"new.csv"));
    }
    EXPECT_EQ(LongNames(deep), std::vector<std::wstring>{L"new.csv"});
    RemoveLongTree(top);
}

// A Zelkor.dat past MAX_PATH is read and kept like any other before it is replaced.
TEST_F(OutputTargetsTest, ASavePastTheOldLimitKeepsTheFileThere) {
    const fs::path top = dir_ / "long";
    const fs::path deep = DeepFolder(top);
    ASSERT_FALSE(deep.empty());
    const fs::path file = deep / L"Zelkor.dat";
    std::ofstream(LongForm(file), std::ios::binary) << "the player's own";

    for (const char* text : {"first", "second"}) {
        const KeptWriteResult result = WriteKeepingOld(file.c_str(), text);
        EXPECT_EQ(result.outcome, KeptWrite::Written) << text;
        EXPECT_TRUE(ReadWholeFile(LongForm(file)) == text);
    }
    EXPECT_TRUE(ReadWholeFile(LongForm(deep / L"Zelkor.dat.bak")) == "the player's own");
    EXPECT_TRUE(ReadWholeFile(LongForm(deep / L"Zelkor.dat.bak2")) == "first");
    EXPECT_EQ(LongNames(deep),
              (std::vector<std::wstring>{L"Zelkor.dat", L"Zelkor.dat.bak", L"Zelkor.dat.bak2"}));
    RemoveLongTree(top);
}

// A symbolic link that names no file yet stays a link, and the file it names is made.
TEST_F(OutputTargetsTest, ALinkThatNamesNoFileYetStaysALink) {
    const fs::path link = dir_ / "link.csv";
    // Wine makes such a link but shows it as the file it names, which is not there: it cannot
    // be told from a missing file through the system's calls.
    const bool made = CreateSymbolicLinkW(link.c_str(), L"made.csv", 0) != FALSE;
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (!made || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "this system shows no symbolic links as such";
    }
    const Writer writer = Writers().front();
    EXPECT_TRUE(writer.write(link));
    EXPECT_NE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_TRUE(ReadWholeFile(dir_ / "made.csv") == writer.bytes);
    EXPECT_EQ(Names(dir_), (std::vector<std::wstring>{L"link.csv", L"made.csv"}));
}

}  // namespace
