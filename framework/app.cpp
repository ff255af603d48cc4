// CWinApp's start and message loop, the common-control classes it registers, and the message box
// (the program's own message dialog), which a test can take through a sink instead of showing it.
#include "framework/app.h"

#include <vector>

#include "base/text.h"
#include "framework/dialog.h"
#include "framework/message_dialog.h"
#include "framework/system_calls.h"

namespace {

// Startup, message pumping and message boxes all meet in one global application pointer, which the
// CWinApp constructor sets. The object must therefore exist before AfxWinMain runs, or that
// returns -1. AfxWinMain then registers the control classes, calls InitInstance and enters Run
// only if it returned true; both ways out end in ExitInstance. Message boxes take their title and
// owner from the same object, but also work without one.
CWinApp* theApp = nullptr;
MessageBoxSink messageBoxSink = nullptr;
void* messageBoxContext = nullptr;

// The executable's file name without its folder and extension.
std::wstring ExecutableName() {
    std::vector<wchar_t> path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        // A length equal to the buffer size means the path was cut off, so only a smaller one is
        // accepted; otherwise the buffer doubles, 260 to 520 and so on.
        if (length < path.size()) break;
        path.assign(path.size() * 2, L'\0');
    }
    // Building from the pointer stops at the first zero and leaves out the buffer's padding.
    std::wstring name(path.data());
    const std::size_t folderEnd = name.find_last_of(L"\\/");
    if (folderEnd != std::wstring::npos) name.erase(0, folderEnd + 1);
    const std::size_t dot = name.find_last_of(L'.');
    // Only the last extension goes: "viewer.1.exe" gives "viewer.1". A dot in first place stays,
    // so the name never becomes empty here.
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

bool InitCommonControlClasses() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC =
        ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS;
    return SystemInitCommonControlsEx(controls);
}

CWinApp::CWinApp(const char* appName)
    : appName_(appName != nullptr ? WideFromCp932(appName) : ExecutableName()) {
    theApp = this;
}

CWinApp::~CWinApp() {
    // A later-constructed object may have taken the pointer over; its registration must survive
    // this one's end.
    if (theApp == this) theApp = nullptr;
}

bool CWinApp::InitInstance() {
    InitCommonControlClasses();
    return true;
}

int CWinApp::Run() {
    MSG message;
    for (;;) {
        // Despite its type the result has three cases: 0 for WM_QUIT, -1 for an error, anything
        // else a message.
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            exitCode_ = static_cast<int>(message.wParam);
            break;
        }
        if (got == -1) break;
        // A message the dialog took has already been processed, so dispatching it again would
        // handle it twice.
        if (PreTranslateDialogMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    return exitCode_;
}

HICON CWinApp::LoadIcon(int id, int size) const {
    // With size 0, LR_DEFAULTSIZE selects the system's icon size; without the flag, zero would
    // mean the resource's own size.
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                           IMAGE_ICON, size, size,
                                           LR_SHARED | (size == 0 ? LR_DEFAULTSIZE : 0)));
}

CWinApp* AfxGetApp() {
    return theApp;
}

CWnd* AfxGetMainWnd() {
    return theApp != nullptr ? theApp->GetMainWnd() : nullptr;
}

void SetMessageBoxSink(MessageBoxSink sink, void* context) {
    messageBoxSink = sink;
    messageBoxContext = context;
}

int AfxMessageBox(const char* text, UINT type) {
    const std::string message = text != nullptr ? text : "";
    const std::wstring title = theApp != nullptr ? theApp->AppNameW() : ExecutableName();
    if (messageBoxSink != nullptr) return messageBoxSink(message, title, type, messageBoxContext);
    HWND owner = nullptr;
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->IsWindow())
        owner = main->GetSafeHwnd();
    if (owner == nullptr) owner = ::GetActiveWindow();
    const std::wstring wide = WideFromCp932(message);
    // Our own box, drawn with the font that shows the program's texts; the system's only when
    // ours cannot be made.
    const int answer = ShowMessageDialog(owner, wide, title, type);
    return answer != 0 ? answer : ::MessageBoxW(owner, wide.c_str(), title.c_str(), type);
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return -1;
    // The application's own code throws nothing out of here; if it does, the program ends
    // with a failure code instead of an unhandled exception.
    try {
        // Done here too, so an InitInstance override that skips the base version still finds the
        // classes registered.
        InitCommonControlClasses();
        // A refused start still returns ExitInstance's value, 0 unless an override changes it.
        if (!app->InitInstance()) return app->ExitInstance();
        return app->Run();
    } catch (...) {
        return -1;
    }
}
