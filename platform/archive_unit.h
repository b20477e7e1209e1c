// The archive unit: unpacks a ZIP file into a folder and reports progress as event 1
// (ZipProgress) of its unit.
#pragma once

#include <cstdint>

#include "platform/text.h"

constexpr int kZipProgressEvent = 1;

// 1 unpacked (or stopped by a handler), 0 failed, -1 empty folder text or no archive.
int UnzipToFolder(std::uint32_t window, std::uint32_t unit, const Text& archivePath, const Text& folder);
