// The clipboard as Unicode text.
#include "framework/clipboard.h"

#include <cstring>

bool SetClipboardUnicodeText(HWND owner, std::wstring_view text) {
    // The clipboard takes its own moveable block, terminated.
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) return false;
    void* target = ::GlobalLock(block);
    if (target == nullptr) {
        ::GlobalFree(block);
        return false;
    }
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    static_cast<wchar_t*>(target)[text.size()] = L'\0';
    ::GlobalUnlock(block);

    if (!::OpenClipboard(owner)) {
        ::GlobalFree(block);
        return false;
    }
    bool placed = false;
    if (::EmptyClipboard()) placed = ::SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    ::CloseClipboard();
    // Once placed the block is the clipboard's; otherwise it is still ours.
    if (!placed) ::GlobalFree(block);
    return placed;
}
