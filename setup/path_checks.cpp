/*
 * Checks the form of paths and file names by text search and the shell path helpers.
 * IsValidFilePath builds on HasDrivePathForm, PathFileName and HasIllegalNameChar, and
 * RenameChecked renames only to a name that this check accepts.
 */
#include "setup/path_checks.h"

#include "platform/file_commands.h"
#include "platform/text_commands.h"
#include "setup/dll_commands.h"

namespace {

// The characters a file name may not hold; the double quote is added on each check.
const TextArray kIllegalNameChars = {"?", "/", "\\", "<", ">", "*", "|", ":"};

// A null result from the shell helpers becomes empty text.
Text TextFrom(const char* place) { return place ? Text(place) : Text(); }

// 1-based position of the last "." in the name, or -1.
int LastDotPosition(const Text& name) {
  int last = -1;
  int searchedUpTo = 0;
  for (;;) {
    // Each search starts just after the last dot found. For "a.b.c" the finds give 2, then 4, then
    // none, so 4 is returned.
    const int found = FindText(name.substr(static_cast<std::size_t>(searchedUpTo)), ".");
    if (found == -1) return last;
    last = searchedUpTo + found;
    searchedUpTo = last;
  }
}

}  // namespace

bool RenameChecked(const Text& oldName, const Text& newName) {
  if (!IsValidFilePath(newName)) return false;
  return RenameFile(oldName, newName);
}

bool HasDrivePathForm(const Text& path) {
  const int first = CharCode(ToUpperCase(TextLeft(path, 1)), 1);
  if (first < 'A' || first > 'Z') return false;
  return FindText(path, ":\\") != -1 || FindText(path, ":/") != -1;
}

bool IsAbsoluteDriveOrUncPath(const Text& path) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() < 3) return false;
  const char drive = path[0];
  if (((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) && path[1] == ':') return separator(path[2]);
  return separator(path[0]) && separator(path[1]) && !separator(path[2]);
}

bool IsValidFilePath(const Text& path, std::optional<bool> flag) {
  if (!HasDrivePathForm(path)) return false;
  const Text name = PathFileName(path, true);
  if (name.empty()) return false;
  if (HasIllegalNameChar(name)) return false;
  if (flag.value_or(true)) return true;
  const int dot = LastDotPosition(name);
  // "a.txt" has its dot at 2 of 5 and passes; ".txt" (dot at 1) and "a." (dot at the end) do not.
  return dot > 1 && dot < TextLength(name);
}

Text PathFileName(const Text& path, bool keepExtension) {
  const Text part = TextFrom(dll::PathFindFileNameA(path.c_str()));
  // A path ending in a backslash, such as "C:\dir\", has a folder rather than a file as its last
  // part, so the name is empty.
  if (!part.empty() && part.back() == '\\') return {};
  if (keepExtension) return part;
  // The name without its extension: "b.txt" less ".txt" leaves "b".
  return TextLeft(part, TextLength(part) - TextLength(PathExtension(part)));
}

Text PathExtension(const Text& path) { return TextFrom(dll::PathFindExtensionA(path.c_str())); }

bool HasIllegalNameChar(const Text& name) {
  TextArray chars = kIllegalNameChars;
  chars.push_back("\"");
  for (const Text& c : chars) {
    if (FindText(name, c) != -1) return true;
  }
  return false;
}
