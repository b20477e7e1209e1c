#include "platform/dll_search.h"

#include <delayimp.h>

#include <string>

#include "platform/runtime_error.h"
#include "resources/texts.h"

namespace {

// Set once the system is known to lack the LOAD_LIBRARY_SEARCH_ flags.
bool byFullPath = false;

// The system folder, without a trailing backslash; empty when the system does not say.
std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(folder, length);
}

// The delay-load helper would otherwise call LoadLibraryA with the bare name, which
// without the update searches the program's own folder first.
FARPROC WINAPI LoadDelayedDll(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary) return nullptr;
  HMODULE module = LoadSystemDll(info->szDll);
  if (module == nullptr) FatalRuntimeError((std::string(texts::kLibraryNotFound) + info->szDll).c_str());
  return reinterpret_cast<FARPROC>(module);
}

}  // namespace

bool RestrictDllSearch() {
  // kernel32 is a KnownDLL and already loaded: looking it up cannot load anything.
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const auto function = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  return RestrictDllSearch(function);
}

bool RestrictDllSearch(SetDefaultDllDirectoriesFunction setDefaultDllDirectories) {
  __pfnDliNotifyHook2 = &LoadDelayedDll;
  if (setDefaultDllDirectories != nullptr && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    byFullPath = false;
    return true;
  }
  byFullPath = true;
  // A DLL directory takes the current folder's place in the search path. The system
  // folder rather than the empty text: Wine keeps the current folder for that one.
  SetDllDirectoryA(SystemFolder().c_str());
  return false;
}

HMODULE LoadSystemDll(const char* name) {
  if (!byFullPath) return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const std::string folder = SystemFolder();
  if (folder.empty()) return nullptr;
  const std::string path = folder + "\\" + name;
  // With a full path, the DLL's own imports are looked for from the system folder too.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
