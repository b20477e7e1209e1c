/*
 * Lists what the payload tests compare: the entry names of a ZIP archive through minizip's unzip
 * interface, and the plain file names of a folder, with the build's payload folder and archive
 * found beside the test binary.
 */
#include "tests/payload/archive_listing.h"

#include <windows.h>

#include <unzip.h>

#include <algorithm>

#include "tests/support/test_support.h"

namespace payload_test {

Text PayloadFilesDir() { return test::TestBinaryDir() + "\\payload\\files"; }

Text PayloadZipPath() { return test::TestBinaryDir() + "\\payload\\payload.zip"; }

std::vector<Text> ArchiveEntryNames(const Text& archive) {
  std::vector<Text> names;
  unzFile zip = unzOpen64(archive.c_str());
  // An archive that does not open gives an empty list.
  if (!zip) return names;
  // Walks until unzGoToNextFile stops returning UNZ_OK; an entry whose info cannot be read ends
  // the list there.
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    char name[1024] = {};
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    // size_filename can exceed the 1024-byte buffer, so the name is cut to the buffer's length.
    names.emplace_back(name, std::min<std::size_t>(info.size_filename, sizeof name));
  }
  unzClose(zip);
  return names;
}

std::vector<Text> FolderFileNames(const Text& folder) {
  std::vector<Text> names;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // Folders are skipped; only files are named.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace payload_test
