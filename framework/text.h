// The one place where texts cross between the system and Windows. Every text the system holds is
// code page 932 (Shift-JIS) bytes; Windows is spoken to in UTF-16 through the W functions, so
// Japanese shows correctly whatever the user's system locale is.
#pragma once

#include <string>
#include <string_view>

// True for a byte that starts a two-byte character in code page 932.
bool IsCp932LeadByte(unsigned char value);

// Code page 932 to UTF-16. Bytes that are not valid code page 932 become the system's
// replacement character instead of failing the whole text.
std::wstring WideFromCp932(std::string_view text);

// UTF-16 to code page 932. A character that code page 932 cannot hold becomes "?"; when that
// happens and `lossless` is given, *lossless is set to false (true otherwise).
std::string Cp932FromWide(std::wstring_view text, bool* lossless = nullptr);

// Copies `text` (code page 932, zero-terminated) into a UTF-16 buffer of `capacity` characters,
// cut to capacity - 1 characters and always terminated. Nothing is written when capacity < 1.
void CopyCp932ToWide(const char* text, wchar_t* buffer, int capacity);

// Copies `text` (UTF-16, zero-terminated) into a code page 932 buffer of `capacity` bytes, cut so
// that no two-byte character is split and always terminated. Nothing is written when
// capacity < 1.
void CopyWideToCp932(const wchar_t* text, char* buffer, int capacity);
