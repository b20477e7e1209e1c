// Whether a file on disk is what an archive entry unpacks to, by stored size and CRC-32.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/archive_entry_check.h"
#include "tests/support/test_support.h"

namespace {

Text Fixture(const Text& name) { return test::TestBinaryDir() + "\\payload_fixtures\\" + name; }

TEST(FileMatchesArchiveEntry, ComparesSizeAndContent) {
  test::ScratchFolder scratch("entry");
  const std::string readme = test::ReadFile(Fixture("sources\\readme.txt"));
  ASSERT_GT(readme.size(), 1u);
  std::string sameSizeOtherByte = readme;
  sameSizeOtherByte[sameSizeOtherByte.size() / 2] ^= 1;
  const struct {
    const char* what;
    std::string content;
    const char* entry;
    bool expected;
  } cases[] = {
      {"the entry's bytes", readme, "readme.txt", true},
      {"entry name in another case", readme, "README.TXT", true},
      {"one byte changed", sameSizeOtherByte, "readme.txt", false},
      {"one byte more", readme + "x", "readme.txt", false},
      {"empty file against an empty entry", "", "empty.txt", true},
      {"empty file against a full entry", "", "readme.txt", false},
      {"entry under a two-byte name", test::ReadFile(Fixture("sources\\big.bin")), "乗数/值.bin", true},
      {"no such entry", readme, "sql.db", false},
  };
  for (const auto& c : cases) {
    const Text file = scratch / "file";
    ASSERT_TRUE(test::WriteFile(file, c.content));
    EXPECT_EQ(FileMatchesArchiveEntry(file, Fixture("three_files.zip"), c.entry), c.expected) << c.what;
  }
}

TEST(FileMatchesArchiveEntry, MissingFileOrArchiveIsNoMatch) {
  test::ScratchFolder scratch("entry");
  const Text copy = scratch / "readme.txt";
  ASSERT_TRUE(CopyFileA(Fixture("sources\\readme.txt").c_str(), copy.c_str(), FALSE));
  EXPECT_FALSE(FileMatchesArchiveEntry(scratch / "missing", Fixture("three_files.zip"), "readme.txt"));
  EXPECT_FALSE(FileMatchesArchiveEntry(copy, scratch / "missing.zip", "readme.txt"));
  EXPECT_FALSE(FileMatchesArchiveEntry(copy, copy, "readme.txt")) << "not an archive";
}

// The product may hold its database open while the setup looks at it.
TEST(FileMatchesArchiveEntry, ReadsAFileHeldOpenForWriting) {
  test::ScratchFolder scratch("entry");
  const Text copy = scratch / "readme.txt";
  ASSERT_TRUE(CopyFileA(Fixture("sources\\readme.txt").c_str(), copy.c_str(), FALSE));
  HANDLE held = CreateFileA(copy.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FileMatchesArchiveEntry(copy, Fixture("three_files.zip"), "readme.txt"));
  CloseHandle(held);
}

}  // namespace
