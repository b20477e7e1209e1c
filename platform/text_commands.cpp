/*
 * Text commands on bytes of the ANSI code page. Scanning steps through NextCharacter, so a match
 * is tried only where a character begins, never on the second byte of a two-byte one. Positions
 * returned or taken are 1-based.
 */
#include "platform/text_commands.h"

#include <cstddef>

#include "platform/ansi_text.h"

namespace {

// The index of the character that follows the one beginning at i.
std::size_t NextCharacter(const Text& text, std::size_t i) { return i + (IsLeadByte(text[i]) ? 2 : 1); }

// compare clamps the count at the text's end, so a sub running past the end never matches: "abc"
// at 2 against "cd" compares "c" with "cd".
bool MatchesAt(const Text& text, std::size_t i, const Text& sub) { return text.compare(i, sub.size(), sub) == 0; }

// Moves the ASCII letters from..from+25 by delta, up to the text's terminating zero. The
// two bytes of a two-byte character stay; a lead byte just before the end stays too.
Text ShiftLetters(const Text& text, char from, int delta) {
  Text out = text;
  std::size_t i = 0;
  while (i < out.size() && out[i] != '\0') {
    if (IsLeadByte(out[i])) {
      // A lone lead byte at the end stops the scan.
      if (i + 1 >= out.size() || out[i + 1] == '\0') break;
      i += 2;
      continue;
    }
    // Bytes of 0x80 or more are negative as char and never fall in the range. Example: 'b' with
    // from 'a' and delta -32 becomes 'B'.
    if (out[i] >= from && out[i] <= from + 25) out[i] = static_cast<char>(out[i] + delta);
    ++i;
  }
  return out;
}

}  // namespace

// Example: "xyab" and "ab" match at byte 2, so 3 is returned. For bytes B0 A1 41 and sub A1 41,
// index 1 is never tried, so the result is -1.
int FindText(const Text& text, const Text& sub) {
  if (sub.empty()) return -1;
  for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i)) {
    if (MatchesAt(text, i, sub)) return static_cast<int>(i) + 1;
  }
  return -1;
}

// A match skips all of sub's bytes, so "aaa" with "aa" replaced by "b" gives "ba". An unmatched
// character is copied whole, both bytes when it is two bytes.
Text ReplaceSubtext(const Text& text, const Text& sub, const Text& replacement) {
  if (sub.empty()) return text;
  Text out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (MatchesAt(text, i, sub)) {
      out += replacement;
      i += sub.size();
      continue;
    }
    const std::size_t next = NextCharacter(text, i);
    out.append(text, i, next - i);
    i = next;
  }
  return out;
}

// Example: "a,,b," split on "," gives "a", "", "b"; the trailing separator adds no empty last
// part.
TextArray SplitText(const Text& text, const Text& separator) {
  TextArray parts;
  if (text.empty()) return parts;
  if (separator.empty()) {
    parts.push_back(text);
    return parts;
  }
  std::size_t partStart = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (MatchesAt(text, i, separator)) {
      parts.push_back(text.substr(partStart, i - partStart));
      i += separator.size();
      partStart = i;
      continue;
    }
    i = NextCharacter(text, i);
  }
  if (partStart < text.size()) parts.push_back(text.substr(partStart));
  return parts;
}

// substr clamps at the end. The cut counts bytes and can fall inside a two-byte character.
Text TextLeft(const Text& text, int n) {
  if (n <= 0) return {};
  return text.substr(0, static_cast<std::size_t>(n));
}

Text ToUpperCase(const Text& text) { return ShiftLetters(text, 'a', 'A' - 'a'); }

Text ToLowerCase(const Text& text) { return ShiftLetters(text, 'A', 'a' - 'A'); }

int CharCode(const Text& text, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return 0;
  // Read through signed char, so a byte 0xB0 gives -80.
  return static_cast<signed char>(text[static_cast<std::size_t>(position) - 1]);
}

// Counts bytes, not characters.
int TextLength(const Text& text) { return static_cast<int>(text.size()); }
