// The archive unit: unpacks a ZIP file into a folder and reports progress as event 1
// (ZipProgress) of its unit.
#pragma once

#include <cstdint>

#include "platform/text.h"

constexpr int kZipProgressEvent = 1;

// Each file entry is written under its target's path followed by this, then renamed over
// the target once whole: one fixed name per target, so that the next unpacking replaces
// what an ended one left.
inline constexpr char kUnpackingSuffix[] = ".~unzip";

// 1 unpacked (or stopped by a handler), 0 failed, -1 empty folder text or no archive.
// The entries named in flushedEntries (names as the archive stores them) are on disk before
// they take their name, so that not even a power cut leaves them there unwritten.
int UnzipToFolder(std::uint32_t window, std::uint32_t unit, const Text& archivePath, const Text& folder,
                  const TextArray& flushedEntries = {});
