// CFileDialog over the system's wide file dialogs: texts converted from code page 932 and the
// chosen path back, up to the system's long-path limit.
#include "framework/file_dialog.h"

#include <cwchar>

#include "base/text.h"
#include "framework/app.h"
#include "framework/system_calls.h"

namespace {

// The longest path the dialog may hand back (the system's own limit for long paths).
constexpr DWORD kPathCapacity = 32768;

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                         DWORD flags, CWnd* parent)
    : open_(openFileDialog),
      defaultExtension_(WideFromCp932(defaultExtension != nullptr ? defaultExtension : "")),
      fileName_(WideFromCp932(fileName != nullptr ? fileName : "")),
      flags_(flags),
      parent_(parent != nullptr ? parent->GetSafeHwnd() : nullptr) {}

void CFileDialog::AddFilter(const char* description, const char* pattern) {
    filter_ += WideFromCp932(description != nullptr ? description : "");
    filter_ += L'\0';
    filter_ += WideFromCp932(pattern != nullptr ? pattern : "*.*");
    filter_ += L'\0';
}

INT_PTR CFileDialog::DoModal() {
    path_.clear();
    std::vector<wchar_t> path(kPathCapacity, L'\0');
    const std::size_t initial =
        fileName_.size() < kPathCapacity - 1 ? fileName_.size() : kPathCapacity - 1;
    std::wmemcpy(path.data(), fileName_.data(), initial);

    std::wstring filter = filter_;
    filter += L'\0';  // the list ends with an empty entry

    HWND owner = parent_;
    if (owner == nullptr && AfxGetMainWnd() != nullptr) owner = AfxGetMainWnd()->GetSafeHwnd();

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = path.data();
    request.nMaxFile = kPathCapacity;
    request.lpstrDefExt = defaultExtension_.empty() ? nullptr : defaultExtension_.c_str();
    request.Flags = flags_ | OFN_EXPLORER;
    if (open_) request.Flags |= OFN_FILEMUSTEXIST;

    const bool chosen = open_ ? SystemGetOpenFileName(request) : SystemGetSaveFileName(request);
    if (!chosen) return IDCANCEL;
    path.back() = L'\0';
    path_ = path.data();
    return IDOK;
}

std::string CFileDialog::GetPathName() const {
    bool lossless = true;
    std::string path = Cp932FromWide(path_, &lossless);
    return lossless ? path : std::string();
}
