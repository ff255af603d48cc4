// The texts the fonts must show, taken from the pages' own texts, and the warning when none can.
#include "app/program_fonts.h"

#include <windows.h>

#include "base/text.h"
#include "framework/app.h"
#include "framework/readable_font.h"
#include "pages/page_kind.h"

void ShowProgramTextsInEveryWindow() {
    std::string texts;
    for (int tab = 0; tab < kPageKindCount; ++tab) texts += PageKindOfTab(tab)->tabText;
    // The refresh button and the frame of the boxes, and kana of both kinds, as the horses'
    // names, the menu and the messages have them.
    texts += "更新条件ファイルへ出力のです";
    SetTextsToShow(WideFromCp932(texts));
}

std::string NoJapaneseFontWarning() {
    return "Japanese text cannot be shown: no installed font has Japanese characters, so Zelkor's "
           "tabs, buttons and lists show empty boxes where Japanese should be.\n"
           "Install a Japanese font and start Zelkor again. On Linux (Wine or Proton), install "
           "your distribution's Japanese fonts (for example fonts-ipafont-gothic or "
           "fonts-noto-cjk), or run \"winetricks cjkfonts\" in the game's Wine prefix.\n\n"
           "日本語の文字を表示できません。日本語の文字を持つフォントが入っていないため、"
           "タブやボタン、一覧の日本語は四角（□）で表示されます。\n"
           "日本語のフォントを入れてから Zelkor を起動し直してください。Linux（Wine・Proton）"
           "では、ディストリビューションの日本語フォント（fonts-ipafont-gothic、fonts-noto-cjk "
           "など）を入れるか、ゲームの Wine プレフィックスで「winetricks cjkfonts」を実行して"
           "ください。";
}

void WarnWhenNoFontShowsJapanese() {
    if (SomeFontShowsTexts()) return;
    AfxMessageBox(NoJapaneseFontWarning().c_str(), MB_OK | MB_ICONWARNING);
}
