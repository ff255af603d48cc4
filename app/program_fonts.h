// The program's fonts: the texts every window's font must show, named to the window layer, and
// the warning at start when no installed font can show them.
#pragma once

#include <string>

// Tells the window layer which texts the fonts of every window must show: the tabs' names and
// the kinds of characters the pages, lists and messages use. Called before any window is made.
void ShowProgramTextsInEveryWindow();

// The warning shown at start when no installed font shows Japanese, code page 932: in English as
// well, since the Japanese may show as empty boxes.
std::string NoJapaneseFontWarning();

// Shows NoJapaneseFontWarning when no installed font shows the program's texts; the program then
// goes on, its Japanese texts shown as the system can.
void WarnWhenNoFontShowsJapanese();
