/*
 * Tests of the file commands, each run in its own scratch folder. Most tests build a table of
 * cases and check each one with a message that names it. Sharing is tested by holding a handle
 * from OpenForReading while a command runs, then closing it. FileSize is tested on sparse files,
 * so sizes past 32 bits can be checked without filling the disk.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_commands.h"
#include "tests/support/test_support.h"

namespace {

// Built from the string's data pointer and size, so the string must outlive every use of the span.
ByteSpan Span(const std::string& bytes) {
  return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

// share decides what other openers may do while this handle is held; 0 lets no one else open the
// file.
HANDLE OpenForReading(const Text& path, DWORD share) {
  return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(FileExists, FindsFilesAndFoldersOnly) {
  test::ScratchFolder dir("files");
  ASSERT_TRUE(test::WriteFile(dir / "sql.db", "x"));
  ASSERT_TRUE(CreateDirectoryA((dir / "sub").c_str(), nullptr));
  const struct {
    Text path;
    bool expected;
  } cases[] = {
      {dir / "sql.db", true},   {dir / "sub", true},           {dir.path(), true},
      {dir / "missing", false}, {dir / "missing\\x", false},   {"", false},
  };
  // An empty path counts as missing, and so does a name under a missing folder.
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.expected) << c.path;
}

TEST(FileExists, FindsATwoByteName) {
  test::ScratchFolder dir("files");
  const Text name = dir / "\xCA\xD5\xBF\xEE.txt";
  ASSERT_TRUE(test::WriteFile(name, "x"));
  EXPECT_TRUE(FileExists(name));
}

TEST(SameFile, KnowsTheFileWhateverTheSpellingOfItsPath) {
  test::ScratchFolder dir("files");
  const Text file = dir / "Varnelo\xCA\xD5\xBF\xEE.exe";
  ASSERT_TRUE(test::WriteFile(file, "MZ"));
  ASSERT_TRUE(test::WriteFile(dir / "copy.exe", "MZ"));
  // A hard link gives the same file a second name that SameFile must recognise.
  ASSERT_TRUE(CreateHardLinkA((dir / "VARNEL~1.EXE").c_str(), file.c_str(), nullptr));
  char shortPath[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameA(file.c_str(), shortPath, MAX_PATH), 0u);
  // A short path equal to the long one would make the "its short path" case prove nothing.
  ASSERT_NE(Text(shortPath), file);
  // Held without sharing, as a running program's own file can be: opened for its
  // attributes only, it is still known.
  HANDLE held = OpenForReading(file, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const struct {
    const char* what;
    Text a;
    Text b;
    bool same;
  } cases[] = {
      {"one path", file, file, true},
      {"its short path", file, shortPath, true},
      {"a second name of the file", file, dir / "VARNEL~1.EXE", true},
      {"a copy", file, dir / "copy.exe", false},
      {"its folder", file, dir.path(), false},
      {"a folder with and without a trailing backslash", dir.path(), dir.path() + "\\", true},
      // Nothing to open: the texts decide, without regard to case.
      {"missing, the same path in other case", dir / "missing.exe", dir / "MISSING.EXE", true},
      {"missing, other paths", dir / "missing.exe", dir / "other.exe", false},
      {"missing and an existing file", dir / "missing.exe", file, false},
  };
  // Each case is checked while the handle taken above is still open.
  for (const auto& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.what;
  CloseHandle(held);
}

TEST(MakeDirectory, CreatesOneLevelOnly) {
  test::ScratchFolder dir("files");
  EXPECT_TRUE(MakeDirectory(dir / "app"));
  EXPECT_TRUE(FileExists(dir / "app"));

  // The second call fails because the folder already exists.
  EXPECT_FALSE(MakeDirectory(dir / "app")) << "folder exists";
  // Only one level is made, so a missing parent is not created along the way, as the next line
  // checks.
  EXPECT_FALSE(MakeDirectory(dir / "missing\\app")) << "parent missing";
  EXPECT_FALSE(FileExists(dir / "missing"));
  EXPECT_FALSE(MakeDirectory(""));
}

TEST(RemoveFile, DeletesAFileThatIsNotHeld) {
  test::ScratchFolder dir("files");
  ASSERT_TRUE(test::WriteFile(dir / "quendal.zip", "PK"));
  EXPECT_TRUE(RemoveFile(dir / "quendal.zip"));
  EXPECT_FALSE(test::Exists(dir / "quendal.zip"));
  EXPECT_FALSE(RemoveFile(dir / "quendal.zip")) << "already gone";
}

TEST(RemoveFile, FailsWhileTheFileIsHeldWithoutDeleteSharing) {
  test::ScratchFolder dir("files");
  const Text zip = dir / "quendal.zip";
  ASSERT_TRUE(test::WriteFile(zip, "PK"));
  // FILE_SHARE_READ without FILE_SHARE_DELETE, so the delete is refused. Once the handle is
  // closed, the content is intact and the delete succeeds.
  HANDLE held = OpenForReading(zip, FILE_SHARE_READ);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(RemoveFile(zip));
  CloseHandle(held);
  EXPECT_EQ(test::ReadFile(zip), "PK");
  EXPECT_TRUE(RemoveFile(zip));
}

TEST(RenameFile, MovesButNeverReplaces) {
  test::ScratchFolder dir("files");
  ASSERT_TRUE(CreateDirectoryA((dir / "other").c_str(), nullptr));
  ASSERT_TRUE(test::WriteFile(dir / "a.db", "a"));
  ASSERT_TRUE(test::WriteFile(dir / "b.db", "b"));

  // A rename onto an existing name fails, and both files keep their content.
  EXPECT_FALSE(RenameFile(dir / "a.db", dir / "b.db"));
  EXPECT_EQ(test::ReadFile(dir / "a.db"), "a");
  EXPECT_EQ(test::ReadFile(dir / "b.db"), "b");

  EXPECT_FALSE(RenameFile(dir / "missing.db", dir / "c.db"));
  EXPECT_FALSE(test::Exists(dir / "c.db"));

  EXPECT_TRUE(RenameFile(dir / "a.db", dir / "other\\c.db"));
  EXPECT_FALSE(test::Exists(dir / "a.db"));
  EXPECT_EQ(test::ReadFile(dir / "other\\c.db"), "a");

  // Folders move too, and their contents go with them.
  EXPECT_TRUE(RenameFile(dir / "other", dir / "moved"));
  EXPECT_EQ(test::ReadFile(dir / "moved\\c.db"), "a");
}

TEST(WriteBytesToFile, WritesEachArrayInTurnAndEmptiesAnExistingFile) {
  test::ScratchFolder dir("files");
  const Text path = dir / "quendal.zip";
  // Filled with 5000 bytes beforehand, so any leftover bytes would show if the file were not
  // emptied.
  ASSERT_TRUE(test::WriteFile(path, std::string(5000, 'z')));
  const std::string first = "PK\x03\x04";
  const std::string empty;
  // Built with an explicit length so that the leading zero byte is kept.
  const std::string second("\0\x01\xFF", 3);
  EXPECT_TRUE(WriteBytesToFile(path, {Span(first), Span(empty), Span(second)}));
  EXPECT_EQ(test::ReadFile(path), first + second);

  EXPECT_TRUE(WriteBytesToFile(path, {Span(empty)}));
  bool readable = false;
  // readable tells an empty file apart from a file that could not be read.
  EXPECT_EQ(test::ReadFile(path, &readable), "");
  EXPECT_TRUE(readable);
}

TEST(WriteBytesToFile, FailsWithoutAFileToWrite) {
  test::ScratchFolder dir("files");
  const std::string bytes = "data";
  ASSERT_TRUE(CreateDirectoryA((dir / "folder").c_str(), nullptr));
  const struct {
    const char* what;
    Text path;
  } cases[] = {
      {"empty path", ""},
      {"missing folder", dir / "missing\\quendal.zip"},
      {"path is a folder", dir / "folder"},
  };
  for (const auto& c : cases) EXPECT_FALSE(WriteBytesToFile(c.path, {Span(bytes)})) << c.what;
  EXPECT_FALSE(test::Exists(dir / "missing"));
}

TEST(WriteBytesToFile, FailsWhileTheFileIsHeldElsewhere) {
  test::ScratchFolder dir("files");
  const Text path = dir / "quendal.zip";
  ASSERT_TRUE(test::WriteFile(path, "old"));
  HANDLE held = OpenForReading(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string bytes = "new";
  // The write fails even though the held handle shares everything, and the old content stays.
  EXPECT_FALSE(WriteBytesToFile(path, {Span(bytes)}));
  CloseHandle(held);
  EXPECT_EQ(test::ReadFile(path), "old");
}

// While the command writes, another opener that shares everything is refused.
TEST(WriteBytesToFile, SharesNothingWhileItWrites) {
  test::ScratchFolder dir("files");
  const Text path = dir / "big.bin";
  // 32u << 20 is 33,554,432 bytes, enough to keep the write going while the prober tries to open
  // the file.
  const std::string big(32u << 20, '\x5A');

  std::atomic<bool> writing{true};
  std::atomic<int> refused{0};
  // Only sharing violations are counted; other failures, such as the file not existing yet, are
  // ignored.
  std::thread prober([&] {
    while (writing.load()) {
      HANDLE h = OpenForReading(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
      if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
      } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
        ++refused;
      }
    }
  });
  const bool ok = WriteBytesToFile(path, {Span(big)});
  writing = false;
  prober.join();

  EXPECT_TRUE(ok);
  // At least one refusal shows the file was held exclusively during the write.
  EXPECT_GT(refused.load(), 0);
  EXPECT_EQ(FileSize(path), static_cast<std::int32_t>(big.size()));
}

// A sparse file of the given size.
bool MakeFileOfSize(const Text& path, std::uint64_t size) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD ignored = 0;
  // The result is ignored: if the file cannot be made sparse, it is simply not sparse.
  DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  // Moving the pointer to size and setting the end of file there gives the file that length.
  const bool ok = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  CloseHandle(h);
  return ok;
}

TEST(FileSize, IsTheLowThirtyTwoBitsAsASignedNumber) {
  test::ScratchFolder dir("files");
  const struct {
    std::uint64_t size;
    std::int32_t expected;
  } cases[] = {
      {0, 0},
      {1535, 1535},
      {0x80000005ull, -2147483643},
      {0x100000007ull, 7},
  };
  for (const auto& c : cases) {
    const Text path = dir / ("f" + std::to_string(c.size));
    ASSERT_TRUE(MakeFileOfSize(path, c.size)) << c.size;
    EXPECT_EQ(FileSize(path), c.expected) << c.size;
    // Each file is deleted before the next one is made.
    DeleteFileA(path.c_str());
  }
}

TEST(FileSize, IsMinusOneWhenNothingIsFound) {
  test::ScratchFolder dir("files");
  // −1 covers a missing file, a missing folder and the empty path alike.
  EXPECT_EQ(FileSize(dir / "missing.exe"), -1);
  EXPECT_EQ(FileSize(dir / "missing\\x.exe"), -1);
  EXPECT_EQ(FileSize(""), -1);
}

}  // namespace
