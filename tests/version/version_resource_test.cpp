/*
 * Tests ReadFileVersionString on fixture DLLs whose version resources each differ in one way. The
 * FileVersion text is looked up only in the string table named by the first translation entry, and
 * it is returned as stored. A file without version information, or one without a translation list,
 * writes a message into the error text. Every fixture in the first test leaves the error text as
 * it was, even when the result is empty.
 */
#include <gtest/gtest.h>

#include "setup/version_resource.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kEarlier[] = "earlier text";

Text Fixture(const char* name) { return test::TestBinaryDir() + "\\version_fx_" + name + ".dll"; }

// Each row's why text traces the table name the first translation leads to. A FileVersion missing
// from that table, or a table missing altogether, gives an empty result.
TEST(VersionResource, ReturnsTheFirstTranslationsFileVersionAsStored) {
  struct Case {
    const char* fixture;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {"us_english", "1.2.3.4", "0409/04B0 names the table 040904B0, leading zero restored"},
      {"simplified_chinese", "2.0 测试版", "0804/03A8 names 080403A8; two-byte characters come back in GBK"},
      {"high_language", "3.0", "language 0xFC01 names FC0104E4: eight digits, no sign"},
      {"commas", "1, 0, 0, 1", "the text as stored, not the fixed part's 5,6,7,8"},
      {"long_translation", "8.4", "280 bytes of translations: the first entry alone counts"},
      {"short_translation", "1.2.3", "a two-byte translation: the code page counts as 0, table 04090000"},
      {"empty_translation", "6.0", "an empty translation names the table 00000000"},
      {"empty_version", "", "an empty stored FileVersion"},
      {"later_translation", "", "the first table has no FileVersion; a later one is not used"},
      {"other_code_page", "", "no string table named for the first translation"},
      {"zero_length", "", "a reported length of zero, with non-zero bytes where the text would be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Text error = kEarlier;
    EXPECT_EQ(ReadFileVersionString(Fixture(c.fixture), error), c.expected) << c.why;
    EXPECT_EQ(error, kEarlier) << "only the three early failures write the error text";
  }
}

// The reported length of a text value counts characters, so it does not end the copy: the
// bytes behind the three reported characters, up to the next zero, come along.
TEST(VersionResource, FileVersionIsCopiedToItsZeroNotCutAtTheReportedLength) {
  Text error = kEarlier;
  const Text version = ReadFileVersionString(Fixture("unterminated"), error);
  ASSERT_GT(version.size(), 3u) << version;
  EXPECT_EQ(version.substr(0, 3), "1.2");
  EXPECT_EQ(version.find_first_not_of('#', 3), Text::npos) << version;
  EXPECT_EQ(error, kEarlier);
}

// A fixture without a version resource, a text file, a missing file and an empty path all fail at
// the size query with the same message.
TEST(VersionResource, WithoutVersionInformationGivesTheSizeMessage) {
  test::ScratchFolder dir("version");
  ASSERT_TRUE(test::WriteFile(dir / "notes.txt", "not a program"));
  const Text paths[] = {Fixture("none"), dir / "notes.txt", dir / "missing.dll", Text{}};
  for (const Text& path : paths) {
    SCOPED_TRACE(path);
    Text error = kEarlier;
    EXPECT_EQ(ReadFileVersionString(path, error), "");
    EXPECT_EQ(error, "GetFileVersionInfoSize（获取信息长度）失败");
  }
}

// Version information without a translation list fails at the query step, with its own message.
TEST(VersionResource, WithoutTranslationListGivesTheQueryMessage) {
  Text error = kEarlier;
  EXPECT_EQ(ReadFileVersionString(Fixture("no_translation"), error), "");
  EXPECT_EQ(error, "VerQueryValue（查询Version）失败");
}

}  // namespace
