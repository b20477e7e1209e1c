// The archive unit's unpacking, fed small archives that the build makes for these tests.
#include <gtest/gtest.h>

#include <windows.h>

#include <unzip.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/archive_paths.h"
#include "platform/archive_unit.h"
#include "setup/controls.h"
#include "tests/payload/archive_listing.h"
#include "tests/payload/recording_window.h"
#include "tests/support/test_support.h"

namespace {

using payload_test::ProgressHandling;
using payload_test::RecordingWindow;
using payload_test::WindowOptions;

// The unit reports 0 after the first entry, 33 and 66 after the second and third (100 × 1 / 3 and
// 100 × 2 / 3, cut down), then 100 once all are written.
const std::vector<int> kThreeEntriesDone = {0, 33, 66, 100};

Text Fixture(const Text& name) { return test::TestBinaryDir() + "\\payload_fixtures\\" + name; }
std::string Source(const Text& name) { return test::ReadFile(Fixture("sources\\" + name)); }

// Every test addresses the setup window and archive unit, where RecordingWindow listens; the cases
// below expect 1 when done, 0 on failure, and -1 for an empty folder text or a missing archive.
int Unzip(const Text& archive, const Text& folder) {
  return UnzipToFolder(ui::kSetupWindow, ui::kArchiveUnit, archive, folder);
}

// False for a missing path as well as for a file.
bool IsFolder(const Text& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Everything in a folder, sub-folders included, as relative paths.
void ListTree(const Text& root, const Text& relative, std::vector<Text>& out) {
  // Recurses into each sub-folder with its relative path, so "乗数" is followed by "乗数\值.bin"; a
  // folder that cannot be listed adds nothing.
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((root + (relative.empty() ? "" : "\\" + relative) + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const Text name = found.cFileName;
    if (name == "." || name == "..") continue;
    const Text path = relative.empty() ? name : relative + "\\" + name;
    out.push_back(path);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListTree(root, path, out);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

std::vector<Text> Tree(const Text& root) {
  std::vector<Text> out;
  ListTree(root, "", out);
  // Sorted so trees compare with expected vectors whatever the listing order.
  std::sort(out.begin(), out.end());
  return out;
}

SYSTEMTIME LocalWriteTime(const Text& path) {
  // A zeroed time comes back when the file cannot be opened, which no expected time matches.
  SYSTEMTIME local{};
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return local;
  FILETIME written, localWritten;
  GetFileTime(h, nullptr, nullptr, &written);
  CloseHandle(h);
  // ZIP entry times carry no time zone, so the UTC write time is turned into local time before the
  // fields are compared.
  FileTimeToLocalFileTime(&written, &localWritten);
  FileTimeToSystemTime(&localWritten, &local);
  return local;
}

// three_files.zip: readme.txt, 乗数/值.bin (40,000 bytes; the folder name's first
// character has 0x5C as its second byte), empty.txt; all stored at 2021-03-04 05:06:08.
void ExpectThreeFilesUnpacked(const Text& out) {
  EXPECT_EQ(test::ReadFile(out + "\\readme.txt"), Source("readme.txt"));
  const std::string big = test::ReadFile(out + "\\乗数\\值.bin");
  EXPECT_EQ(big.size(), 40000u);
  EXPECT_EQ(big, Source("big.bin"));
  // ok must be true, so the empty result comes from an existing empty file.
  bool ok = false;
  EXPECT_EQ(test::ReadFile(out + "\\empty.txt", &ok), "");
  EXPECT_TRUE(ok);
}

// ---------------------------------------------------------------------------------------
// A complete unpacking.

struct FolderCase {
  // folder is what Unzip is handed, unpacked is where the files must land, which differ for a
  // trailing backslash, and prepare seeds the scratch folder first.
  const char* label;
  Text (*folder)(const test::ScratchFolder&);  // the folder text handed to the unit
  Text (*unpacked)(const test::ScratchFolder&);
  void (*prepare)(const test::ScratchFolder&);
};

// gtest prints each parameter by its label.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.label; }

void PrepareNothing(const test::ScratchFolder&) {}

class CompleteUnpacking : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CompleteUnpacking, WritesEveryEntryAndReportsEachShareThenHundred) {
  const FolderCase& c = GetParam();
  test::ScratchFolder scratch("unzip");
  c.prepare(scratch);
  RecordingWindow window({ProgressHandling::kRecordOnly});

  EXPECT_EQ(Unzip(Fixture("three_files.zip"), c.folder(scratch)), 1);

  EXPECT_EQ(window.Events(), kThreeEntriesDone);
  const Text out = c.unpacked(scratch);
  ExpectThreeFilesUnpacked(out);
  // The tree must be exactly these four paths, so anything prepare left beyond the entries fails
  // here.
  EXPECT_EQ(Tree(out), (std::vector<Text>{"empty.txt", "readme.txt", "乗数", "乗数\\值.bin"}));
  // DOS times keep seconds in two-second steps, so the fixture's even 8 comes back exactly.
  const SYSTEMTIME t = LocalWriteTime(out + "\\乗数\\值.bin");
  EXPECT_EQ(std::vector<int>({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond}),
            std::vector<int>({2021, 3, 4, 5, 6, 8}));
}

// Cases: missing parents must be made, a trailing backslash must not add a level, a folder ending
// in a character with a backslash byte must not be cut there, and earlier files or leftovers must
// give way.
INSTANTIATE_TEST_SUITE_P(
    Folders, CompleteUnpacking,
    ::testing::Values(
        FolderCase{"MissingWithMissingParents", [](const test::ScratchFolder& s) { return s / "a\\b\\out"; },
                   [](const test::ScratchFolder& s) { return s / "a\\b\\out"; }, PrepareNothing},
        FolderCase{"EndingInBackslash", [](const test::ScratchFolder& s) { return s.path() + "\\"; },
                   [](const test::ScratchFolder& s) { return s.path(); }, PrepareNothing},
        FolderCase{"EndingInCharacterWithBackslashByte", [](const test::ScratchFolder& s) { return s / "乗"; },
                   [](const test::ScratchFolder& s) { return s / "乗"; }, PrepareNothing},
        FolderCase{"HoldingOlderFiles", [](const test::ScratchFolder& s) { return s.path(); },
                   [](const test::ScratchFolder& s) { return s.path(); },
                   [](const test::ScratchFolder& s) {
                     // The older readme is longer than the entry, so it must be replaced rather
                     // than written over, leaving no 70,000-byte tail; empty.txt must come out
                     // empty.
                     test::WriteFile(s / "readme.txt", std::string(70000, 'x'));
                     test::WriteFile(s / "empty.txt", "not empty before");
                   }},
        // What an unpacking that was ended left under the entries' unpacking names.
        FolderCase{"HoldingLeftoversOfAnEndedUnpacking", [](const test::ScratchFolder& s) { return s.path(); },
                   [](const test::ScratchFolder& s) { return s.path(); },
                   [](const test::ScratchFolder& s) {
                     // Leftovers under the unpacking names must be gone afterwards, since the tree
                     // check allows only the four entries.
                     test::WriteFile(s / "readme.txt" + kUnpackingSuffix, std::string(70000, 'x'));
                     CreateDirectoryA((s / "乗数").c_str(), nullptr);
                     test::WriteFile(s / "乗数\\值.bin" + kUnpackingSuffix, "cut short");
                   }}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.label); });

// Folder entries become folders, empty ones too, and a file entry's missing parents are made.
TEST(ArchiveUnit, FolderEntriesBecomeFolders) {
  test::ScratchFolder scratch("unzip");
  RecordingWindow window({ProgressHandling::kRecordOnly});

  EXPECT_EQ(Unzip(Fixture("folders.zip"), scratch.path()), 1);

  EXPECT_EQ(window.Events(), kThreeEntriesDone);
  EXPECT_TRUE(IsFolder(scratch / "emptydir"));
  EXPECT_TRUE(IsFolder(scratch / "sub"));
  EXPECT_EQ(test::ReadFile(scratch / "sub\\inner\\file.txt"), Source("readme.txt"));
}

TEST(ArchiveUnit, ArchiveWithoutEntriesReportsZeroAndSucceeds) {
  test::ScratchFolder scratch("unzip");
  // One local header (name "a", nothing stored) and an end record that lists no entry.
  std::string bytes("PK\x03\x04", 4);
  bytes += std::string(22, '\0');
  bytes += std::string("\x01\x00\x00\x00", 4);  // name length 1, extra length 0
  bytes += "a";
  std::string end("PK\x05\x06", 4);
  end += std::string(12, '\0');
  // The local header is 4 + 22 + 4 bytes plus the one-byte name, so directoryAt is 31: the central
  // directory starts where the end record does and holds nothing; the 12 zero bytes before it are
  // the disk numbers, entry counts and directory size, and the 2 after it a zero comment length.
  const std::uint32_t directoryAt = static_cast<std::uint32_t>(bytes.size());
  end += std::string(reinterpret_cast<const char*>(&directoryAt), 4);
  end += std::string(2, '\0');
  ASSERT_TRUE(test::WriteFile(scratch / "none.zip", bytes + end));
  RecordingWindow window({ProgressHandling::kRecordOnly});

  EXPECT_EQ(Unzip(scratch / "none.zip", scratch / "out"), 1);

  // Even with no entries one 0 event fires and the result is 1.
  EXPECT_EQ(window.Events(), std::vector<int>{0});
  EXPECT_TRUE(Tree(scratch / "out").empty());
}

TEST(ArchiveUnit, HandlerAnsweringFalseStopsAfterThatEntryWithOne) {
  test::ScratchFolder scratch("unzip");
  RecordingWindow window({ProgressHandling::kStopAtFirst});

  EXPECT_EQ(Unzip(Fixture("three_files.zip"), scratch.path()), 1);

  EXPECT_EQ(window.Events(), std::vector<int>{0});
  // The first entry is written before its event and kept; the result is still 1.
  EXPECT_EQ(Tree(scratch.path()), std::vector<Text>{"readme.txt"});
}

TEST(ArchiveUnit, WithoutTheUnitsWindowUnpacksWithoutEvents) {
  test::ScratchFolder scratch("unzip");
  WindowOptions options;
  options.progress = ProgressHandling::kRecordOnly;
  // With no window to receive events, the unpacking still completes.
  options.loadWindow = false;
  RecordingWindow bound(options);

  EXPECT_EQ(Unzip(Fixture("three_files.zip"), scratch.path()), 1);

  EXPECT_TRUE(bound.Events().empty());
  ExpectThreeFilesUnpacked(scratch.path());
}

// While the events run the archive is shared with readers only, and each entry's file is
// already closed; once the call has returned the archive can go.
TEST(ArchiveUnit, ArchiveStaysOpenForReadingOnlyUntilAfterTheLastEvent) {
  test::ScratchFolder scratch("unzip");
  const Text archive = scratch / "copy.zip";
  ASSERT_TRUE(CopyFileA(Fixture("three_files.zip").c_str(), archive.c_str(), FALSE));
  const Text out = scratch / "out";
  RecordingWindow window({ProgressHandling::kRecordOnly});
  struct Seen {
    int percentage;
    bool deleted, renamed, openedForWriting, openedForReading, entryFileFree;
  };
  std::vector<Seen> seen;
  const std::vector<Text> entryFiles = {out + "\\readme.txt", out + "\\乗数\\值.bin", out + "\\empty.txt"};
  // Runs inside each event while the unit is between entries.
  window.OnProgress([&](int percentage) {
    Seen s{percentage, false, false, false, false, false};
    // Delete, rename and a write open with full sharing must all fail while a read open succeeds,
    // showing the archive is held sharing reads only.
    s.deleted = DeleteFileA(archive.c_str()) != FALSE;
    s.renamed = MoveFileA(archive.c_str(), (scratch / "moved.zip").c_str()) != FALSE;
    HANDLE w = CreateFileA(archive.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    s.openedForWriting = w != INVALID_HANDLE_VALUE;
    if (s.openedForWriting) CloseHandle(w);
    HANDLE r = CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    s.openedForReading = r != INVALID_HANDLE_VALUE;
    if (s.openedForReading) CloseHandle(r);
    // Entries finished so far: the event after seen.size() earlier ones follows entry seen.size()
    // + 1, and the 100 event follows all three; at 33, seen.size() is 1, so two entry files are
    // checked.
    const std::size_t done = percentage == 100 ? entryFiles.size() : seen.size() + 1;
    s.entryFileFree = true;
    for (std::size_t i = 0; i < done; ++i) {
      // Opened with no sharing, this succeeds only when no handle is left on the entry file.
      HANDLE f = CreateFileA(entryFiles[i].c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (f == INVALID_HANDLE_VALUE) s.entryFileFree = false;
      else CloseHandle(f);
    }
    seen.push_back(s);
  });

  EXPECT_EQ(Unzip(archive, out), 1);

  ASSERT_EQ(seen.size(), 4u);
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.percentage);
    EXPECT_FALSE(s.deleted);
    EXPECT_FALSE(s.renamed);
    EXPECT_FALSE(s.openedForWriting);
    EXPECT_TRUE(s.openedForReading);
    EXPECT_TRUE(s.entryFileFree);
  }
  // After the call the archive can be deleted, so its handle is closed.
  EXPECT_TRUE(DeleteFileA(archive.c_str()));
}

// ---------------------------------------------------------------------------------------
// Failures before the entries are counted: one event of 0 and nothing more.

struct EarlyFailure {
  const char* label;
  // The value Unzip must return for the case, -1 or 0.
  int result;
  // Makes the archive path and the folder text for the case.
  void (*arrange)(const test::ScratchFolder&, Text& archive, Text& folder);
};

void PrintTo(const EarlyFailure& c, std::ostream* os) { *os << c.label; }

class FailureBeforeTheCount : public ::testing::TestWithParam<EarlyFailure> {};

TEST_P(FailureBeforeTheCount, FiresASingleZero) {
  const EarlyFailure& c = GetParam();
  test::ScratchFolder scratch("unzip");
  Text archive = Fixture("three_files.zip");
  Text folder = scratch / "out";
  // arrange may replace the archive path or the folder text before the window listens.
  c.arrange(scratch, archive, folder);
  RecordingWindow window({ProgressHandling::kRecordOnly});

  EXPECT_EQ(Unzip(archive, folder), c.result);

  EXPECT_EQ(window.Events(), std::vector<int>{0});
  // The output folder must not even be made.
  EXPECT_TRUE(Tree(scratch / "out").empty());
}

// Empty folder text and a missing archive give -1; a folder as archive, 31 bytes, 200 'P' bytes, a
// copy cut to 300 bytes, and an output folder under a regular file give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureBeforeTheCount,
    ::testing::Values(
        EarlyFailure{"EmptyFolderText", -1, [](const test::ScratchFolder&, Text&, Text& folder) { folder.clear(); }},
        EarlyFailure{"NoArchive", -1,
                     [](const test::ScratchFolder& s, Text& archive, Text&) { archive = s / "missing.zip"; }},
        EarlyFailure{"ArchivePathIsAFolder", 0,
                     [](const test::ScratchFolder& s, Text& archive, Text&) {
                       CreateDirectoryA((s / "folder.zip").c_str(), nullptr);
                       archive = s / "folder.zip";
                     }},
        EarlyFailure{"ShorterThanAHeader", 0,
                     [](const test::ScratchFolder& s, Text& archive, Text&) {
                       archive = s / "short.zip";
                       test::WriteFile(archive, test::ReadFile(Fixture("three_files.zip")).substr(0, 31));
                     }},
        EarlyFailure{"NoLocalHeader", 0,
                     [](const test::ScratchFolder& s, Text& archive, Text&) {
                       archive = s / "text.zip";
                       test::WriteFile(archive, std::string(200, 'P'));
                     }},
        EarlyFailure{"NoCentralDirectory", 0,
                     [](const test::ScratchFolder& s, Text& archive, Text&) {
                       archive = s / "cut.zip";
                       test::WriteFile(archive, test::ReadFile(Fixture("three_files.zip")).substr(0, 300));
                     }},
        EarlyFailure{"FolderCannotBeMade", 0,
                     [](const test::ScratchFolder& s, Text&, Text& folder) {
                       test::WriteFile(s / "file", "a file, not a folder");
                       folder = s / "file\\out";
                     }}),
    [](const ::testing::TestParamInfo<EarlyFailure>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------
// Failures at an entry: the entries before it stay, nothing of the failed entry is left, no
// event follows, the result is 0.

struct EntryFailure {
  const char* label;
  const char* archive;
  // Prepares the target folder (and may replace the archive path); returns what to release after.
  HANDLE (*arrange)(const test::ScratchFolder&, Text& archive);
  // The events before the failure and the exact tree under out.
  std::vector<int> events;
  std::vector<Text> tree;
};

void PrintTo(const EntryFailure& c, std::ostream* os) { *os << c.label; }

// For archives that fail on their own, with nothing to arrange or release.
HANDLE NoHandle(const test::ScratchFolder&, Text&) { return nullptr; }

class FailureAtAnEntry : public ::testing::TestWithParam<EntryFailure> {};

TEST_P(FailureAtAnEntry, StopsThereWithoutFurtherEvents) {
  const EntryFailure& c = GetParam();
  test::ScratchFolder scratch("unzip");
  Text archive = Fixture(c.archive);
  HANDLE held = c.arrange(scratch, archive);
  RecordingWindow window({ProgressHandling::kRecordOnly});

  const int result = Unzip(archive, scratch / "out");
  // The held handle is released only after Unzip returns, and before the tree is read.
  if (held) CloseHandle(held);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(window.Events(), c.events);
  EXPECT_EQ(Tree(scratch / "out"), c.tree);
  // Nothing lands beside the folder or at the drive's root.
  std::vector<Text> beside = Tree(scratch.path());
  // Paths starting with "out", the folder and its contents, and the damaged copy are allowed;
  // anything else beside out fails.
  beside.erase(std::remove_if(beside.begin(), beside.end(),
                              [](const Text& p) { return p.rfind("out", 0) == 0 || p == "damaged.zip"; }),
               beside.end());
  EXPECT_TRUE(beside.empty());
  // Where the rooted escape entry would have written.
  EXPECT_FALSE(test::Exists("C:\\rooted.txt"));
}

// An older file at the second entry's path; it stays in the expected tree.
HANDLE BlockBigFile(const test::ScratchFolder& s, Text&) {
  CreateDirectoryA((s / "out").c_str(), nullptr);
  CreateDirectoryA((s / "out\\乗数").c_str(), nullptr);
  test::WriteFile(s / "out\\乗数\\值.bin", "older");
  return nullptr;
}

const std::vector<Text> kFirstOnly = {"first.txt"};
const std::vector<Text> kFirstAndBlocked = {"readme.txt", "乗数", "乗数\\值.bin"};

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureAtAnEntry,
    ::testing::Values(
        EntryFailure{"FileHeldOpen", "three_files.zip",
                     [](const test::ScratchFolder& s, Text& a) {
                       BlockBigFile(s, a);
                       // Opened with no sharing, so the unit cannot replace the older file.
                       return CreateFileA((s / "out\\乗数\\值.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          0, nullptr);
                     },
                     {0}, kFirstAndBlocked},
        EntryFailure{"ParentIsAFile", "three_files.zip",
                     [](const test::ScratchFolder& s, Text&) {
                       // A file where the second entry needs its folder.
                       CreateDirectoryA((s / "out").c_str(), nullptr);
                       test::WriteFile(s / "out\\乗数", "a file");
                       return HANDLE{nullptr};
                     },
                     {0}, {"readme.txt", "乗数"}},
        EntryFailure{"DamagedData", "three_files.zip",
                     [](const test::ScratchFolder& s, Text& a) {
                       // Flip bytes inside the deflated data of the second entry.
                       std::string bytes = test::ReadFile(a);
                       // Opens the second entry only to learn where its compressed data starts,
                       // then closes the archive; results are not checked.
                       unzFile zip = unzOpen64(a.c_str());
                       unzGoToNextFile(zip);
                       unzOpenCurrentFile(zip);
                       const auto at = static_cast<std::size_t>(unzGetCurrentFileZStreamPos64(zip));
                       unzCloseCurrentFile(zip);
                       unzClose(zip);
                       // XORs 36 bytes starting 4 past that offset, so readme.txt stays intact and
                       // unpacks while the second entry's data fails.
                       for (std::size_t i = at + 4; i < at + 40; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
                       a = s / "damaged.zip";
                       test::WriteFile(a, bytes);
                       return HANDLE{nullptr};
                     },
                     {0}, {"readme.txt", "乗数"}},
        EntryFailure{"FolderEntryOverAFile", "folders.zip",
                     [](const test::ScratchFolder& s, Text&) {
                       // A file where folders.zip's first entry needs a folder: the failure comes
                       // before any event, and the file stays.
                       CreateDirectoryA((s / "out").c_str(), nullptr);
                       test::WriteFile(s / "out\\emptydir", "a file");
                       return HANDLE{nullptr};
                     },
                     {}, {"emptydir"}},
        // Names that would leave the folder: the entry is refused, nothing is written for it.
        EntryFailure{"ParentComponent", "escape_parent.zip", NoHandle, {0}, kFirstOnly},
        EntryFailure{"NestedParentComponents", "escape_nested.zip", NoHandle, {0}, kFirstOnly},
        EntryFailure{"ParentWithBackslash", "escape_backslash_parent.zip", NoHandle, {0}, kFirstOnly},
        EntryFailure{"Rooted", "escape_rooted.zip", NoHandle, {0}, kFirstOnly},
        EntryFailure{"RootedWithBackslash", "escape_backslash_rooted.zip", NoHandle, {0}, kFirstOnly},
        EntryFailure{"DriveColon", "escape_drive.zip", NoHandle, {0}, kFirstOnly}),
    [](const ::testing::TestParamInfo<EntryFailure>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------
// An entry that fails part-way over an earlier file of its name: that file stays byte for
// byte, and nothing of the entry is left beside it.

// A small drive that the test run maps into the prefix (scripts/test.sh).
constexpr char kSmallDrive[] = "W:\\";
// 16 << 20 = 16,777,216 bytes, the most W: may hold for the fill to stay small.
constexpr ULONGLONG kSmallDriveMostBytes = 16ull << 20;

struct PartWayFailure {
  const char* label;
  const char* archive;  // its second entry is "乗数/值.bin"
  bool onSmallDrive;    // the folder lies there, on a disk that fills up inside that entry
  void (*arrange)(const Text& earlierFile);
};

void PrintTo(const PartWayFailure& c, std::ostream* os) { *os << c.label; }

// Fills the drive with one file until only `left` bytes stay free.
bool FillDrive(const Text& filler, ULONGLONG left) {
  ULARGE_INTEGER free;
  // Fails when less than left is already free; otherwise writes one file of free − left bytes.
  if (!GetDiskFreeSpaceExA(kSmallDrive, &free, nullptr, nullptr) || free.QuadPart < left) return false;
  return test::WriteFile(filler, std::string(static_cast<std::size_t>(free.QuadPart - left), 'f'));
}

class EntryFailingPartWay : public ::testing::TestWithParam<PartWayFailure> {};

TEST_P(EntryFailingPartWay, LeavesTheEarlierFileAsItWas) {
  const PartWayFailure& c = GetParam();
  if (c.onSmallDrive) {
    ULARGE_INTEGER total;
    // Skips when W: does not exist, and refuses a large drive so the filler stays small.
    if (!GetDiskFreeSpaceExA(kSmallDrive, nullptr, &total, nullptr)) {
      GTEST_SKIP() << "no drive W: in this prefix";
    }
    ASSERT_LE(total.QuadPart, kSmallDriveMostBytes) << "drive W: is no small drive";
  }
  // The scratch folder sits on W: for the disk-full case and on C: otherwise.
  test::ScratchFolder scratch("unzip", c.onSmallDrive ? Text(kSmallDrive) + "varnelo-tests" : "C:\\varnelo-tests");
  const Text out = scratch / "out";
  const Text earlierFile = out + "\\乗数\\值.bin";
  const std::string earlier = "the earlier file of this name, " + std::string(5000, 'e');
  // The earlier file sits at the second entry's path, its folder made first.
  ASSERT_TRUE(CreateFolderPath(ParentFolderOf(earlierFile)));
  ASSERT_TRUE(test::WriteFile(earlierFile, earlier));
  // Room for readme.txt and one piece of "乗数/值.bin", not for all of it.
  if (c.onSmallDrive) {
    // Leaves 4096 + 16384 = 20,480 bytes free, short of the 40,000 bytes the second entry needs.
    ASSERT_TRUE(FillDrive(scratch / "filler", 4096 + 16384));
  }
  c.arrange(earlierFile);
  RecordingWindow window({ProgressHandling::kRecordOnly});

  // Each case fails at the second entry, after the single 0 event for readme.txt.
  EXPECT_EQ(Unzip(Fixture(c.archive), out), 0);

  EXPECT_EQ(window.Events(), std::vector<int>{0});
  // Compared with == so a failure prints the message instead of two 5,000-byte strings.
  EXPECT_TRUE(test::ReadFile(earlierFile) == earlier) << "the earlier file changed";
  // Nothing under an unpacking name may be left beside the earlier file.
  EXPECT_EQ(Tree(out), (std::vector<Text>{"readme.txt", "乗数", "乗数\\值.bin"}));
}

void ArrangeNothing(const Text&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryFailingPartWay,
    ::testing::Values(PartWayFailure{"DataCut", "cut_data.zip", false, ArrangeNothing},
                      PartWayFailure{"ChecksumWrong", "wrong_crc.zip", false, ArrangeNothing},
                      PartWayFailure{"DiskFull", "three_files.zip", true, ArrangeNothing},
                      PartWayFailure{"EarlierFileReadOnly", "three_files.zip", false,
                                     [](const Text& earlierFile) {
                                       // Read-only, so the unit cannot replace the earlier file.
                                       SetFileAttributesA(earlierFile.c_str(), FILE_ATTRIBUTE_READONLY);
                                     }}),
    [](const ::testing::TestParamInfo<PartWayFailure>& info) { return std::string(info.param.label); });

}  // namespace
