/*
 * Provides shared test helpers: scratch folders removed with their contents, whole-file reads and
 * writes, starting and waiting on child processes, and finding top-level windows by title without
 * messaging them. It also delivers mouse messages through the target thread's queue. SetupWindow
 * starts the runtime, loads the setup window, and on destruction destroys the window before
 * shutting the runtime down.
 */
#include "tests/support/test_support.h"

#include <sddl.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ansi_text.h"
#include "platform/runtime.h"
#include "setup/controls.h"
#include "setup/handler_table.h"

namespace test {

namespace {
// Atomic, so folders made on several threads at once still get distinct numbers.
std::atomic<int> g_scratchCounter{0};
}

ScratchFolder::ScratchFolder(const std::string& hint, const Text& root) {
  CreateDirectoryA(root.c_str(), nullptr);
  // The process id and counter make the name unique across processes and within one, as in
  // "start-copy-1234-0". RemoveTree first clears anything left by an earlier process that had the
  // same id.
  path_ = root + "\\" + hint + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(g_scratchCounter++);
  RemoveTree(path_);
  CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

void RemoveTree(const Text& path) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      const Text child = path + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        // Clearing attributes first lets read-only files be deleted.
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // When path is a file rather than a folder, RemoveDirectoryA fails and DeleteFileA removes it
  // instead. A missing path simply fails both calls.
  if (!RemoveDirectoryA(path.c_str())) DeleteFileA(path.c_str());
}

bool WriteFile(const Text& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file. Success requires every byte written.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == bytes.size();
}

std::string ReadFile(const Text& path, bool* ok) {
  // Full sharing lets the file be read while another process still has it open. *ok reports only
  // whether the file opened.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (ok) *ok = h != INVALID_HANDLE_VALUE;
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string out;
  char buf[65536];
  // Reads in 64 KiB chunks until a read returns no bytes.
  DWORD got = 0;
  while (::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  return out;
}

bool Exists(const Text& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Text TestBinaryDir() {
  char buf[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
  Text p(buf, n);
  const auto sep = p.find_last_of('\\');
  // Returns the folder of the running executable without a trailing backslash. Callers add
  // "\\name".
  return sep == Text::npos ? Text{} : p.substr(0, sep);
}

namespace {

Child StartWithAttributes(const Text& commandLine, const Text& currentDirectory, SECURITY_ATTRIBUTES* attributes) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Text line = commandLine;
  // CreateProcessA may write into its command-line buffer, so it gets a modifiable,
  // zero-terminated copy.
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), attributes, nullptr, FALSE, 0, nullptr,
                      currentDirectory.empty() ? nullptr : currentDirectory.c_str(), &si, &pi)) {
    return {};
  }
  // Only the process handle is kept; the caller must close it. A failed start returns a Child with
  // a null process.
  CloseHandle(pi.hThread);
  return {pi.hProcess, pi.dwProcessId};
}

}  // namespace

Child StartProcess(const Text& commandLine, const Text& currentDirectory) {
  return StartWithAttributes(commandLine, currentDirectory, nullptr);
}

Child StartProcessDenyingTerminate(const Text& commandLine, const Text& currentDirectory) {
  // Everyone: PROCESS_TERMINATE denied, everything else allowed.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;0x0001;;;WD)(A;;GA;;;WD)", SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return {};
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  // The descriptor is only needed while the process is created, so it is freed right after.
  const Child child = StartWithAttributes(commandLine, currentDirectory, &attributes);
  LocalFree(descriptor);
  return child;
}

