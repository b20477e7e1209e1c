// Support for the tests: scratch folders in the test prefix, files, processes, windows and
// clicks, the setup window in this process. Message boxes: message_box_probe.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/text.h"

namespace test {

// A fresh, empty folder under C:\varnelo-tests (or another root), removed with its content
// at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& hint = "case", const Text& root = "C:\\varnelo-tests");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const Text& path() const { return path_; }
  Text operator/(const Text& name) const { return path_ + "\\" + name; }

 private:
  Text path_;
};

void RemoveTree(const Text& path);
bool WriteFile(const Text& path, const std::string& bytes);
// The whole file, or nullopt-like empty with ok=false when it cannot be read.
std::string ReadFile(const Text& path, bool* ok = nullptr);
bool Exists(const Text& path);

// The folder that holds this test executable (and the fixtures built beside it).
Text TestBinaryDir();

// Starts a program; returns its process handle and id (caller closes the handle).
struct Child {
  HANDLE process = nullptr;
  DWORD id = 0;
};
Child StartProcess(const Text& commandLine, const Text& currentDirectory = {});
// The same, but the process's security descriptor denies everyone PROCESS_TERMINATE: no
// one can open it to end it. The handle returned here still ends it.
Child StartProcessDenyingTerminate(const Text& commandLine, const Text& currentDirectory = {});
// Waits for a process and returns its exit code; STILL_ACTIVE on timeout.
DWORD WaitExitCode(HANDLE process, DWORD timeoutMs = 60000);
// Runs a command line to its end and returns its exit code.
DWORD RunAndWait(const Text& commandLine, DWORD timeoutMs = 60000);

// Waits for a visible top-level window of the given title (ANSI), in any process or the
// given one; nullptr on timeout. It sends no message to any window, so it may run while
// the window's thread waits for the caller.
HWND WaitForWindow(const Text& title, DWORD timeoutMs = 20000, DWORD processId = 0);
// The text of a window's static (message) control, for message boxes.
Text MessageBoxText(HWND box);

// Presses a control the way a mouse click does: left button down, then up, in its middle,
// each through the thread's queue and handled at once.
void Click(HWND control);
// Left button down only (labels raise their event on the press).
void Press(HWND control);
void Release(HWND control);

// Handles this thread's queued messages for a while (posted closes, repaints).
void PumpMessages(DWORD ms);
// Handles queued messages until the system's double-click time has passed: a press on a
// control that a page change has just shown counts as a click only after that.
void WaitOutDoubleClickTime();

// The setup window built from its template in this process, with the program's handlers.
// Ends (destroys the window, releases the run-time) when it goes out of scope.
class SetupWindow {
 public:
  SetupWindow();
  ~SetupWindow();
  HWND window() const;
  HWND unit(std::uint32_t unit) const;
  void Click(std::uint32_t unit) const;
  // Handles queued messages for a while (posted closes, repaints).
  void Pump(DWORD ms = 50) const;
  bool Alive() const;
};

}  // namespace test
