/*
 * Gives the benchmark programs a performance-counter clock, a median, output of figures and notes,
 * and ways to find, watch and end the windows of a process they started. Start launches a program
 * with its own folder as working folder; VisibleWindowOf, ControlAt and FullyPainted then look at
 * that process's windows; CloseAndWait ends the process and closes both handles that Start
 * returned.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>

namespace bench {

double Now() {
  // The counter frequency is queried once, on the first call, and kept for every later call.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // Example: {3,1,2} sorts to 1,2,3 and gives 2; {4,1,3,2} sorts to 1,2,3,4 and gives (2+3)/2 =
  // 2.5. Empty input gives 0.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Figure(const char* name, double value, int decimals) {
  // The precision comes from decimals, so decimals 3 prints "name 1.234".
  std::printf("%s %.*f\n", name, decimals, value);
  std::fflush(stdout);
}

void Note(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

namespace {

struct ProcessWindow {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK MatchProcess(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<ProcessWindow*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == s->processId && IsWindowVisible(w)) {
    s->found = w;
    // FALSE stops the enumeration, so found holds the first visible window of the process in
    // EnumWindows order, or stays nullptr.
    return FALSE;
  }
  return TRUE;
}

std::vector<HWND> VisibleControls(HWND top) {
  std::vector<HWND> all;
  EnumChildWindows(
      top,
      [](HWND w, LPARAM p) -> BOOL {
        // EnumChildWindows also visits the children of children, so nested controls are listed
        // too.
        if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

}  // namespace

HWND VisibleWindowOf(DWORD processId) {
  ProcessWindow s{processId, nullptr};
  EnumWindows(&MatchProcess, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND ControlAt(HWND window, int left, int top, int width, int height) {
  for (HWND w : VisibleControls(window)) {
    RECT r;
    GetWindowRect(w, &r);
    // The two POINTs of the RECT are mapped from screen to client coordinates of window, so the
    // place is compared within its client area.
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
    if (r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height) return w;
  }
  return nullptr;
}

bool FullyPainted(HWND top) {
  // A nonzero result means an update region is still pending.
  if (GetUpdateRect(top, nullptr, FALSE)) return false;
  for (HWND w : VisibleControls(top)) {
    if (GetUpdateRect(w, nullptr, FALSE)) return false;
  }
  return true;
}

PROCESS_INFORMATION Start(const std::string& exePath) {
  PROCESS_INFORMATION pi{};
  std::string folder = exePath.substr(0, exePath.find_last_of('\\'));
  // Quoted so that a path with spaces stays one argument; CreateProcessA needs a writable buffer,
  // hence data().
  std::string commandLine = "\"" + exePath + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
    // All fields zero on failure, so callers test hProcess for null.
    return PROCESS_INFORMATION{};
  }
  return pi;
}

void CloseAndWait(const PROCESS_INFORMATION& process, HWND top, DWORD timeoutMs) {
  if (top) PostMessageA(top, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    // After the timeout the process is ended with exit code 1 and waited for again, up to the same
    // timeout.
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, timeoutMs);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace bench
