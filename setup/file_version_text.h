// The version text of an executable file.
#pragma once

#include <optional>

#include "platform/text.h"

// Left out: the path counts as empty (the program's own executable), the error text is
// a scratch text, and the two-part switch is on.
Text GetFileVersionText(const std::optional<Text>& path = std::nullopt, Text* errorText = nullptr,
                        std::optional<bool> twoPart = std::nullopt);
// An absolute path on a drive ("C:\x", "c:/x"); a network path ("\\server\share") is
// none. strict, off when left out: a drive's root alone ("C:\") is none either.
bool IsAbsoluteDrivePath(const Text& path, std::optional<bool> strict = std::nullopt);
