// Paths of the archive unit's targets. Entry names are bytes in the ANSI code page, so
// every split goes by characters (IsLeadByte): a 0x5C that is the second byte of a
// two-byte character is no separator.
#pragma once

#include "platform/text.h"

// folder + "\" (unless folder already ends in one) + name, with every "/" made "\".
Text EntryTargetPath(const Text& folder, const Text& entryName);
// True for a name that would leave the folder once "/" is "\": it begins with "\",
// holds a ":", or has a ".." component.
bool IsEscapingEntryName(const Text& entryName);
// The entry names a folder: its last character is "/" or "\".
bool IsFolderEntryName(const Text& entryName);
// Everything before the last separator; the empty text when there is none.
Text ParentFolderOf(const Text& path);
// Creates the folder and each missing folder above it; true when it exists afterwards.
bool CreateFolderPath(const Text& path);
