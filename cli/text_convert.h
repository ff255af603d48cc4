// Conversions between the program's code page 932 texts and UTF-8, for the command line: header
// names typed by the user, messages on the terminal, and CSV written as UTF-8.
#pragma once

#include <string>
#include <string_view>

// Code page 932 to UTF-8. Bytes that make no character become U+FFFD, one per byte, so that a
// damaged name in the game still shows where it is instead of failing the whole text.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to code page 932. False, with `cp932` empty, when the text is not valid UTF-8 or holds a
// character that code page 932 has no code for.
bool Utf8ToCp932(std::string_view utf8, std::string& cp932);
