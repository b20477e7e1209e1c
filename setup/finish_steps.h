// The progress handler and, at 100, the finish steps of an install.
#pragma once

#include <cstdint>

#include "platform/text.h"

void UnzipProgressReported(std::int32_t percentage);
void DeleteFilePath(const Text& path);

// Whether the finish steps ran to their end, the user's database handed back included,
// since the last ClearFinishStepsDone. The install handlers clear it before each unpacking.
void ClearFinishStepsDone();
bool FinishStepsDone();
