// The clipboard: putting a text on it as Unicode text, so that it pastes the same into any
// program whatever the system locale.
#pragma once

#include <windows.h>

#include <string_view>

// How a placing of text on the clipboard ended.
enum class ClipboardResult {
    Placed,  // the clipboard holds the text
    Busy,    // another window kept the clipboard open through every attempt to open it
    Failed,  // the memory for the text could not be had, or the clipboard refused it
};

// Replaces the clipboard's contents with `text` as CF_UNICODETEXT, the clipboard owned by
// `owner`. Another program may hold the clipboard open for a moment (a clipboard manager reads
// every change), so opening it is tried a few times over a short while before giving up as Busy.
// On Busy or Failed the clipboard keeps what it held where possible.
ClipboardResult SetClipboardUnicodeText(HWND owner, std::wstring_view text);
