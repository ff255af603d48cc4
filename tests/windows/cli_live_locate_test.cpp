// The search on the running game as a player runs it: the game started in its folder, told "."
// or the whole long path of that folder (its command line lies in its memory), and
// "zelkor-cli locate -o Zelkor.dat" beside the program, for several worlds. Each word of the file
// saved holds what the game's own word holds, and the refresh of every page reads the lists with
// it.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "gamelink/game_link.h"
#include "pages/page_kind.h"
#include "pages/page_refresh.h"
#include "presentation/column_table.h"
#include "tests/support/whole_file.h"
#include "tests/windows/cli_child.h"
#include "tests/windows/held_values.h"
#include "tests/windows/pages_window_harness.h"

namespace fs = std::filesystem;

namespace {

// Each wait fails after this long with what it saw: the game's start and the search.
constexpr DWORD kPatienceMs = 20000;

enum class Start { Dot, LongFolder };

// A copy of WP8.EXE in `folder`, started there with the seed's world, as a player starts the game
// from its own folder: told "." or the folder's absolute path, where it writes its Zelkor.dat.
// Ended when the object goes, and with this program: it runs in a job killed when it closes.
class GameInFolder {
public:
    GameInFolder(const fs::path& folder, Start start, std::uint32_t seed) {
        const fs::path exe = folder / L"WP8.EXE";
        std::error_code error;
        if (!fs::copy_file(ProgramFolder() / L"WP8.EXE", exe, error)) {
            problem = "cannot copy the game to " + exe.string() + ": " + error.message();
            return;
        }
        commandLine = start == Start::Dot
                          ? std::wstring(L"WP8.EXE .")
                          : L"\"" + exe.wstring() + L"\" \"" + folder.wstring() + L"\"";
        commandLine += L" --seed " + std::to_wstring(seed);
        job_ = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::wstring line = commandLine;
        if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE,
                            CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup,
                            &info)) {
            problem = "cannot start " + exe.string();
            return;
        }
        AssignProcessToJobObject(job_, info.hProcess);
        ResumeThread(info.hThread);
        CloseHandle(info.hThread);
        process_ = info.hProcess;

        // The game writes Zelkor.dat (by a move, so never half of it) once its world is in place.
        addressFile = folder / L"Zelkor.dat";
        for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
            base = DemoValue(L"Base");
            if (base != 0) {
                statics = DemoValue(L"Statics");
                bss = DemoValue(L"Bss");
                return;
            }
            if (WaitForSingleObject(process_, 50) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(process_, &code);
                problem = "the game ended with " + std::to_string(code) + " before it was ready";
                return;
            }
        }
        problem = "the game did not write " + addressFile.string() + " in time";
    }
    ~GameInFolder() {
        if (process_ != nullptr) {
            TerminateProcess(process_, 0);
            WaitForSingleObject(process_, 10000);
            CloseHandle(process_);
        }
        if (job_ != nullptr) CloseHandle(job_);
    }
    GameInFolder(const GameInFolder&) = delete;
    GameInFolder& operator=(const GameInFolder&) = delete;

    std::string problem;  // empty once the game runs and has written its file
    std::wstring commandLine;
    fs::path addressFile;
    std::uint32_t base = 0;              // where the world lies, as the game wrote it
    std::uint32_t statics = 0, bss = 0;  // where its static data lies

private:
    std::uint32_t DemoValue(const wchar_t* key) const {
        wchar_t text[32] = {};
        GetPrivateProfileStringW(L"DEMO", key, L"", text, 32, addressFile.c_str());
        return static_cast<std::uint32_t>(std::wcstoul(text, nullptr, 16));
    }

    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
};

// A page's refresh as the window's "更新" runs it, through Zelkor.dat beside this program, with
// every box clear.
class PlainRefresh : public RefreshSurface {
public:
    explicit PlainRefresh(int tab) : tab_(tab) {}
    void BeginRefresh() override {}
    ResultCode OpenGame() override { return ::OpenGame(); }
    HorseFilter CurrentFilter() override { return kNoBoxes[tab_]; }
    void ShowMessage(const char* text) override { message = Cp932ToUtf8(text); }
    void ShowRowCount(std::int32_t) override {}
    void SetCaption(const char*) override {}
    void EndRefresh() override {}

