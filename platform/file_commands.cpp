/*
 * Carries out the run-time's file commands through the ANSI Windows file calls, reporting success
 * as a bool or a size. Existence and size come from one directory search through FindFirst.
 * Identity comes from opening both paths for attributes and comparing volume serial and file
 * index. Handles are held by UniqueFind and UniqueFile, so every early return closes them.
 */
#include "platform/file_commands.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "platform/ansi_text.h"
#include "platform/handles.h"

namespace {

// The first entry a directory search for the path finds.
bool FindFirst(const Text& path, WIN32_FIND_DATAA* found) {
  // An empty path counts as not found, without asking the system.
  if (path.empty()) return false;
  UniqueFind find(FindFirstFileA(path.c_str(), found));
  // Only whether an entry was found is returned; `found` keeps the first entry, and the search
  // handle closes when `find` goes out of scope.
  return static_cast<bool>(find);
}

bool WriteAll(HANDLE file, const ByteSpan& bytes) {
  // WriteFile takes a DWORD count, so a span is written in pieces of at most 1 GiB; a 3 GiB span,
  // for example, takes three calls.
  constexpr std::size_t kMaxPiece = 1u << 30;
  std::size_t done = 0;
  while (done < bytes.size) {
    const DWORD piece = static_cast<DWORD>(std::min(bytes.size - done, kMaxPiece));
    DWORD written = 0;
    // A short write counts as failure, and the rest of the piece is not retried.
    if (!::WriteFile(file, bytes.data + done, piece, &written, nullptr) || written != piece) return false;
    done += piece;
  }
  return true;
}

struct FileIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
};

// Opened for its attributes only, so that neither rights nor sharing stand in the way; a
// folder too.
std::optional<FileIdentity> IdentityOf(const Text& path) {
  UniqueFile file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information;
  if (!file || !GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

}  // namespace

bool FileExists(const Text& path) {
  WIN32_FIND_DATAA found;
  return FindFirst(path, &found);
}

bool SameFile(const Text& a, const Text& b) {
  const std::optional<FileIdentity> first = IdentityOf(a);
  const std::optional<FileIdentity> second = IdentityOf(b);
  if (!first || !second) return SamePath(a, b);
  return first->volume == second->volume && first->indexHigh == second->indexHigh &&
         first->indexLow == second->indexLow;
}

bool MakeDirectory(const Text& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

bool RemoveFile(const Text& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool RenameFile(const Text& oldName, const Text& newName) {
  return MoveFileA(oldName.c_str(), newName.c_str()) != FALSE;
}

bool RenameFileReplacing(const Text& oldName, const Text& newName) {
  return MoveFileExA(oldName.c_str(), newName.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool WriteBytesToFile(const Text& path, std::initializer_list<ByteSpan> arrays) {
  if (path.empty()) return false;
  // Share mode 0 keeps other openers out while writing. When a write fails, the file remains
  // created and partly written.
  UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  for (const ByteSpan& bytes : arrays) {
    if (!WriteAll(file.get(), bytes)) return false;
  }
  return true;
}

std::int32_t FileSize(const Text& path) {
  WIN32_FIND_DATAA found;
  if (!FindFirst(path, &found)) return -1;
  // nFileSizeHigh is dropped, and the low part is read as a signed value.
  return static_cast<std::int32_t>(found.nFileSizeLow);
}
