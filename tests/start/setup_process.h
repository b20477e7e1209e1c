// The real setup program, copied into a folder and run there as a child process.
#pragma once

#include <windows.h>

#include "platform/text.h"

namespace start_test {

inline const char kTemplateInstallFolder[] = "C:\\Program Files (x86)";
inline const char kSetupExe[] = "VarneloSetup.exe";

// Copies VarneloSetup.exe (from beside the tests) into `folder` under `exeName`.
bool CopySetupInto(const Text& folder, const Text& exeName = kSetupExe);

class SetupProcess {
 public:
  // Starts `folder`\`exeName`.
  explicit SetupProcess(const Text& folder, const Text& exeName = kSetupExe);
  // Closes the window when it is still there; ends the process if that does not end it.
  ~SetupProcess();
  SetupProcess(const SetupProcess&) = delete;
  SetupProcess& operator=(const SetupProcess&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  HANDLE process() const { return process_; }

  // The setup window ("Lorv") once it shows; nullptr when it does not within the time.
  HWND WaitWindow(DWORD timeoutMs = 20000) const;
  bool WindowAlive() const;
  // What the install-folder edit box holds now.
  Text InstallFolder() const;
  // Waits until the edit box holds `expected`; returns what it held last.
  Text WaitInstallFolder(const Text& expected, DWORD timeoutMs = 20000) const;
  // Waits until the program handles its window's messages again: its handler has returned,
  // or it shows a further box. Returns at once when the window is gone.
  void Settle() const;
  // The exit code, or STILL_ACTIVE when it has not ended within the time.
  DWORD WaitExit(DWORD timeoutMs) const;

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
  mutable HWND window_ = nullptr;
  mutable HWND edit_ = nullptr;
};

}  // namespace start_test
