// The program's own message box: the text, the icon and the buttons of a system message box of
// the same type, in a dialog of ours, so that it is drawn with the font that shows the program's
// texts (the system's message box takes the system's message font, which a fresh Wine prefix
// cannot show Japanese with). The caption is drawn by the system as it is. Like the system's box,
// its text is the static control 0xFFFF and its buttons have the ids IDOK, IDCANCEL, IDYES and
// IDNO.
#pragma once

#include <windows.h>

#include <string>

// Shows `text` under the caption `title`, owned by `owner` (may be null), with the buttons of
// `type` (MB_OK, MB_OKCANCEL, MB_YESNO or MB_YESNOCANCEL; MB_DEFBUTTON2 makes the second the
// default) and its icon (MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION), and
// waits for an answer: the id of the button pressed. Esc and the close box answer IDCANCEL where
// there is such a button, IDNO for yes or no, and IDOK for OK alone. 0 when the dialog could not
// be made.
int ShowMessageDialog(HWND owner, const std::wstring& text, const std::wstring& title, UINT type);
