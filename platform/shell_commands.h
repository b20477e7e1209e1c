// The shell support library's commands: folder browser, special folders, shortcuts.
#pragma once

#include <optional>

#include "platform/text.h"

// The folder browser; the empty text when cancelled or when the item has no file path.
Text PickFolder(const Text& title, bool includeFiles);
// 1 documents, 3 desktop, 6 start-menu programs; ends in a backslash; empty on failure.
Text SpecialFolderPath(int id);
// Saves a shell link as linkPath + ".lnk".
bool CreateShortcut(const Text& linkPath, const Text& target, const std::optional<Text>& description = std::nullopt,
                    const std::optional<Text>& arguments = std::nullopt,
                    const std::optional<Text>& workingFolder = std::nullopt);
