/*
 * Wraps three shell services. PickFolder runs the shell folder browser while every top-level
 * window of the calling thread is disabled, then restores each window's enabled state, the
 * foreground window and the active window. SpecialFolderPath maps the program's folder numbers to
 * CSIDL paths. CreateShortcut builds a .lnk through the ShellLink COM object and saves it with
 * IPersistFile, which needs COM initialised on the calling thread.
 */
#include "platform/shell_commands.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/com_ptr.h"

namespace {

// A window and whether it was enabled before the browser opened.
struct ThreadWindowState {
  HWND window;
  bool enabled;
};

// EnumThreadWindows callback; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* list = reinterpret_cast<std::vector<ThreadWindowState>*>(param);
  list->push_back({hwnd, IsWindowEnabled(hwnd) != FALSE});
  return TRUE;
}

}  // namespace

Text PickFolder(const Text& title, bool includeFiles) {
  // Taken before the dialog, which changes both.
  const HWND foreground = GetForegroundWindow();
  const HWND active = GetActiveWindow();
  std::vector<ThreadWindowState> windows;
  EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
  // Disabled so the program's windows take no input while the modal browser runs.
  for (const auto& w : windows) EnableWindow(w.window, FALSE);

  char display[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = active;
  info.pidlRoot = nullptr;  // the desktop
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  // BIF_EDITBOX adds a box for typing a name. With includeFiles, files are listed too; otherwise
  // only file-system folders can be chosen.
  info.ulFlags = BIF_EDITBOX | (includeFiles ? BIF_BROWSEINCLUDEFILES : BIF_RETURNONLYFSDIRS);
  PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info);

  Text result;
  if (item) {
    char path[MAX_PATH] = {};
    // Items with no file-system path leave the result empty; the item list is freed in either
    // case.
    if (SHGetPathFromIDListA(item, path)) result = path;
    CoTaskMemFree(item);
  }

  // Each window gets back its own earlier state, so one that was disabled before stays disabled;
  // windows destroyed meanwhile are skipped.
  for (const auto& w : windows) {
    if (IsWindow(w.window)) EnableWindow(w.window, w.enabled ? TRUE : FALSE);
  }
  if (foreground && IsWindow(foreground)) SetForegroundWindow(foreground);
  if (active && IsWindow(active)) SetActiveWindow(active);
  return result;
}

Text SpecialFolderPath(int id) {
  int csidl;
  switch (id) {
    case 1:
      csidl = CSIDL_PERSONAL;
      break;
    case 3:
      csidl = CSIDL_DESKTOPDIRECTORY;
      break;
    case 6:
      csidl = CSIDL_PROGRAMS;
      break;
    default:
      return {};
  }
  char path[MAX_PATH] = {};
  // A failed call and an empty path both give the empty text.
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) || path[0] == '\0') return {};
  Text result = path;
  // Adds a backslash unless the path already ends in one; "C:\Users\a\Desktop" becomes
  // "C:\Users\a\Desktop\".
  if (LastBackslash(result) + 1 != result.size()) result.push_back('\\');
  return result;
}

bool CreateShortcut(const Text& linkPath, const Text& target, const std::optional<Text>& description,
                    const std::optional<Text>& arguments, const std::optional<Text>& workingFolder) {
  ComPtr<IShellLinkA> link;
  // The shell's ShellLink class, spelt out here rather than linked from libuuid's table of every GUID.
  constexpr CLSID kShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  // Fails when COM is not initialised on this thread.
  if (FAILED(CoCreateInstance(kShellLink, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkA), link.put_void()))) {
    return false;
  }
  // Only a failed SetPath aborts; the optional setters' results are not checked.
  if (FAILED(link->SetPath(target.c_str()))) return false;
  link->SetShowCmd(SW_SHOW);
  if (description) link->SetDescription(description->c_str());
  if (arguments) link->SetArguments(arguments->c_str());
  if (workingFolder) link->SetWorkingDirectory(workingFolder->c_str());
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(file))) return false;
  // The name is passed without extension and ".lnk" is added here; Save takes a wide path.
  const std::wstring path = Widen(linkPath + ".lnk");
  return SUCCEEDED(file->Save(path.c_str(), TRUE));
}
