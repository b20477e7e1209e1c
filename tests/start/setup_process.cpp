/*
 * Runs the setup program as a child process and reads its window from outside. The constructor
 * starts the program. WaitWindow finds the main window by its caption in that process and caches
 * both it and its first Edit child. InstallFolder, WaitInstallFolder and Settle work through that
 * cache; window_ and edit_ are mutable so these const queries can fill it. The destructor asks a
 * still-running setup to close through its window, and ends the process with code 1 when it has
 * not ended within 5 s.
 */
#include "tests/start/setup_process.h"

#include "tests/support/test_support.h"

namespace start_test {

namespace {

constexpr char kWindowText[] = "Lorv";

// Stops the enumeration at the first child whose class is Edit, in any letter case, and stores
// that child through param.
BOOL CALLBACK FindEdit(HWND child, LPARAM param) {
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof cls);
  if (lstrcmpiA(cls, "Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(param) = child;
  return FALSE;
}

}  // namespace

bool CopySetupInto(const Text& folder, const Text& exeName) {
  return CopyFileA((test::TestBinaryDir() + "\\" + kSetupExe).c_str(), (folder + "\\" + exeName).c_str(), FALSE) !=
         FALSE;
}

SetupProcess::SetupProcess(const Text& folder, const Text& exeName) {
  const test::Child child = test::StartProcess("\"" + folder + "\\" + exeName + "\"");
  process_ = child.process;
  id_ = child.id;
}

SetupProcess::~SetupProcess() {
  if (!process_) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    // Uses the cached window while it is still valid; otherwise it looks once, without waiting.
    if (HWND w = window_ && IsWindow(window_) ? window_ : test::WaitForWindow(kWindowText, 0, id_)) {
      PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    // Closing did not end the process within 5 s, so it is ended by force.
    if (test::WaitExitCode(process_, 5000) == STILL_ACTIVE) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, 10000);
    }
  }
  CloseHandle(process_);
}

HWND SetupProcess::WaitWindow(DWORD timeoutMs) const {
  if (window_ && IsWindow(window_)) return window_;
  window_ = test::WaitForWindow(kWindowText, timeoutMs, id_);
  edit_ = nullptr;
  // The edit box is looked up again for every newly found window, so a stale child handle is never
  // kept.
  if (window_) EnumChildWindows(window_, &FindEdit, reinterpret_cast<LPARAM>(&edit_));
  return window_;
}

bool SetupProcess::WindowAlive() const {
  // Once a window has been found, only its validity is checked and no new window is looked for.
  if (window_) return IsWindow(window_) != FALSE;
  return WaitWindow(0) != nullptr;
}

Text SetupProcess::InstallFolder() const {
  // These angle-bracket texts are never folder paths, so a missing or hung box never equals an
  // expected folder.
  if (!WaitWindow() || !edit_) return "<no install-folder box>";
  char text[1024] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(edit_, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                           &copied)) {
    return "<install-folder box does not answer>";
  }
  return Text(text);
}

Text SetupProcess::WaitInstallFolder(const Text& expected, DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  Text seen = InstallFolder();
  // Polls every 20 ms, because the prefill may come after the window shows.
  while (seen != expected && GetTickCount() - start < timeoutMs) {
    Sleep(20);
    seen = InstallFolder();
  }
  return seen;
}

void SetupProcess::Settle() const {
  if (!WindowAlive()) return;
  DWORD_PTR ignored = 0;
  // WM_NULL returns only once the window's thread takes messages again, or after 20 s.
  SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored);
}

DWORD SetupProcess::WaitExit(DWORD timeoutMs) const { return test::WaitExitCode(process_, timeoutMs); }

}  // namespace start_test