DWORD WaitExitCode(HANDLE process, DWORD timeoutMs) {
  // Any result other than the process ending, including a timeout, returns STILL_ACTIVE.
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

DWORD RunAndWait(const Text& commandLine, DWORD timeoutMs) {
  Child c = StartProcess(commandLine);
  // Returns 0xFFFFFFFE when the process could not start. It returns STILL_ACTIVE when the process
  // ran past the time and was terminated.
  if (!c.process) return static_cast<DWORD>(-2);
  const DWORD code = WaitExitCode(c.process, timeoutMs);
  if (code == STILL_ACTIVE) TerminateProcess(c.process, 1);
  CloseHandle(c.process);
  return code;
}

namespace {
struct FindArgs {
  std::wstring title;
  DWORD processId;
  HWND found;
};

// InternalGetWindowText reads the title the system keeps; GetWindowText would send
// WM_GETTEXT to windows of this process.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
  auto* args = reinterpret_cast<FindArgs*>(param);
  if (!IsWindowVisible(hwnd)) return TRUE;
  // A processId of 0 accepts windows of any process.
  if (args->processId != 0) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != args->processId) return TRUE;
  }
  wchar_t text[512] = {};
  InternalGetWindowText(hwnd, text, 512);
  if (args->title != text) return TRUE;
  args->found = hwnd;
  // Returning FALSE stops EnumWindows at the first visible window whose title matches exactly.
  return FALSE;
}
}  // namespace

HWND WaitForWindow(const Text& title, DWORD timeoutMs, DWORD processId) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Searches only top-level windows, every 20 ms. It searches at least once even with a zero
    // timeout.
    FindArgs args{Widen(title), processId, nullptr};
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&args));
    if (args.found) return args.found;
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(20);
  }
}

Text MessageBoxText(HWND box) {
  // The message is the static control with id 0xFFFF.
  HWND label = GetDlgItem(box, 0xFFFF);
  if (!label) return {};
  char text[1024] = {};
  // The text is truncated at 1023 characters.
  GetWindowTextA(label, text, sizeof text);
  return text;
}

namespace {

// A mouse message in the middle of the control, through the thread's queue as the mouse's
// own come: it carries the moment it was made, which the controls compare with the moment
// their page showed.
void Deliver(HWND control, UINT message, WPARAM keys) {
  RECT r;
  GetClientRect(control, &r);
  // The point is the centre of the client area.
  PostMessageA(control, message, keys, MAKELPARAM(r.right / 2, r.bottom / 2));
  MSG msg;
  // Removes only this message for this control and dispatches it right away, so other queued
  // messages are left in order.
  if (PeekMessageA(&msg, control, message, message, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace

void Press(HWND control) { Deliver(control, WM_LBUTTONDOWN, MK_LBUTTON); }

void Release(HWND control) { Deliver(control, WM_LBUTTONUP, 0); }

void Click(HWND control) {
  Press(control);
  // Press then Release, each dispatched before the next is posted.
  Release(control);
}

SetupWindow::SetupWindow() {
  // The runtime must be started before the window loads. The destructor reverses this order,
  // destroying the window before ShutdownRuntime.
  StartRuntime(kSetupHandlers, kSetupHandlerCount);
  LoadWindow(ui::kSetupWindow);
}

SetupWindow::~SetupWindow() {
  if (HWND w = window()) DestroyWindow(w);
  ShutdownRuntime();
}

HWND SetupWindow::window() const { return WindowHandle(ui::kSetupWindow); }

HWND SetupWindow::unit(std::uint32_t unit) const { return UnitHandle(ui::kSetupWindow, unit); }

void SetupWindow::Click(std::uint32_t unit) const { test::Click(this->unit(unit)); }

void PumpMessages(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG msg;
  // Drains the queue at least once even for 0 ms, with 5 ms sleeps between passes.
  do {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

void SetupWindow::Pump(DWORD ms) const { PumpMessages(ms); }

// Pumps for the system's double-click time plus 50 ms, so a click sent next comes more than that
// interval after any earlier one.
void WaitOutDoubleClickTime() { PumpMessages(GetDoubleClickTime() + 50); }

// The handle lookup returns null once the window has been destroyed.
bool SetupWindow::Alive() const { return window() != nullptr; }

}  // namespace test
