// The form of file and folder paths, and the checked rename of the user's database file.
#pragma once

#include <optional>

#include "platform/text.h"

bool RenameChecked(const Text& oldName, const Text& newName);
// flag: true when left out; given as false, the file name must have an extension.
bool IsValidFilePath(const Text& path, std::optional<bool> flag = std::nullopt);
Text PathFileName(const Text& path, bool keepExtension);
Text PathExtension(const Text& path);
bool HasIllegalNameChar(const Text& name);
// The two tests every full-path check begins with: an ASCII letter (either case) first,
// and ":\" or ":/" somewhere in the path.
bool HasDrivePathForm(const Text& path);
// An absolute folder path: a drive letter, ":" and a separator ("C:\Apps"), or a network
// (UNC) path ("\\server\share"). Relative, drive-relative ("C:abc") and rooted ("\Inst")
// paths are not.
bool IsAbsoluteDriveOrUncPath(const Text& path);
