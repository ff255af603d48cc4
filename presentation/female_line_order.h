// The comparison of female-line names, which are code page 932 text.
#pragma once

// Compares two female-line names as Japanese text, case-sensitively: negative when a goes first,
// 0 when equal, positive when b goes first. Each text is read up to its terminator, at most the
// size of the row's female-line field. On Windows this is the system's Japanese collation whatever
// the user's locale; elsewhere a portable stand-in that follows it for kana, Latin letters, digits
// and kanji.
int CompareFemaleLineNames(const char* a, const char* b);
