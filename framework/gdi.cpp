// The small owners' calls: a font made from a point size and face name, a menu loaded from the
// resources and shown as a popup, and a paint context's begin and end.
#include "framework/gdi.h"

#include <cwchar>
#include <string>

#include "base/text.h"

bool CFont::CreatePointFont(int tenthsOfPoint, const char* faceName, HDC dc) {
    DeleteObject();
    LOGFONTW description{};
    HDC measure = dc != nullptr ? dc : ::GetDC(nullptr);
    const int pixelsPerInch = measure != nullptr ? ::GetDeviceCaps(measure, LOGPIXELSY) : 96;
    if (dc == nullptr && measure != nullptr) ::ReleaseDC(nullptr, measure);
    // Negative: the height of the characters themselves, as point sizes mean.
    // 720 tenths of a point make an inch.
    description.lfHeight = tenthsOfPoint > 0 ? -::MulDiv(tenthsOfPoint, pixelsPerInch, 720) : 0;
    description.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = WideFromCp932(faceName != nullptr ? faceName : "");
    const std::size_t faceLength =
        face.size() < LF_FACESIZE - 1 ? face.size() : static_cast<std::size_t>(LF_FACESIZE - 1);
    std::wmemcpy(description.lfFaceName, face.data(), faceLength);
    description.lfFaceName[faceLength] = L'\0';
    font_ = ::CreateFontIndirectW(&description);
    return font_ != nullptr;
}

void CFont::DeleteObject() {
    if (font_ != nullptr) ::DeleteObject(font_);
    font_ = nullptr;
}

bool CMenu::LoadMenu(int resourceId) {
    DestroyMenu();
    menu_ = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    return menu_ != nullptr;
}

HMENU CMenu::GetSubMenu(int position) const {
    return menu_ != nullptr ? ::GetSubMenu(menu_, position) : nullptr;
}

void CMenu::DestroyMenu() {
    if (menu_ != nullptr) ::DestroyMenu(menu_);
    menu_ = nullptr;
}

bool CMenu::TrackPopupMenu(int position, UINT flags, int x, int y, const CWnd& owner) const {
    HMENU popup = GetSubMenu(position);
    if (popup == nullptr || owner.GetSafeHwnd() == nullptr) return false;
    return ::TrackPopupMenu(popup, flags, x, y, 0, owner.GetSafeHwnd(), nullptr) != FALSE;
}

CPaintDC::CPaintDC(const CWnd& window) : hwnd_(window.GetSafeHwnd()) {
    if (hwnd_ != nullptr) dc_ = ::BeginPaint(hwnd_, &paint_);
}

CPaintDC::~CPaintDC() {
    if (hwnd_ != nullptr) ::EndPaint(hwnd_, &paint_);
}
