// Whether a file on disk is what an archive entry unpacks to, by stored size and CRC-32.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/archive_entry_check.h"
#include "tests/support/test_support.h"

namespace {

// Fixture archives and the source files they were packed from sit under payload_fixtures beside
// the test binary.
Text Fixture(const Text& name) { return test::TestBinaryDir() + "\\payload_fixtures\\" + name; }

TEST(CompareFileWithArchiveEntry, ComparesSizeAndContent) {
  test::ScratchFolder scratch("entry");
  const std::string readme = test::ReadFile(Fixture("sources\\readme.txt"));
  ASSERT_GT(readme.size(), 1u);
  std::string sameSizeOtherByte = readme;
  // Flipping the lowest bit of the middle byte keeps the size, so only the CRC-32 tells the files
  // apart.
  sameSizeOtherByte[sameSizeOtherByte.size() / 2] ^= 1;
  // Entry names match regardless of case, a two-byte name is given with the archive's forward
  // slash, an empty file matches an empty entry, and a missing entry cannot be told.
  const struct {
    const char* what;
    std::string content;
    const char* entry;
    EntryComparison expected;
  } cases[] = {
      {"the entry's bytes", readme, "readme.txt", EntryComparison::kSame},
      {"entry name in another case", readme, "README.TXT", EntryComparison::kSame},
      {"one byte changed", sameSizeOtherByte, "readme.txt", EntryComparison::kDiffers},
      {"one byte more", readme + "x", "readme.txt", EntryComparison::kDiffers},
      {"empty file against an empty entry", "", "empty.txt", EntryComparison::kSame},
      {"empty file against a full entry", "", "readme.txt", EntryComparison::kDiffers},
      {"entry under a two-byte name", test::ReadFile(Fixture("sources\\big.bin")), "乗数/值.bin",
       EntryComparison::kSame},
      {"no such entry", readme, "sql.db", EntryComparison::kCannotTell},
  };
  // One scratch file is rewritten for each case.
  for (const auto& c : cases) {
    const Text file = scratch / "file";
    ASSERT_TRUE(test::WriteFile(file, c.content));
    EXPECT_EQ(CompareFileWithArchiveEntry(file, Fixture("three_files.zip"), c.entry), c.expected) << c.what;
  }
}

// Nothing that cannot be read counts as different: the caller would take the user's data
// for something else.
TEST(CompareFileWithArchiveEntry, WhatCannotBeReadCannotBeTold) {
  test::ScratchFolder scratch("entry");
  const Text copy = scratch / "readme.txt";
  ASSERT_TRUE(CopyFileA(Fixture("sources\\readme.txt").c_str(), copy.c_str(), FALSE));
  const Text folder = scratch / "folder.zip";
  // A folder named like an archive, used both as the archive and as the file.
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const Text zip = Fixture("three_files.zip");
  const struct {
    const char* what;
    Text file, archive;
  } cases[] = {
      {"missing file", scratch / "missing", zip},
      {"missing archive", copy, scratch / "missing.zip"},
      {"not an archive", copy, copy},
      {"a folder for the archive", copy, folder},
      {"a folder for the file", folder, zip},
  };
  for (const auto& c : cases) {
    // Every unreadable side gives kCannotTell, never kDiffers.
    EXPECT_EQ(CompareFileWithArchiveEntry(c.file, c.archive, "readme.txt"), EntryComparison::kCannotTell) << c.what;
  }
  // Held by a program that shares nothing.
  HANDLE held = CreateFileA(copy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CompareFileWithArchiveEntry(copy, zip, "readme.txt"), EntryComparison::kCannotTell) << "held";
  CloseHandle(held);
  // Released, the same file compares equal, so the held case failed only because nothing was
  // shared.
  EXPECT_EQ(CompareFileWithArchiveEntry(copy, zip, "readme.txt"), EntryComparison::kSame) << "released";
}

// The product may hold its database open while the setup looks at it.
TEST(CompareFileWithArchiveEntry, ReadsAFileHeldOpenForWriting) {
  test::ScratchFolder scratch("entry");
  const Text copy = scratch / "readme.txt";
  ASSERT_TRUE(CopyFileA(Fixture("sources\\readme.txt").c_str(), copy.c_str(), FALSE));
  // Opened for reading and writing with read and write sharing, so the check must open the file
  // with sharing that admits a writer.
  HANDLE held = CreateFileA(copy.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CompareFileWithArchiveEntry(copy, Fixture("three_files.zip"), "readme.txt"), EntryComparison::kSame);
  CloseHandle(held);
}

}  // namespace
