#include "platform/program_commands.h"

#include <windows.h>

#include "platform/controls/drawing.h"

namespace {

Text ModulePath() {
  Text path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The last backslash of the module path. Module paths come from the system, so a byte
// 0x5C there is always a separator only when it is not a second byte; walk by characters.
std::size_t LastSeparator(const Text& path) {
  std::size_t last = Text::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c >= 0x80) {
      ++i;
    } else if (c == '\\') {
      last = i;
    }
  }
  return last;
}

}  // namespace

Text RunDirectory() {
  const Text path = ModulePath();
  const std::size_t sep = LastSeparator(path);
  return sep == Text::npos ? Text{} : path.substr(0, sep);
}

Text ExecutableFileName() {
  const Text path = ModulePath();
  const std::size_t sep = LastSeparator(path);
  return sep == Text::npos ? path : path.substr(sep + 1);
}

bool RunProgram(const Text& commandLine, bool wait, const std::optional<int>& showState) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(showState.value_or(SW_SHOWNORMAL));
  PROCESS_INFORMATION pi{};
  Text line = commandLine;  // CreateProcessA may write into the command line
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (wait) {
    WaitForSingleObject(pi.hProcess, INFINITE);
  } else {
    WaitForInputIdle(pi.hProcess, 1000);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

void EndProgram(int exitCode) {
  ShutdownGdiplus();
  ExitProcess(static_cast<UINT>(exitCode));
}
