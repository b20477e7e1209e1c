/*
 * Tests the run-time's text commands on code page 936 bytes. Positions, lengths and cuts count
 * bytes. Searching, replacing, splitting and case changes step over each two-byte character whole,
 * so a second byte that equals a searched byte or an ASCII letter never matches or changes.
 */
#include <gtest/gtest.h>

#include "platform/text_commands.h"

namespace {

// Bytes of code page 936: "收" is CA D5, "款" is BF EE; D5 5C and D5 7C are characters whose
// second byte equals "\" and "|".
const Text kShou = "\xCA\xD5";
const Text kKuan = "\xBF\xEE";
const Text kBackslashTail = "\xD5\x5C";
const Text kBarTail = "\xD5\x7C";

struct FindCase {
  Text text;
  Text sub;
  int expected;
};

// Results are one-based byte positions, and -1 means no match, an empty sub-text included. In
// kShou+kKuan+"x" the x follows four bytes, so it sits at 5. In a B0A1 A1A1 the walk goes a, B0A1,
// A1A1, so the match starts at byte 4, while the earlier A1 A1 spans two characters and is
// skipped.
TEST(FindText, PositionsCountBytesAndMatchesStartOnCharacters) {
  const FindCase cases[] = {
      {"abcabc", "c", 3},
      {"abcabc", "bc", 2},
      {"abc", "abc", 1},
      {"abc", "abcd", -1},
      {"abc", "x", -1},
      {"abc", "", -1},
      {"", "a", -1},
      {kShou + kKuan + "x", "x", 5},
      {"ab" + kShou + kKuan, kKuan, 5},
      // The only "\" in the text is the second byte of a character.
      {"C:" + kBackslashTail + "x", "\\x", -1},
      {kBackslashTail + "x\\y", "\\", 4},
      {kBarTail + "|", "|", 3},
      {"\x81\x41" "A", "A", 3},
      // A1 A1 appears across a character boundary only: B0 A1 | A1.
      {"a\xB0\xA1\xA1", "\xA1\xA1", -1},
      {"a\xB0\xA1\xA1\xA1", "\xA1\xA1", 4},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindText(c.text, c.sub), c.expected) << "text=" << c.text << " sub=" << c.sub;
  }
}

struct ReplaceCase {
  Text text;
  Text sub;
  Text replacement;
  Text expected;
};

// The scan runs left to right and resumes after each replacement, so matches never overlap.
// "a////b" has its pairs replaced at bytes 2 and 4, giving "a//b", while five slashes leave one
// over and give three. An empty sub-text leaves the text unchanged, and a pair that would start on
// a second byte is not matched.
TEST(ReplaceSubtext, ReplacesLeftToRightWithoutOverlapByCharacters) {
  const ReplaceCase cases[] = {
      {"a///b", "//", "/", "a//b"},
      {"a////b", "//", "/", "a//b"},
      {"a/////b", "//", "/", "a///b"},
      {"C:\\\\\\x", "\\\\", "\\", "C:\\\\x"},
      {"a.b.c", ".", "::", "a::b::c"},
      {"abc", "x", "y", "abc"},
      {"abc", "", "y", "abc"},
      {"", "a", "b", ""},
      {"abab", "ab", "", ""},
      // The first "\" is the second byte of a character: no pair of backslashes exists.
      {kBackslashTail + "\\", "\\\\", "\\", kBackslashTail + "\\"},
      {kBackslashTail + "\\\\", "\\\\", "\\", kBackslashTail + "\\"},
      {kShou + "|" + kBarTail, "|", "-", kShou + "-" + kBarTail},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(ReplaceSubtext(c.text, c.sub, c.replacement), c.expected) << "text=" << c.text << " sub=" << c.sub;
  }
}

struct SplitCase {
  Text text;
  Text separator;
  TextArray expected;
};

