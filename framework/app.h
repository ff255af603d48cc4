// CWinApp: the one application object of the program, its main window and its name; the
// framework's message box; the program's start (AfxWinMain).
#pragma once

#include <windows.h>

#include <string>

#include "framework/wnd.h"

class CWinApp {
public:
    // Becomes the program's application object. Without a name of its own the application is
    // named after its executable file, without the extension.
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The framework's own start: readies the common controls. Returning false ends the program
    // once InitInstance returns, instead of running a message loop.
    virtual bool InitInstance();
    // The message loop, until WM_QUIT; returns ExitInstance's value.
    virtual int Run();
    virtual int ExitInstance();

    CWnd* GetMainWnd() const { return mainWnd_; }
    void SetMainWnd(CWnd* window) { mainWnd_ = window; }

    // The application's name, shown as the title of every message box.
    const std::wstring& AppNameW() const { return appName_; }

    // Icon resource `id` of the program at the system's large icon size (or `size` pixels); the
    // system shares it, so it is never destroyed.
    HICON LoadIcon(int id, int size = 0) const;

private:
    std::wstring appName_;
    CWnd* mainWnd_ = nullptr;
    int exitCode_ = 0;
};

// The application object, or null before it is constructed or after it is gone.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();

// Shows `text` (code page 932) in a message box titled with the application's name, owned by
// the main window: the program's own message dialog (message_dialog.h), with the buttons and icon
// of `type`. Returns the button pressed (IDOK for MB_OK).
int AfxMessageBox(const char* text, UINT type = MB_OK);

// Takes the message boxes instead of showing them (tests): `sink` gets the text, the title and
// the type, and its answer is what AfxMessageBox returns. Null shows them again.
using MessageBoxSink = int (*)(const std::string& text, const std::wstring& title, UINT type,
                               void* context);
void SetMessageBoxSink(MessageBoxSink sink, void* context);

// Registers the list view and tab control classes with the system.
bool InitCommonControlClasses();

// Runs the application object: readies the common controls, then InitInstance, then the message
// loop if InitInstance asks for it. The program's wWinMain returns its value.
int AfxWinMain();
