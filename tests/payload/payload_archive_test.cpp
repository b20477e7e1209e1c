// The payload archive that the program carries: the build's archive, byte for byte, in
// the form the install relies on.
#include <gtest/gtest.h>

#include <unzip.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/payload_archive.h"
#include "tests/payload/archive_listing.h"
#include "tests/support/test_support.h"

namespace {

// Size is compared before std::equal, which reads as many bytes from the carried data as the built
// file holds.
TEST(PayloadArchive, IsTheBuildsArchiveByteForByte) {
  const ByteSpan carried = PayloadArchive();
  const std::string built = test::ReadFile(payload_test::PayloadZipPath());
  ASSERT_FALSE(built.empty());
  ASSERT_EQ(carried.size, built.size());
  EXPECT_TRUE(std::equal(built.begin(), built.end(), reinterpret_cast<const char*>(carried.data)));
#ifdef VARNELO_SAMPLE_PAYLOAD
  // Only the sample payload's exact size is pinned.
  EXPECT_EQ(carried.size, 7260490u);
#endif
}

#ifdef VARNELO_SAMPLE_PAYLOAD
TEST(PayloadArchive, SampleDatabaseIsAnSQLiteDatabase) {
  const std::string db = test::ReadFile(payload_test::PayloadFilesDir() + "\\sql.db");
  ASSERT_GE(db.size(), 512u);
  // The length 16 keeps the header's closing NUL in the expected string.
  EXPECT_EQ(db.substr(0, 16), std::string("SQLite format 3\0", 16));
}
#endif

TEST(PayloadArchive, HoldsSixDeflatedTopLevelEntriesWithCodePage936Names) {
  unzFile zip = unzOpen64(payload_test::PayloadZipPath().c_str());
  ASSERT_NE(zip, nullptr);
  unz_global_info64 global;
  ASSERT_EQ(unzGetGlobalInfo64(zip, &global), UNZ_OK);
  // Six entries, matching the six steps after 0 in kSixEntriesDone.
  EXPECT_EQ(global.number_entry, 6u);
  EXPECT_EQ(global.size_comment, 0u);

  std::vector<Text> names;
  // Walks every entry until unzGoToNextFile stops returning UNZ_OK at the end of the list.
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[512] = {};
    ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    SCOPED_TRACE(name);
    EXPECT_EQ(info.compression_method, 8u);  // deflate
    EXPECT_EQ(info.flag & 1u, 0u);           // not encrypted
    EXPECT_EQ(info.flag & 0x800u, 0u);       // names are not UTF-8
    const Text n(name);
    // No slash or backslash in a name: every entry lies at the archive's top level.
    EXPECT_EQ(n.find('/'), Text::npos);
    EXPECT_EQ(n.find('\\'), Text::npos);
    names.push_back(n);
  }
  unzClose(zip);

  // Each named entry is there under its code-page-936 name, and the packed files match.
  for (const char* named : {"Varnelo收款播报.exe", "Uninstall.exe", "sql.db"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), Text(named)), names.end()) << named;
  }
  // Sorted first, so the archive's own entry order does not decide the comparison with the folder
  // listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, payload_test::FolderFileNames(payload_test::PayloadFilesDir()));
}

}  // namespace
