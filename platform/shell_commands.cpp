#include "platform/shell_commands.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/com_ptr.h"

namespace {

struct ThreadWindowState {
  HWND window;
  bool enabled;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* list = reinterpret_cast<std::vector<ThreadWindowState>*>(param);
  list->push_back({hwnd, IsWindowEnabled(hwnd) != FALSE});
  return TRUE;
}

std::wstring WidenAnsi(const Text& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), w.data(), n);
  return w;
}

}  // namespace

Text PickFolder(const Text& title, bool includeFiles) {
  const HWND foreground = GetForegroundWindow();
  const HWND active = GetActiveWindow();
  std::vector<ThreadWindowState> windows;
  EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (const auto& w : windows) EnableWindow(w.window, FALSE);

  char display[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = active;
  info.pidlRoot = nullptr;  // the desktop
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_EDITBOX | (includeFiles ? BIF_BROWSEINCLUDEFILES : BIF_RETURNONLYFSDIRS);
  PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info);

  Text result;
  if (item) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDListA(item, path)) result = path;
    CoTaskMemFree(item);
  }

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
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) || path[0] == '\0') return {};
  Text result = path;
  // Folder paths from the shell never end in a two-byte character's second byte, but
  // check the last whole character all the same.
  bool endsInSeparator = false;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(result[i]);
    if (c >= 0x80) {
      ++i;
      endsInSeparator = false;
    } else {
      endsInSeparator = c == '\\';
    }
  }
  if (!endsInSeparator) result.push_back('\\');
  return result;
}

bool CreateShortcut(const Text& linkPath, const Text& target, const std::optional<Text>& description,
                    const std::optional<Text>& arguments, const std::optional<Text>& workingFolder) {
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put_void()))) {
    return false;
  }
  if (FAILED(link->SetPath(target.c_str()))) return false;
  link->SetShowCmd(SW_SHOW);
  if (description) link->SetDescription(description->c_str());
  if (arguments) link->SetArguments(arguments->c_str());
  if (workingFolder) link->SetWorkingDirectory(workingFolder->c_str());
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(file))) return false;
  const std::wstring path = WidenAnsi(linkPath + ".lnk");
  return SUCCEEDED(file->Save(path.c_str(), TRUE));
}