// Each separator closes the part before it, and the rest after the last separator becomes a part
// only when it is not empty. So "1.2.3.4." gives four parts, "." gives one empty part and an empty
// text gives none. Separators of several bytes, such as ", " or a two-byte character, work the
// same way.
TEST(SplitText, EverySeparatorEndsAPartAndAnEmptyRestIsNoPart) {
  const SplitCase cases[] = {
      {"", ".", {}},
      {"1", ".", {"1"}},
      {"1.2.3.4", ".", {"1", "2", "3", "4"}},
      {"1.2.3.4.", ".", {"1", "2", "3", "4"}},
      {".", ".", {""}},
      {"..", ".", {"", ""}},
      {".a", ".", {"", "a"}},
      {"a..b", ".", {"a", "", "b"}},
      {"1, 0, 0, 1", ".", {"1, 0, 0, 1"}},
      {"a, b, c", ", ", {"a", "b", "c"}},
      {kBarTail + "|x", "|", {kBarTail, "x"}},
      {"a" + kShou + "b" + kShou, kShou, {"a", "b"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitText(c.text, c.separator), c.expected) << "text=" << c.text;
  }
}

// Bytes are counted, not characters: one byte of a two-byte text is the lead byte alone. Zero or a
// negative length gives an empty text, and a length past the end gives the whole text.
TEST(TextLeft, TakesBytesUpToTheLength) {
  const struct {
    Text text;
    int n;
    Text expected;
  } cases[] = {
      {"abc", 2, "ab"}, {"abc", 3, "abc"}, {"abc", 5, "abc"}, {"abc", 0, ""},
      {"abc", -1, ""},  {"", 1, ""},       {kShou + kKuan, 1, "\xCA"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextLeft(c.text, c.n), c.expected) << c.text << " " << c.n;
}

struct CaseChange {
  Text text;
  Text upper;
  Text lower;
};

// Only a-z and A-Z change, and only outside two-byte characters. In a 81 61 z the 61 belongs to
// the character led by 81 and stays lower case, and 80 counts as a lead byte as well.
TEST(CaseChanges, TouchOnlyAsciiLettersOutsideTwoByteCharacters) {
  const CaseChange cases[] = {
      {"Varnelo.EXE", "VARNELO.EXE", "varnelo.exe"},
      {"@[`{09 _", "@[`{09 _", "@[`{09 _"},
      // Second bytes in the letter ranges keep their case.
      {"a\x81\x61z", "A\x81\x61Z", "a\x81\x61z"},
      {"A\x81\x41Z", "A\x81\x41Z", "a\x81\x41z"},
      {"\x80\x41\x80\x61", "\x80\x41\x80\x61", "\x80\x41\x80\x61"},
      {kShou + kKuan + "Ab", kShou + kKuan + "AB", kShou + kKuan + "ab"},
      // A lead byte as the last byte stays, and what comes before it changes.
      {"aB\x81", "AB\x81", "ab\x81"},
      {"", "", ""},
  };
  for (const CaseChange& c : cases) {
    EXPECT_EQ(ToUpperCase(c.text), c.upper) << c.text;
    EXPECT_EQ(ToLowerCase(c.text), c.lower) << c.text;
  }
}

// The text is built with an explicit length because it holds a zero byte. The lead byte 81 before
// that zero ends the walk, so B keeps its capital while the size stays 4.
TEST(CaseChanges, LowerCaseWalkEndsAtALeadByteBeforeTheTerminatingZero) {
  const Text text("A\x81\0B", 4);
  const Text lowered = ToLowerCase(text);
  EXPECT_EQ(lowered, Text("a\x81\0B", 4));
  EXPECT_EQ(lowered.size(), text.size());
}

// The byte comes back signed, so CA gives -54 and FF gives -1. Positions start at 1, and any
// position outside the text gives 0.
TEST(CharCode, IsTheSignedByteAtAOneBasedPosition) {
  const struct {
    Text text;
    int position;
    int expected;
  } cases[] = {
      {"AB", 1, 65},        {"AB", 2, 66},        {"AB", 3, 0},   {"AB", 0, 0},   {"AB", -1, 0},
      {"", 1, 0},           {kShou, 1, -54},      {kShou, 2, -43}, {"\x80", 1, -128}, {"\xFF", 1, -1},
      {"\x7F", 1, 127},
  };
  for (const auto& c : cases) EXPECT_EQ(CharCode(c.text, c.position), c.expected) << c.text << " " << c.position;
}

// The two two-byte characters add 4 bytes to the seven ASCII ones, giving 11.
TEST(TextLength, CountsBytes) {
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength("sql.db"), 6);
  EXPECT_EQ(TextLength("Varnelo" + kShou + kKuan), 11);
}

}  // namespace
