// The version text of an executable file.
#pragma once

#include <optional>

#include "platform/text.h"

// Left out: the path counts as empty (the program's own executable), the error text is
// a scratch text, and the two-part switch is on.
Text GetFileVersionText(const std::optional<Text>& path = std::nullopt, Text* errorText = nullptr,
                        std::optional<bool> twoPart = std::nullopt);
// strict: off when left out.
bool IsAbsoluteDirPath(const Text& path, std::optional<bool> strict = std::nullopt);
