/*
 * Answers questions about the program's own file and starts or ends processes. All three path
 * commands derive from ModulePath and split it at LastBackslash.
 */
#include "platform/program_commands.h"

#include <windows.h>

#include "platform/ansi_text.h"
#include "platform/controls/drawing.h"

namespace {

Text ModulePath() {
  Text path(MAX_PATH, '\0');
  // A path that does not fit is truncated and n equals the buffer size, so the buffer doubles and
  // the call is repeated: 260, then 520, then 1040.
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

}  // namespace

Text ExecutablePath() { return ModulePath(); }

Text RunDirectory() {
  const Text path = ModulePath();
  const std::size_t sep = LastBackslash(path);
  return sep == Text::npos ? Text{} : path.substr(0, sep);
}

Text ExecutableFileName() {
  const Text path = ModulePath();
  const std::size_t sep = LastBackslash(path);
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
    // The wait result is ignored; a program with no message loop just costs the full 1,000 ms.
    WaitForInputIdle(pi.hProcess, 1000);
  }
  // Only the handles are released; the started process keeps running.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

void EndProgram(int exitCode) {
  // GDI+ is shut down first, because ExitProcess ends the process at once.
  ShutdownGdiplus();
  ExitProcess(static_cast<UINT>(exitCode));
}
