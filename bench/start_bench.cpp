// start_ratio: the time from process start to the setup window's first paint, against a
// minimal Win32 program that opens one window and paints it, alternating, medians.
// "First paint": the process's top-level window is visible and neither it nor any visible
// control in it has an update region left.
// Usage: bench_start <setup exe> <reference exe> [runs]
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

struct StartTimes {
  double visible = -1;  // seconds from CreateProcess until the window shows
  double painted = -1;  // ... until it has painted; negative when it never did
};

StartTimes TimeToFirstPaint(const std::string& exe) {
  StartTimes times;
  const double start = bench::Now();
  PROCESS_INFORMATION process = bench::Start(exe);
  if (!process.hProcess) return times;
  HWND window = nullptr;
  while (bench::Now() - start < 30) {
    if (!window && (window = bench::VisibleWindowOf(process.dwProcessId)) != nullptr) {
      times.visible = bench::Now() - start;
    }
    if (window && bench::FullyPainted(window)) {
      times.painted = bench::Now() - start;
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  bench::CloseAndWait(process, window);
  return times;
}

std::string Ms(double seconds) { return std::to_string(static_cast<int>(seconds * 1000 + 0.5)) + " ms"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    bench::Note("usage: bench_start <setup exe> <reference exe> [runs]");
    return 2;
  }
  const std::string setup = argv[1], reference = argv[2];
  const int runs = argc > 3 ? std::max(7, std::atoi(argv[3])) : 9;
  // One start of each first: the first start of a program in a prefix loads more.
  TimeToFirstPaint(setup);
  TimeToFirstPaint(reference);
  std::vector<double> setupPainted, referencePainted, setupVisible, referenceVisible;
  for (int i = 0; i < runs; ++i) {
    const bool setupFirst = i % 2 == 0;
    const StartTimes a = TimeToFirstPaint(setupFirst ? setup : reference);
    const StartTimes b = TimeToFirstPaint(setupFirst ? reference : setup);
    const StartTimes& s = setupFirst ? a : b;
    const StartTimes& r = setupFirst ? b : a;
    if (s.painted < 0 || r.painted < 0) {
      bench::Note("bench_start: a window did not paint within 30 s");
      return 1;
    }
    setupPainted.push_back(s.painted);
    referencePainted.push_back(r.painted);
    setupVisible.push_back(s.visible);
    referenceVisible.push_back(r.visible);
  }
  const double s = bench::Median(setupPainted), r = bench::Median(referencePainted);
  bench::Note("start medians over " + std::to_string(runs) + " runs: setup shown after " +
              Ms(bench::Median(setupVisible)) + ", painted after " + Ms(s) + "; minimal window shown after " +
              Ms(bench::Median(referenceVisible)) + ", painted after " + Ms(r));
  bench::Figure("start_ratio", s / r, 3);
  return 0;
}
