#include "platform/archive_paths.h"

#include <windows.h>

#include <vector>

#include "platform/ansi_text.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Byte offsets of the separators that begin no second byte of a two-byte character.
std::vector<std::size_t> SeparatorOffsets(const Text& path) {
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(path[i]) && i + 1 < path.size()) {
      ++i;
    } else if (IsSeparator(path[i])) {
      offsets.push_back(i);
    }
  }
  return offsets;
}

bool EndsWithSeparator(const Text& path) {
  const auto offsets = SeparatorOffsets(path);
  return !offsets.empty() && offsets.back() + 1 == path.size();
}

bool IsFolder(const Text& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows drops trailing dots and spaces from a name, so ". ." or "..." may act as "..".
bool IsParentComponent(const Text& component) {
  int dots = 0;
  for (char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return false;
    }
  }
  return dots >= 2;
}

}  // namespace

Text EntryTargetPath(const Text& folder, const Text& entryName) {
  Text name = entryName;
  for (std::size_t offset : SeparatorOffsets(name)) name[offset] = '\\';
  const bool separated = !folder.empty() && folder.back() == '\\' && EndsWithSeparator(folder);
  return separated ? folder + name : folder + "\\" + name;
}

bool IsEscapingEntryName(const Text& entryName) {
  if (entryName.empty()) return false;
  if (IsSeparator(entryName.front())) return true;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= entryName.size(); ++i) {
    if (i < entryName.size() && IsLeadByte(entryName[i]) && i + 1 < entryName.size()) {
      ++i;
      continue;
    }
    if (i < entryName.size() && entryName[i] == ':') return true;
    if (i == entryName.size() || IsSeparator(entryName[i])) {
      if (IsParentComponent(entryName.substr(start, i - start))) return true;
      start = i + 1;
    }
  }
  return false;
}

bool IsFolderEntryName(const Text& entryName) { return EndsWithSeparator(entryName); }

Text ParentFolderOf(const Text& path) {
  const auto offsets = SeparatorOffsets(path);
  return offsets.empty() ? Text{} : path.substr(0, offsets.back());
}

bool CreateFolderPath(const Text& path) {
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // Each prefix that ends before a separator, then the whole path; roots such as "C:" or
  // "\\server\share" exist or cannot be made, so failures there only count at the end.
  std::vector<Text> levels;
  for (std::size_t offset : SeparatorOffsets(path)) {
    if (offset > 0) levels.push_back(path.substr(0, offset));
  }
  levels.push_back(path);
  for (const Text& level : levels) {
    if (!IsFolder(level)) CreateDirectoryA(level.c_str(), nullptr);
  }
  return IsFolder(path);
}
