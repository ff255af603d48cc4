// Drives a running Zelkor.exe the way a user would, for the run command on a machine without a
// display: wait for the window, press "更新" on the shown page and wait for the list, or close it.
//
//   ZelkorDemoDriver.exe refresh   (exit 0 once the caption shows the horse count)
//   ZelkorDemoDriver.exe close
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "resources/resource.h"

namespace {

struct Found {
    HWND window = nullptr;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM param) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    const std::size_t length = std::wcslen(title);
    const wchar_t suffix[] = L"Zelkor";
    const std::size_t suffixLength = std::wcslen(suffix);
    if (IsWindowVisible(window) && length >= suffixLength &&
        std::wcscmp(title + length - suffixLength, suffix) == 0) {
        reinterpret_cast<Found*>(param)->window = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindShownRefreshButton(HWND child, LPARAM param) {
    if (GetDlgCtrlID(child) == IDC_REFRESH && IsWindowVisible(child)) {
        reinterpret_cast<Found*>(param)->window = child;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForMainWindow() {
    for (int waited = 0; waited < 60000; waited += 100) {
        Found found;
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&found));
        if (found.window != nullptr) return found.window;
        Sleep(100);
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ZelkorDemoDriver.exe refresh|close\n");
        return 2;
    }
    HWND main = WaitForMainWindow();
    if (main == nullptr) {
        std::fprintf(stderr, "Zelkor's window did not appear.\n");
        return 1;
    }
    if (std::wcscmp(argv[1], L"close") == 0) {
        PostMessageW(main, WM_CLOSE, 0, 0);
        return 0;
    }
    Found button;
    EnumChildWindows(main, FindShownRefreshButton, reinterpret_cast<LPARAM>(&button));
    if (button.window == nullptr) {
        std::fprintf(stderr, "No page with a refresh button is shown.\n");
        return 1;
    }
    // The page's refresh runs inside this click; the caption then carries the horse count.
    SendMessageW(button.window, BM_CLICK, 0, 0);
    for (int waited = 0; waited < 60000; waited += 100) {
        wchar_t title[256] = {};
        GetWindowTextW(main, title, 256);
        if (std::wcschr(title, L'\x982D') != nullptr) return 0;  // 頭
        Sleep(100);
    }
    std::fprintf(stderr, "The list did not fill.\n");
    return 1;
}
