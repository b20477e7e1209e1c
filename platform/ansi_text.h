// Helpers of the run-time's own for texts in the ANSI code page.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text.h"

// A byte of 0x80 or more begins a two-byte character, whatever the code page says: every
// search and split of the program goes by this one rule.
inline bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The position of the last backslash that begins a character (a 0x5C that is the second
// byte of a two-byte character does not count), or Text::npos.
std::size_t LastBackslash(const Text& text);

// True when `position` is where a character begins: not the second byte of a two-byte
// character, and not past the end.
bool BeginsCharacter(const Text& text, std::size_t position);

// True when the two paths name the same path for the file system, whose names do not
// regard case; no part of either is resolved.
bool SamePath(const Text& a, const Text& b);

// Between the ANSI code page and UTF-16, for the calls that only come in UTF-16.
std::wstring Widen(const Text& text);
Text Narrow(const std::wstring& text);
