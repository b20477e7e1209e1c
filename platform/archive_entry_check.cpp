/*
 * Decides whether a file on disk matches an archive entry by comparing the entry's stored
 * uncompressed size first, then a CRC-32 computed over the file in 64 KiB reads. The entry is only
 * located and its header read; nothing is inflated.
 */
#include "platform/archive_entry_check.h"

#include <windows.h>

#include <zlib.h>

#include <vector>

#include "platform/handles.h"
#include "platform/open_archive.h"

namespace {

constexpr DWORD kPieceSize = 65536;
constexpr int kCaseInsensitive = 2;

struct StoredEntry {
  ZPOS64_T size = 0;
  uLong crc = 0;
};

bool ReadStoredEntry(const Text& archivePath, const Text& entryName, StoredEntry* entry) {
  const OpenArchive archive(archivePath);
  if (!archive.get()) return false;
  unz_file_info64 info;
  if (unzLocateFile(archive.get(), entryName.c_str(), kCaseInsensitive) != UNZ_OK ||
      unzGetCurrentFileInfo64(archive.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  entry->size = info.uncompressed_size;
  entry->crc = info.crc;
  return true;
}

}  // namespace

EntryComparison CompareFileWithArchiveEntry(const Text& filePath, const Text& archivePath, const Text& entryName) {
  StoredEntry entry;
  if (!ReadStoredEntry(archivePath, entryName, &entry)) return EntryComparison::kCannotTell;
  // Sharing read and write lets a file that another process holds open still be read.
  UniqueFile file(CreateFileA(filePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.get(), &size)) return EntryComparison::kCannotTell;
  // A size that does not match decides the answer without reading the file.
  if (static_cast<ZPOS64_T>(size.QuadPart) != entry.size) return EntryComparison::kDiffers;
  std::vector<unsigned char> piece(kPieceSize);
  // crc32 with Z_NULL returns the starting value for the running checksum.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (;;) {
    DWORD got = 0;
    // A read that fails part way gives kCannotTell, not kDiffers.
    if (!ReadFile(file.get(), piece.data(), kPieceSize, &got, nullptr)) return EntryComparison::kCannotTell;
    if (got == 0) break;
    crc = crc32(crc, piece.data(), got);
  }
  return crc == entry.crc ? EntryComparison::kSame : EntryComparison::kDiffers;
}
