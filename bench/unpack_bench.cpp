// The archive unit's unpacking against two references, in one process, alternating:
//   unpack_ratio_vs_minizip  UnzipToFolder, the database entry flushed as the setup has it,
//                            against a bare minizip loop that writes the same files in place
//                            in the same 16,384-byte pieces
//   unpack_ratio_vs_inflate  UnzipToFolder against inflating every entry into memory only
// Usage: bench_unpack <archive> <work folder> [runs]
#include <windows.h>

#include <unzip.h>
// iowin32.h needs the declarations of unzip.h first.
#include <iowin32.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/archive_unit.h"
#include "resources/texts.h"

namespace {

constexpr unsigned kPiece = 16384;

unzFile OpenShared(const std::string& archive) {
  zlib_filefunc64_def io;
  fill_win32_filefunc64A(&io);
  return unzOpen2_64(archive.c_str(), &io);
}

// The reference: open, and for every entry create the file, inflate and write it in pieces.
bool BareMinizipLoop(const std::string& archive, const std::string& folder) {
  unzFile zip = OpenShared(archive);
  if (!zip) return false;
  std::vector<char> piece(kPiece);
  bool ok = true;
  for (int r = unzGoToFirstFile(zip); ok && r == UNZ_OK; r = unzGoToNextFile(zip)) {
    char name[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    const std::string target = folder + "\\" + name;
    HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || unzOpenCurrentFile(zip) != UNZ_OK) ok = false;
    for (int got; ok && (got = unzReadCurrentFile(zip, piece.data(), kPiece)) != 0;) {
      DWORD written = 0;
      ok = got > 0 && WriteFile(file, piece.data(), static_cast<DWORD>(got), &written, nullptr);
    }
    if (ok) ok = unzCloseCurrentFile(zip) == UNZ_OK;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  unzClose(zip);
  return ok;
}

// The floor: every entry inflated whole into one buffer in memory, nothing written. The
// buffer is made once, as large as the largest entry, so that its pages are not counted.
bool InflateToMemory(const std::string& archive, std::vector<char>& buffer) {
  unzFile zip = OpenShared(archive);
  if (!zip) return false;
  bool ok = true;
  for (int r = unzGoToFirstFile(zip); ok && r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    ok = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
         info.uncompressed_size <= buffer.size() && unzOpenCurrentFile(zip) == UNZ_OK;
    const size_t size = ok ? static_cast<size_t>(info.uncompressed_size) : 0;
    size_t done = 0;
    while (ok && done < size) {
      const int got = unzReadCurrentFile(zip, buffer.data() + done, static_cast<unsigned>(size - done));
      ok = got > 0;
      if (ok) done += static_cast<size_t>(got);
    }
    if (ok) ok = unzCloseCurrentFile(zip) == UNZ_OK;
  }
  unzClose(zip);
  return ok;
}

size_t LargestEntry(const std::string& archive) {
  unzFile zip = OpenShared(archive);
  if (!zip) return 0;
  size_t largest = 0;
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
      largest = std::max(largest, static_cast<size_t>(info.uncompressed_size));
    }
  }
  unzClose(zip);
  return largest;
}

// Puts what the earlier runs wrote into the folder on disk, so that no run waits for the
// writing of another's files: a real install starts with nothing of its own pending.
void SettleFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    HANDLE file = CreateFileA((folder + "\\" + found.cFileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    FlushFileBuffers(file);
    CloseHandle(file);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

template <typename F>
double Seconds(F&& f, bool& ok) {
  const double start = bench::Now();
  ok = f() && ok;
  return bench::Now() - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    bench::Note("usage: bench_unpack <archive> <work folder> [runs]");
    return 2;
  }
  const std::string archive = argv[1];
  const std::string work = argv[2];
  const int runs = argc > 3 ? std::max(7, std::atoi(argv[3])) : 9;
  const std::string unitFolder = work + "\\unit";
  const std::string bareFolder = work + "\\bare";
  CreateDirectoryA(work.c_str(), nullptr);
  CreateDirectoryA(unitFolder.c_str(), nullptr);
  CreateDirectoryA(bareFolder.c_str(), nullptr);

  // No window is loaded, so the unit raises no progress events: the unpacking alone counts.
  auto unit = [&] { return UnzipToFolder(0, 0, archive, unitFolder, {texts::kDatabaseEntryName}) == 1; };
  auto bare = [&] { return BareMinizipLoop(archive, bareFolder); };
  std::vector<char> buffer(LargestEntry(archive), '\1');
  auto memory = [&] { return InflateToMemory(archive, buffer); };

  bool ok = true;
  auto timed = [&](auto& run) {
    SettleFolder(unitFolder);
    SettleFolder(bareFolder);
    return Seconds(run, ok);
  };
  // One run of each first, to warm the file cache.
  Seconds(unit, ok);
  Seconds(bare, ok);
  Seconds(memory, ok);
  if (!ok) {
    bench::Note("bench_unpack: the archive cannot be unpacked: " + archive);
    return 1;
  }
  std::vector<double> unitTimes, bareTimes, memoryTimes;
  for (int i = 0; i < runs; ++i) {
    // Each run changes which goes first.
    switch (i % 3) {
      case 0:
        unitTimes.push_back(timed(unit));
        bareTimes.push_back(timed(bare));
        memoryTimes.push_back(timed(memory));
        break;
      case 1:
        bareTimes.push_back(timed(bare));
        memoryTimes.push_back(timed(memory));
        unitTimes.push_back(timed(unit));
        break;
      default:
        memoryTimes.push_back(timed(memory));
        unitTimes.push_back(timed(unit));
        bareTimes.push_back(timed(bare));
        break;
    }
  }
  const double u = bench::Median(unitTimes), b = bench::Median(bareTimes), m = bench::Median(memoryTimes);
  bench::Note("unpack medians over " + std::to_string(runs) + " runs: UnzipToFolder " + std::to_string(u * 1000) +
              " ms, bare minizip loop " + std::to_string(b * 1000) + " ms, inflate into memory " +
              std::to_string(m * 1000) + " ms");
  bench::Figure("unpack_ratio_vs_minizip", u / b, 3);
  bench::Figure("unpack_ratio_vs_inflate", u / m, 3);
  return ok ? 0 : 1;
}
