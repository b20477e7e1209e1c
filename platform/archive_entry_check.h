// Compares a file on disk with what an archive entry would unpack to.
#pragma once

#include "platform/text.h"

enum class EntryComparison {
  kSame,        // the file has the entry's stored size and CRC-32
  kDiffers,
  kCannotTell,  // the file, the archive or the entry cannot be read
};

EntryComparison CompareFileWithArchiveEntry(const Text& filePath, const Text& archivePath, const Text& entryName);
