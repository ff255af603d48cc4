// The clipboard: putting a text on it as Unicode text, so that it pastes the same into any
// program whatever the system locale.
#pragma once

#include <windows.h>

#include <string_view>

// Replaces the clipboard's contents with `text` as CF_UNICODETEXT, the clipboard owned by
// `owner`. False, with the clipboard as it was where possible, when the clipboard cannot be
// opened or the memory for the text cannot be had.
bool SetClipboardUnicodeText(HWND owner, std::wstring_view text);
