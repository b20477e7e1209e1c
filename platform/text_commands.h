// The run-time's text commands. Lengths and positions count bytes and positions start
// at 1. Searching, replacing, splitting and changing case go by characters of the ANSI
// code page: a byte of 0x80 or more begins a two-byte character, a match never begins on
// its second byte, and neither of its bytes changes case.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>

#include "platform/text.h"

// commdlg.h maps FindText to FindTextA; here it is the run-time's text search. Both
// headers are guarded, so a later include does not bring the macro back.
#undef FindText

// 1-based position of the first occurrence of sub, or -1. An empty sub is never found.
int FindText(const Text& text, const Text& sub);
// Every occurrence of sub, left to right without overlap, replaced by replacement.
Text ReplaceSubtext(const Text& text, const Text& sub, const Text& replacement);
// Each separator ends a part (which may be empty); a non-empty rest is the last part;
// the empty text gives no parts.
TextArray SplitText(const Text& text, const Text& separator);
// The first n bytes, or the whole text when it is shorter.
Text TextLeft(const Text& text, int n);
Text ToUpperCase(const Text& text);
Text ToLowerCase(const Text& text);
// The byte at the 1-based position as a signed number; 0 outside the text.
int CharCode(const Text& text, int position);
int TextLength(const Text& text);
