// The page's export from its context menu command: the save dialog and the name it suggests,
// the file written exactly as the list shows it, nothing on cancel, the message of a failure.
#include <gtest/gtest.h>

#include <string>

#include "demo/simulated_game.h"
#include "pages/csv_export.h"
#include "tests/support/whole_file.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// The CSV of what the list shows: headers and cells in list-column order, rows in list order.
std::string ShownListAsCsv(CListCtrl& list) {
    std::string csv;
    const int columns = list.GetColumnCount();
    for (int row = -1; row < list.GetItemCount(); ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            if (column > 0) line += ',';
            const std::string text =
                row < 0 ? list.GetColumnText(column) : list.GetItemText(row, column);
            AppendCsvField(line, text.data(), text.size());
        }
        csv += line + "\r\n";
    }
    return csv;
}

void Export(ZelkorWindow& window, int tab, DialogAnswerer& answer) {
    window.dialog.Page(tab).SendMessage(WM_COMMAND, MAKEWPARAM(ID_EXPORT_TO_FILE, 0), 0);
    PumpMessages();
    Sleep(200);
    answer.Join();
}

TEST(PagesExport, ASortedPageIsWrittenAsItsListShowsIt) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running());
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    const int tab = 2;
    window.ClickTab(tab);
    window.Refresh(tab);
    CListCtrl& list = window.List(tab);
    ASSERT_GT(list.GetItemCount(), 10);
    window.ClickHeader(tab, 3);
    window.ClickHeader(tab, 5);
    // A dragged header changes nothing in the file: its columns stay in list-column order.
    std::vector<int> order(static_cast<std::size_t>(list.GetColumnCount()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(order.size() - 1 - i);
    ASSERT_TRUE(list.SetColumnOrderArray(static_cast<int>(order.size()), order.data()));

    const std::wstring typed = TempPath(L"zelkor_pages_export_\u7A2E\u7261\u99AC");  // no extension
    DeleteFileW((typed + L".csv").c_str());
    DialogAnswerer answer(typed);
    Export(window, tab, answer);
    EXPECT_TRUE(answer.FileDialogAnswered());
    EXPECT_TRUE(answer.Messages().empty());
    const std::string written = ReadWholeFile(typed + L".csv");
    EXPECT_EQ(written, ShownListAsCsv(list));
    const std::string firstHeaders = "馬名,齢,性,";
    EXPECT_EQ(written.substr(0, firstHeaders.size()), firstHeaders);

    // The same unchanged list again: the same bytes, after the overwrite question.
    DialogAnswerer again(typed + L".csv");
    Export(window, tab, again);
    EXPECT_EQ(again.Messages().size(), 1u) << "the dialog asks before replacing";
    EXPECT_EQ(ReadWholeFile(typed + L".csv"), written);
    DeleteFileW((typed + L".csv").c_str());
}

TEST(PagesExport, TheSaveDialogSuggestsThePagesNameAsTheFileName) {
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    const struct {
        int tab;
        const wchar_t* name;
    } cases[] = {
        {0, L"\u5E7C\u99D2.csv"},              // 幼駒.csv
        {1, L"\u7AF6\u8D70\u99AC.csv"},        // 競走馬.csv
        {2, L"\u7A2E\u7261\u99AC.csv"},        // 種牡馬.csv
        {3, L"\u7E41\u6B96\u725D\u99AC.csv"},  // 繁殖牝馬.csv
    };
    for (const auto& c : cases) {
        window.ClickTab(c.tab);
        DialogAnswerer answer(L"<cancel>");
        Export(window, c.tab, answer);
        ASSERT_TRUE(answer.FileDialogAnswered()) << c.tab;
        EXPECT_EQ(answer.SuggestedName(), c.name) << c.tab;
    }
}

TEST(PagesExport, CancelWritesNothingAndALockedFileShowsTheFailure) {
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    const std::wstring path = TempPath(L"zelkor_pages_export_locked.csv");
    DeleteFileW(path.c_str());

    DialogAnswerer cancel(L"<cancel>");
    Export(window, 0, cancel);
    EXPECT_TRUE(cancel.FileDialogAnswered());
    EXPECT_TRUE(cancel.Messages().empty());
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);

    // Never refreshed: only the header line.
    DialogAnswerer first(path);
    Export(window, 0, first);
    const std::string headerOnly = ReadWholeFile(path);
    EXPECT_EQ(headerOnly, ShownListAsCsv(window.List(0)));
    EXPECT_EQ(std::count(headerOnly.begin(), headerOnly.end(), '\n'), 1);

    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    DialogAnswerer locked(path);
    Export(window, 0, locked);
    CloseHandle(lock);
    ASSERT_FALSE(locked.Messages().empty());
    EXPECT_EQ(locked.Messages().back(), "ファイルの出力に失敗しました。");
    EXPECT_EQ(ReadWholeFile(path), headerOnly) << "the old file stays";
    DeleteFileW(path.c_str());
}

}  // namespace
