// The clipboard as Unicode text, opened with a few short retries while another window holds it.
#include "framework/clipboard.h"

#include <cstring>

namespace {

// Opening is tried this many times, with this pause between two attempts: at most a quarter of
// a second in all, short enough not to be felt as a hang of the window.
constexpr int kOpenAttempts = 6;
constexpr DWORD kOpenRetryPauseMs = 50;

bool OpenClipboardWithRetries(HWND owner) {
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        if (::OpenClipboard(owner)) return true;
        if (attempt < kOpenAttempts) ::Sleep(kOpenRetryPauseMs);
    }
    return false;
}

}  // namespace

ClipboardResult SetClipboardUnicodeText(HWND owner, std::wstring_view text) {
    // The clipboard takes its own moveable block, terminated.
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) return ClipboardResult::Failed;
    void* target = ::GlobalLock(block);
    if (target == nullptr) {
        ::GlobalFree(block);
        return ClipboardResult::Failed;
    }
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    static_cast<wchar_t*>(target)[text.size()] = L'\0';
    ::GlobalUnlock(block);

    if (!OpenClipboardWithRetries(owner)) {
        ::GlobalFree(block);
        return ClipboardResult::Busy;
    }
    bool placed = false;
    if (::EmptyClipboard()) placed = ::SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    ::CloseClipboard();
    // Once placed the block is the clipboard's; otherwise it is still ours.
    if (!placed) ::GlobalFree(block);
    return placed ? ClipboardResult::Placed : ClipboardResult::Failed;
}
