#include "platform/archive_unit.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/archive_paths.h"
#include "platform/handles.h"
#include "platform/open_archive.h"
#include "platform/runtime.h"
#include "platform/unit_event.h"

namespace {

constexpr DWORD kPieceSize = 16384;
constexpr std::size_t kHeaderProbeSize = 32;

class ProgressEvents {
 public:
  ProgressEvents(std::uint32_t window, std::uint32_t unit) : window_(window), unit_(unit) {}

  // Raised only while the unit's window exists. False when the handler asked to stop.
  bool Fire(int percentage) const {
    if (!UnitHandle(window_, unit_)) return true;
    UnitEvent event;
    event.window = window_;
    event.unit = unit_;
    event.event = kZipProgressEvent;
    event.args = {percentage};
    RaiseUnitEvent(event);
    return !(event.hasResult && event.result == 0);
  }

 private:
  std::uint32_t window_;
  std::uint32_t unit_;
};

bool Exists(const Text& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool BeginsWithLocalHeader(const Text& path) {
  UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  unsigned char head[kHeaderProbeSize] = {};
  DWORD got = 0;
  if (!ReadFile(file.get(), head, sizeof head, &got, nullptr) || got < sizeof head) return false;
  return head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

// The stored DOS date and time (local time) and normal attributes, in one call on the open
// file: each call by path costs a round trip to the file system.
void FinishFile(HANDLE file, unsigned long dosDate) {
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  FILETIME local;
  FILETIME utc;
  if (DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &local) && LocalFileTimeToFileTime(&local, &utc)) {
    basic.CreationTime.LowPart = utc.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(utc.dwHighDateTime);
    basic.LastWriteTime = basic.CreationTime;
  }
  SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

// Inflates the current entry into a new file at path and gives it the stored time and normal
// attributes, flushed to disk when asked. The caller removes the file when this fails.
bool WriteEntryFile(unzFile zip, const Text& path, unsigned long dosDate, bool flush) {
  UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  std::vector<char> piece(kPieceSize);
  for (;;) {
    const int got = unzReadCurrentFile(zip, piece.data(), kPieceSize);
    if (got < 0) return false;
    if (got == 0) break;
    DWORD written = 0;
    if (!WriteFile(file.get(), piece.data(), static_cast<DWORD>(got), &written, nullptr) ||
        written != static_cast<DWORD>(got)) {
      return false;
    }
  }
  if (unzCloseCurrentFile(zip) != UNZ_OK) return false;  // a checksum that does not match
  FinishFile(file.get(), dosDate);
  return !flush || FlushFileBuffers(file.get());
}

// A read-only file or a folder under the target's name is never replaced. Windows' rename
// refuses both, but Wine's replaces a read-only file, so this is checked first.
bool MayReplace(const Text& target) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ||
         !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

// The entry takes the target's name in one step once it is whole, so that the earlier file
// under that name stays as it was until then, and nothing of an entry that fails is left.
bool WriteCurrentEntry(unzFile zip, const Text& target, unsigned long dosDate, bool flush) {
  if (!CreateFolderPath(ParentFolderOf(target)) || !MayReplace(target)) return false;
  const Text unpacking = target + kUnpackingSuffix;
  if (WriteEntryFile(zip, unpacking, dosDate, flush) &&
      MoveFileExA(unpacking.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return true;
  }
  DeleteFileA(unpacking.c_str());
  return false;
}

bool UnpackCurrentEntry(unzFile zip, const Text& folder, const TextArray& flushedEntries) {
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  Text name(info.size_filename, '\0');
  if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return false;
  }
  name.resize(std::strlen(name.c_str()));  // the file system would stop at a zero byte too
  if (IsEscapingEntryName(name)) return false;
  const Text target = EntryTargetPath(folder, name);
  if (IsFolderEntryName(name)) return CreateFolderPath(target);
  if (info.flag & 1) return false;  // encrypted
  const bool flush = std::find(flushedEntries.begin(), flushedEntries.end(), name) != flushedEntries.end();
  return WriteCurrentEntry(zip, target, info.dosDate, flush);
}

}  // namespace

int UnzipToFolder(std::uint32_t window, std::uint32_t unit, const Text& archivePath, const Text& folder,
                  const TextArray& flushedEntries) {
  const ProgressEvents progress(window, unit);
  if (folder.empty() || !Exists(archivePath)) {
    progress.Fire(0);
    return -1;
  }
  if (!CreateFolderPath(folder) || !BeginsWithLocalHeader(archivePath)) {
    progress.Fire(0);
    return 0;
  }
  // Open from here until after the last event: nobody can write, rename or delete it.
  OpenArchive archive(archivePath);
  unz_global_info64 global;
  if (!archive.get() || unzGetGlobalInfo64(archive.get(), &global) != UNZ_OK) {
    progress.Fire(0);
    return 0;
  }
  const ZPOS64_T count = global.number_entry;
  for (ZPOS64_T i = 0; i < count; ++i) {
    if (i > 0 && unzGoToNextFile(archive.get()) != UNZ_OK) return 0;
    if (!UnpackCurrentEntry(archive.get(), folder, flushedEntries)) return 0;
    const int percentage = static_cast<int>(static_cast<double>(i) / static_cast<double>(count) * 100);
    if (!progress.Fire(percentage)) return 1;
  }
  progress.Fire(count == 0 ? 0 : 100);
  return 1;
}