    std::string message;

private:
    int tab_;
};

void RemoveSavedFiles(const fs::path& file) {
    std::error_code error;
    fs::remove(file, error);
    fs::remove(file.wstring() + L".bak", error);
}

void SearchAndRefresh(const fs::path& folder, Start start, std::uint32_t seed) {
    std::error_code error;
    fs::create_directories(folder, error);
    ASSERT_FALSE(error) << folder.string() << ": " << error.message();
    const GameInFolder game(folder, start, seed);
    SCOPED_TRACE(Utf8FromWide(game.commandLine));
    ASSERT_EQ(game.problem, "");
    const std::string written = ReadWholeFile(game.addressFile);
    ASSERT_EQ(AddressLines(written).size(), 15u * 16u) << written;

    // The player's search, saved beside the program, where the refresh reads it.
    const fs::path saved = AddressFileOfThisProgram();
    RemoveSavedFiles(saved);
    const CliRun search = RunCli(L"locate --encoding utf-8 -o \"" + saved.wstring() + L"\"",
                                 folder.parent_path() / L"locate.txt");
    ASSERT_TRUE(search.ended) << "the search had not ended in " << kPatienceMs << " ms:\n"
                              << search.output;
    ASSERT_EQ(search.exitCode, 0u) << search.output;
    EXPECT_EQ(ValuesOfThisProgramsFile(), ValuesOfWords(written)) << search.output;

    const DemoExpectation expectation(seed, game.base, game.statics, game.bss);
    ASSERT_TRUE(expectation.Built());
    for (int tab = 0; tab < kPageKindCount; ++tab) {
        SCOPED_TRACE(tab);
        const PageKind& kind = *PageKindOfTab(tab);
        ColumnTable columns;
        BuildPageColumns(columns, kind.category);
        PageRows rows;
        PlainRefresh surface(tab);
        ASSERT_EQ(RefreshPage(kind, columns, rows, surface), ResultCode::Success)
            << surface.message;
        EXPECT_EQ(DifferenceFromExpectedRows(rows.rows, rows.rowCount, kind.category,
                                             expectation.Rows(kind.category, kNoBoxes[tab])),
                  "");
    }
    RemoveSavedFiles(saved);
}

TEST(CliLiveLocate,
     TheSearchOnTheRunningGameSavesWordsHoldingTheGamesOwnValuesForEveryWorldAndStart) {
    const fs::path root = fs::temp_directory_path() /
                          (L"zelkor-live-locate-" + std::to_wstring(GetCurrentProcessId()));
    // A folder as an installed game may have, nested to well over 100 characters.
    const fs::path longFolder =
        L"Program Files (x86)\\Games\\WinningPost8 as installed\\"
        L"the game of the player with its saves and settings\\"
        L"kept here for the season of this test";
    const struct {
        std::uint32_t seed;
        Start start;
    } cases[] = {
        // clang-format off
        {8,   Start::Dot}, {8,   Start::LongFolder},
        {41,  Start::Dot}, {41,  Start::LongFolder},
        {977, Start::Dot}, {977, Start::LongFolder},
        // clang-format on
    };
    for (const auto& c : cases) {
        const fs::path folder = root / std::to_wstring(c.seed) /
                                (c.start == Start::Dot ? fs::path(L"WP8") : longFolder);
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        if (c.start == Start::LongFolder) {
            ASSERT_GT(folder.wstring().size(), 150u);
        }
        SearchAndRefresh(folder, c.start, c.seed);
    }
    // The console host that Wine starts for the search may hold its output a moment: a folder
    // left behind is no failure.
    std::error_code error;
    fs::remove_all(root, error);
}

}  // namespace
