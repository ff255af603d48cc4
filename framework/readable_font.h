// Fonts that show the program's texts. The program names the texts once; every dialog of ours
// then judges the font the system gave it by the glyphs it really has, not by the name asked for
// (a fresh Wine prefix has no "MS UI Gothic", and "MS Shell Dlg" is an alias that no listing of
// fonts names), and where that font lacks them takes, at the same size, the first installed face
// of the Japanese character set that has them (font_choice.h gives the order).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "framework/font_choice.h"

// The texts every font of the program's windows must show (UTF-16). Until they are set, every
// font stays as the system gives it.
void SetTextsToShow(std::wstring texts);
const std::wstring& TextsToShow();

// The face the system gave for `font` (GetTextFace), on the screen.
std::wstring GivenFace(HFONT font);
// Whether `font` has a glyph for every character of `texts` (GetGlyphIndicesW with missing
// glyphs marked). False for a null font.
bool FontHasGlyphs(HFONT font, std::wstring_view texts);

// The font to use instead of `given`, one the system gave or the program made for `use`: `given`
// itself when it shows the texts, when none are set, or when no installed face does; else a
// font like it (size, weight, style) of the face chosen. Such fonts are kept for the rest of the
// process, one per face and size, so a window may hold one for as long as it lives.
HFONT ReadableFont(HFONT given, FontUse use);

// Gives `dialog` and each of its controls that uses the dialog's font the readable one, and
// returns the font the dialog now uses (the dialog manager may go on answering WM_GETFONT with
// the template's). Called for every dialog of ours before its own initialisation.
HFONT UseReadableDialogFont(HWND dialog);

// Whether any installed face shows the texts (true while none are set).
bool SomeFontShowsTexts();
