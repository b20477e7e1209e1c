// install_peak_working_set_bytes: the setup's peak working set after a quick install. Starts
// the setup, presses the quick-install button, waits until the install has returned to the
// message loop on the finish page, and reads the counters before the process ends.
// With a reference program it also notes the peak working set of that program once its
// window has painted: what any windowed process costs under the same Wine.
// Usage: bench_install_peak <setup exe> [reference exe]
#include <windows.h>
#include <psapi.h>

#include <string>

#include "bench/bench_support.h"

namespace {

// Places in the setup window's client area: the quick-install button on the welcome page
// and the launch button on the finish page.
constexpr int kQuickInstall[] = {132, 299, 296, 72};
constexpr int kLaunch[] = {164, 308, 232, 56};

template <typename Ready>
bool WaitFor(Ready ready, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!ready()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(5);
  }
  return true;
}

HWND Control(HWND window, const int (&place)[4]) {
  return bench::ControlAt(window, place[0], place[1], place[2], place[3]);
}

SIZE_T PeakWorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

void NoteReference(const std::string& exe) {
  PROCESS_INFORMATION process = bench::Start(exe);
  if (!process.hProcess) return;
  HWND window = nullptr;
  if (WaitFor([&] { return (window = bench::VisibleWindowOf(process.dwProcessId)) && bench::FullyPainted(window); },
              30000)) {
    bench::Note("peak working set of the minimal window program: " + std::to_string(PeakWorkingSet(process.hProcess)) +
                " bytes");
  }
  bench::CloseAndWait(process, window);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    bench::Note("usage: bench_install_peak <setup exe> [reference exe]");
    return 2;
  }
  PROCESS_INFORMATION process = bench::Start(argv[1]);
  if (!process.hProcess) {
    bench::Note("bench_install_peak: cannot start " + std::string(argv[1]));
    return 1;
  }
  HWND window = nullptr;
  HWND button = nullptr;
  const bool ready = WaitFor(
      [&] {
        window = bench::VisibleWindowOf(process.dwProcessId);
        return window && (button = Control(window, kQuickInstall)) != nullptr && bench::FullyPainted(window);
      },
      30000);
  if (!ready) {
    bench::Note("bench_install_peak: no setup window with the quick-install button");
    bench::CloseAndWait(process, window);
    return 1;
  }
  const SIZE_T beforeInstall = PeakWorkingSet(process.hProcess);
  RECT r;
  GetClientRect(button, &r);
  const LPARAM middle = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageA(button, WM_LBUTTONUP, 0, middle);
  const bool finished = WaitFor([&] { return Control(window, kLaunch) != nullptr; }, 120000);
  // The install handler has returned once the window answers again.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &ignored);
  const SIZE_T peak = PeakWorkingSet(process.hProcess);
  bench::CloseAndWait(process, window);
  if (!finished || peak == 0) {
    bench::Note("bench_install_peak: the install did not finish");
    return 1;
  }
  bench::Note("peak working set of the setup before the install: " + std::to_string(beforeInstall) + " bytes");
  if (argc > 2) NoteReference(argv[2]);
  bench::Figure("install_peak_working_set_bytes", static_cast<double>(peak), 0);
  return 0;
}
