// Compares a file on disk with what an archive entry would unpack to.
#pragma once

#include "platform/text.h"

// True when the file has the entry's stored size and CRC-32. False when it differs, or when
// the file, the archive or the entry cannot be read.
bool FileMatchesArchiveEntry(const Text& filePath, const Text& archivePath, const Text& entryName);
