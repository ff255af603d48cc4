// Measures a press of "更新" on the broodmare page until the list shows the full page (the whole
// refresh handler and the list's paint), against the broodmare reader alone (open the game,
// read, close) in the same run on the same simulated game, and prints both and their ratio.
// With "--hold SECONDS" the window stays open afterwards, for a screenshot.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/zelkor_dlg.h"
#include "base/text.h"
#include "bench/bench_clock.h"
#include "demo/simulated_game.h"
#include "framework/app.h"
#include "gamelink/game_link.h"
#include "resources/resource.h"

namespace {

constexpr int kRounds = 7;
constexpr int kBroodmareTab = 3;

// A settings file of the benchmark's own, fresh for each run, so no user file is touched.
std::string FreshBenchSettingsPath() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"zelkor_window_bench.ini";
    DeleteFileW(path.c_str());
    return Utf8FromWide(path);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (PreTranslateDialogMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    double holdSeconds = 0;
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) holdSeconds = std::atof(argv[2]);

    SimulatedGame game;
    if (!game.Running()) {
        std::fprintf(stderr, "the simulated game did not start\n");
        return 1;
    }
    CWinApp app;
    InitCommonControlClasses();
    CZelkorDlg window(FreshBenchSettingsPath());
    app.SetMainWnd(&window);
    if (!window.Create(nullptr)) {
        std::fprintf(stderr, "the main window could not be created\n");
        return 1;
    }
    window.MoveWindow(20, 20, 1500, 900, true);
    Pump();
    window.TabControl().SetCurSel(kBroodmareTab);
    window.ShowPage(kBroodmareTab);
    Pump();

    CHorseListPage& page = window.Page(kBroodmareTab);
    HWND refresh = page.GetDlgItem(IDC_REFRESH);
    std::vector<double> pressTimes;
    std::vector<double> readerTimes;
    std::int32_t shownRows = 0;
    std::int32_t readRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double start = BenchSeconds();
        SendMessageW(refresh, BM_CLICK, 0, 0);  // the whole refresh runs inside the click
        page.ListView().UpdateWindow();         // and the list paints what it now shows
        pressTimes.push_back(BenchSeconds() - start);
        shownRows = page.ListView().GetItemCount();
        Pump();

        const double readStart = BenchSeconds();
        std::int32_t count = 0;
        HorseRow* rows = nullptr;
        if (OpenGame() == ResultCode::Success) {
            ReadBroodmares(
                &count, &rows,
                HorseFilter{kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff});
            CloseGame();
        }
        readerTimes.push_back(BenchSeconds() - readStart);
        readRows = count;
        FreeHorseRows(rows);
    }

    const double press = Median(pressTimes);
    const double reader = Median(readerTimes);
    std::printf("broodmare page, median of %d rounds\n", kRounds);
    std::printf("  refresh press to list shown: %8.1f ms  (%d rows listed)\n", press * 1000,
                shownRows);
    std::printf("  reader alone (open, read, close): %8.1f ms  (%d rows read)\n", reader * 1000,
                readRows);
    std::printf("  ratio press / reader: %.2f\n", reader > 0 ? press / reader : 0.0);
    std::fflush(stdout);

    for (const double end = BenchSeconds() + holdSeconds; BenchSeconds() < end;) {
        Pump();
        Sleep(20);
    }
    window.DestroyWindow();
    app.SetMainWnd(nullptr);
    return shownRows == readRows && shownRows > 0 ? 0 : 1;
}
