// The progress handler and, at 100, the finish steps of an install.
#pragma once

#include <cstdint>

#include "platform/text.h"

void UnzipProgressReported(std::int32_t percentage);
void DeleteFilePath(const Text& path);

