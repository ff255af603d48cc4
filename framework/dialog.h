// CDialog: a dialog made from a dialog template of this program's resources, modal (DoModal) or
// modeless (Create). One dialog procedure serves every dialog: it stores the object at
// WM_INITDIALOG and hands every message to the virtual handlers below. Nothing a handler throws
// gets out of the dialog procedure. Before its own initialisation every dialog takes a font that
// shows the program's texts (readable_font.h).
#pragma once

#include <windows.h>

#include "framework/wnd.h"

class CDialog;

// Binds controls to their views while a dialog initialises (DoDataExchange).
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : dialog_(dialog), saveAndValidate_(saveAndValidate) {}
    CDialog& Dialog() const { return dialog_; }
    bool SaveAndValidate() const { return saveAndValidate_; }
    // False once a control to bind was missing from the template.
    bool AllBound() const { return allBound_; }
    void ReportMissing() { allBound_ = false; }

private:
    CDialog& dialog_;
    bool saveAndValidate_;
    bool allBound_ = true;
};

// Makes `control` a view of the dialog's control `id`. A template without that control leaves
// the view empty (every call on it does nothing) and marks the exchange as incomplete.
void DDX_Control(CDataExchange& dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(int templateId, CWnd* parent = nullptr);
    // Destroys a window that is still open; the handlers of the object no longer run for it.
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally: creates it, disables its owner, and pumps messages until
    // EndDialog. Returns EndDialog's value, or -1 when the dialog could not be created or its
    // window went away without EndDialog.
    INT_PTR DoModal();
    // Creates the dialog modeless, as a child or owned window of `parent`. OnInitDialog runs
    // before it returns.
    bool Create(CWnd* parent);
    bool Create(int templateId, CWnd* parent);
    // Ends a modal run with `result`; a modeless dialog is destroyed.
    void EndDialog(int result);

    // The font of the dialog's text: the template's, or the one that replaced it because it
    // could not show the program's texts. Null before the dialog is initialised.
    HFONT DialogFont() const { return dialogFont_; }

    // Runs DoDataExchange: false binds controls (the initialisation), true takes data back.
    bool UpdateData(bool saveAndValidate = true);

    // The dialog object of a window of ours, or null.
    static CDialog* FromHandle(HWND hwnd);

protected:
    // Makes the dialog from `memoryTemplate` (a DLGTEMPLATE in memory, which must outlive the
    // dialog's creation) instead of a template of the resources.
    void UseMemoryTemplate(const void* memoryTemplate) { memoryTemplate_ = memoryTemplate; }

    // The framework's initialisation binds the controls (UpdateData(false)). Return true to let
    // the dialog manager place the keyboard focus.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& dx);
    // The commands IDOK (Enter) and IDCANCEL (Esc, the close box): both end the dialog.
    virtual void OnOK();
    virtual void OnCancel();

    // Handlers return true when they handled the message themselves; otherwise the dialog
    // manager's own handling follows.
    virtual bool OnCommand(int id, int notifyCode, HWND control);
    virtual bool OnNotify(NMHDR* header, LRESULT* result);
    virtual void OnSize(UINT type, int width, int height);
    virtual bool OnPaint();  // false: the dialog manager paints
    virtual HICON OnQueryDragIcon();
    virtual void OnRButtonUp(UINT flags, POINT point);
    virtual void OnDestroy();
    // First look at any message; true and *result answer it (as DWLP_MSGRESULT).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR InitDialog();
    HWND CreateWindowOfTemplate(HWND parent);
    void RunModalLoop();
    void Detach();

    int templateId_;
    const void* memoryTemplate_ = nullptr;
    HFONT dialogFont_ = nullptr;
    HWND parent_;
    bool modal_ = false;
    bool ending_ = false;
    INT_PTR result_ = -1;
};

// Moves a top-level window to the middle of its owner, or of the work area of its monitor when
// it has no visible owner, keeping it inside that work area.
void CenterWindow(HWND hwnd);

// Offers a queued message to the dialogs it belongs to, the innermost first, as the dialog
// manager's keyboard handling (Tab, Enter, Esc, arrows). True when a dialog took it. Pages are
// dialogs inside a dialog: Esc and Enter in a page reach the page, not the window around it.
bool PreTranslateDialogMessage(MSG& message);
