// The run-time's file commands.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/text.h"

// True when a directory search finds the path, file or folder.
bool FileExists(const Text& path);
// True when the two paths name one file or folder: the same volume serial number and file
// index, whatever the spelling (short names, other links, drive letters). When either
// cannot be opened, the paths are compared as texts without regard to case (SamePath).
bool SameFile(const Text& a, const Text& b);
// Creates one folder level.
bool MakeDirectory(const Text& path);
bool RemoveFile(const Text& path);
// MoveFileA: never replaces an existing target.
bool RenameFile(const Text& oldName, const Text& newName);
// MoveFileExA: replaces an existing target in one step, so the target name is never missing.
bool RenameFileReplacing(const Text& oldName, const Text& newName);
// Writes the arrays one after the other into one file, created or emptied, unshared.
bool WriteBytesToFile(const Text& path, std::initializer_list<ByteSpan> arrays);
// Low 32 bits of the size of the first file a directory search finds; -1 when none.
std::int32_t FileSize(const Text& path);
