// What the benchmark programs share: a clock, medians, printing figures, and the windows
// of another process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bench {

// Seconds on the performance counter.
double Now();
double Median(std::vector<double> values);

// One figure on standard output, "name value"; notes go to standard error.
void Figure(const char* name, double value, int decimals);
void Note(const std::string& text);

// A visible top-level window of the process, nullptr when it has none (yet).
HWND VisibleWindowOf(DWORD processId);
// A visible control of the window at exactly that place of its client area.
HWND ControlAt(HWND window, int left, int top, int width, int height);
// True once the window and every visible control in it have painted what they were
// asked to (no update region left).
bool FullyPainted(HWND top);

// Starts a program in its own folder; the process handle and id, or nothing.
PROCESS_INFORMATION Start(const std::string& exePath);
// Asks the window to close and waits for the process; ends it after the timeout.
void CloseAndWait(const PROCESS_INFORMATION& process, HWND top, DWORD timeoutMs = 10000);

}  // namespace bench
