// Installs into the folder given as the first argument with the button given as the second
// ("quick" or "now") and dies, as a process ended from outside does, halfway through the
// first write into a file whose name holds the third argument. Exit code 9 is that death;
// 2 a wrong call, 3 an install that never wrote such a file.
#include <windows.h>

#include <cstring>

#include "tests/payload/install_driver.h"

// The program's own import slots: every call the setup code makes goes through them.
extern "C" void* __imp_CreateFileA;
extern "C" void* __imp_WriteFile;

namespace {

constexpr UINT kDiedMidWrite = 9;

decltype(&CreateFileA) g_createFile = nullptr;
decltype(&WriteFile) g_writeFile = nullptr;
const char* g_nameFragment = "";
HANDLE g_watched = INVALID_HANDLE_VALUE;

const char* FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  return name;
}

HANDLE WINAPI WatchingCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE templateFile) {
  HANDLE file = g_createFile(path, access, share, security, disposition, flags, templateFile);
  if ((access & (GENERIC_WRITE | FILE_WRITE_DATA)) && std::strstr(FileNamePart(path), g_nameFragment)) {
    g_watched = file;
  }
  return file;
}

BOOL WINAPI DyingWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  if (file == INVALID_HANDLE_VALUE || file != g_watched) return g_writeFile(file, data, size, written, overlapped);
  g_writeFile(file, data, size / 2, written, overlapped);
  TerminateProcess(GetCurrentProcess(), kDiedMidWrite);
  return FALSE;
}

void Patch(void** slot, void* replacement) {
  DWORD was = 0;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
  *slot = replacement;
  VirtualProtect(slot, sizeof *slot, was, &was);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  g_nameFragment = argv[3];
  g_createFile = reinterpret_cast<decltype(&CreateFileA)>(__imp_CreateFileA);
  g_writeFile = reinterpret_cast<decltype(&WriteFile)>(__imp_WriteFile);
  Patch(&__imp_CreateFileA, reinterpret_cast<void*>(&WatchingCreateFile));
  Patch(&__imp_WriteFile, reinterpret_cast<void*>(&DyingWriteFile));

  payload_test::Installer installer;
  installer.Press(std::strcmp(argv[2], "quick") == 0 ? payload_test::Button::kQuickInstall
                                                     : payload_test::Button::kInstallNow,
                  argv[1]);
  return 3;
}
