/*
 * Scans ANSI texts character by character under the IsLeadByte rule and converts between the ANSI
 * code page and UTF-16. LastBackslash and BeginsCharacter always walk from the start, because a
 * second byte cannot be told from a single-byte character by looking at it alone; SamePath widens
 * both paths and compares them ordinally, ignoring case.
 */
#include "platform/ansi_text.h"

#include <windows.h>

std::size_t LastBackslash(const Text& text) {
  std::size_t last = Text::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(text[i])) {
      // The second byte is skipped. Example: "a\x95\\b\\" visits 0, skips 1 and 2, visits 3 and 4,
      // so the result is 4.
      ++i;
    } else if (text[i] == '\\') {
      last = i;
    }
  }
  return last;
}

bool BeginsCharacter(const Text& text, std::size_t position) {
  std::size_t i = 0;
  while (i < position && i < text.size()) {
    // A lead byte at the very end steps i past the size, so no position is reported to begin a
    // character there.
    i += IsLeadByte(text[i]) ? 2 : 1;
  }
  return i == position && position <= text.size();
}

bool SamePath(const Text& a, const Text& b) {
  const std::wstring wideA = Widen(a);
  const std::wstring wideB = Widen(b);
  return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                              static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

std::wstring Widen(const Text& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A conversion that fails gives n of 0 and so the empty string.
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

Text Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  Text narrow(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n, nullptr, nullptr);
  }
  return narrow;
}
