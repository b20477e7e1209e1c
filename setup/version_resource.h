// The FileVersion string of a file's version resource.
#pragma once

#include "platform/text.h"

// The empty text on failure; the error text is replaced only on the three early failures.
Text ReadFileVersionString(const Text& path, Text& error);
