/*
 * Reads back what the finish steps leave for the tests: shell link fields through IShellLinkA and
 * IPersistFile, the show command straight from the link file's bytes, sorted folder listings and
 * file sizes. A named system mutex lets test processes that touch the same machine and user state
 * take turns. DesktopRedirect rewrites the current user's Desktop shell-folder values for a scope
 * and restores each saved value on destruction.
 */
#include "tests/finish/finish_support.h"

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "platform/ansi_text.h"
#include "tests/support/test_support.h"

namespace finish_test {

namespace {

// Returns an unloaded Shortcut when IPersistFile is unavailable or the file does not load; the
// path is widened because Load takes a wide string.
Shortcut Load(IShellLinkA* link, const Text& linkFile) {
  Shortcut s;
  IPersistFile* file = nullptr;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) return s;
  if (SUCCEEDED(file->Load(Widen(linkFile).c_str(), STGM_READ))) {
    s.loaded = true;
    char buffer[MAX_PATH * 2] = {};
    // SLGP_RAWPATH returns the stored path without expanding environment strings.
    if (SUCCEEDED(link->GetPath(buffer, sizeof buffer, nullptr, SLGP_RAWPATH))) s.target = buffer;
    // The buffer is cleared before each getter so one that succeeds without writing does not pass
    // on the previous field's text.
    buffer[0] = '\0';
    if (SUCCEEDED(link->GetDescription(buffer, sizeof buffer))) s.description = buffer;
    buffer[0] = '\0';
    if (SUCCEEDED(link->GetArguments(buffer, sizeof buffer))) s.arguments = buffer;
    buffer[0] = '\0';
    if (SUCCEEDED(link->GetWorkingDirectory(buffer, sizeof buffer))) s.workingFolder = buffer;
  }
  file->Release();
  return s;
}

}  // namespace

Shortcut ReadShortcut(const Text& linkFile) {
  // COM is initialized per call, and CoUninitialize runs only when that succeeded, which includes
  // S_FALSE on an already initialized thread, and not when the thread is in another mode.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Shortcut s;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    s = Load(link, linkFile);
    link->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  // Wine's link object does not take the show command back from the file; the file
  // header holds it at offset 0x3C.
  const std::string bytes = test::ReadFile(linkFile);
  // The show command is copied raw only for a file at least 0x4C bytes long whose first byte is
  // 0x4C; any other file leaves it at 0.
  if (bytes.size() >= 0x4C && bytes[0] == 0x4C) std::memcpy(&s.showCommand, bytes.data() + 0x3C, 4);
  return s;
}

std::vector<Text> FolderEntries(const Text& folder) {
  std::vector<Text> names;
  WIN32_FIND_DATAA fd;
  // A missing folder gives an empty list; sorting by byte order makes comparisons independent of
  // the order the listing returns.
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const Text name = fd.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

long long SizeOf(const Text& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  // The two 32-bit halves are joined, e.g. high 1 and low 5 give 4,294,967,301.
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The mutex is named, so every test process on the machine shares it and each waits without limit
// for its turn; if creation fails the lock holds nothing and the test runs unguarded.
SharedInstallStateLock::SharedInstallStateLock() : mutex_(CreateMutexA(nullptr, FALSE, "varnelo-tests-install-state")) {
  if (mutex_) WaitForSingleObject(mutex_, INFINITE);
}

// The mutex is released and closed only when it was created.
SharedInstallStateLock::~SharedInstallStateLock() {
  if (mutex_) {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
}

namespace {
constexpr char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Creates the key when it is absent; any failure is ignored.
void SetUserValue(const Text& key, DWORD type, const std::string& bytes) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(k, "Desktop", 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  RegCloseKey(k);
}
}  // namespace

DesktopRedirect::DesktopRedirect(const Text& folder) {
  // For both keys the current Desktop value is saved, then pointed at the folder; comparing key
  // with kUserShellFolders by pointer works because the loop yields those same constants.
  for (const char* key : {kUserShellFolders, kShellFolders}) {
    Saved s;
    s.key = key;
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) == ERROR_SUCCESS) {
      DWORD size = 0;
      // The first query, with no buffer, gets type and size; the second reads the bytes, which are
      // then cut to the size actually returned.
      if (RegQueryValueExA(k, "Desktop", nullptr, &s.type, nullptr, &size) == ERROR_SUCCESS) {
        s.bytes.assign(size, '\0');
        s.found = RegQueryValueExA(k, "Desktop", nullptr, &s.type, reinterpret_cast<BYTE*>(s.bytes.data()), &size) ==
                  ERROR_SUCCESS;
        s.bytes.resize(size);
      }
      RegCloseKey(k);
    }
    saved_.push_back(s);
    // User Shell Folders gets an expandable string, Shell Folders a plain one.
    SetUserValue(key, key == kUserShellFolders ? REG_EXPAND_SZ : REG_SZ, Sz(folder));
  }
}

// Restores each saved type and bytes exactly; a value that did not exist is deleted rather than
// left pointing at the scratch folder.
DesktopRedirect::~DesktopRedirect() {
  for (const Saved& s : saved_) {
    if (s.found) {
      SetUserValue(s.key, s.type, s.bytes);
    } else {
      HKEY k = nullptr;
      if (RegOpenKeyExA(HKEY_CURRENT_USER, s.key.c_str(), 0, KEY_WRITE, &k) == ERROR_SUCCESS) {
        RegDeleteValueA(k, "Desktop");
        RegCloseKey(k);
      }
    }
  }
}

}  // namespace finish_test
