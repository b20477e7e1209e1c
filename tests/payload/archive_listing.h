// What the tests know of ZIP archives and of the packed product files.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"

namespace payload_test {

// The folder of the build's packed product files, under their names in the archive.
Text PayloadFilesDir();
// The payload archive as the build made it.
Text PayloadZipPath();
// The entry names of an archive, in the order of its central directory.
std::vector<Text> ArchiveEntryNames(const Text& archive);
// Every file name in a folder (no sub-folders), sorted.
std::vector<Text> FolderFileNames(const Text& folder);

}  // namespace payload_test
