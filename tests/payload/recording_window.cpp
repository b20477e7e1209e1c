/*
 * Runs the setup window in this process on a copy of the program's handler table. In that copy,
 * the archive progress handler is replaced by one that records each percentage and, per the
 * options, passes it on, drops it or answers false; the created handler can also be replaced by a
 * no-op. The events and the observer live in file-level globals that each constructor clears, so
 * one window's state serves all calls. The destructor destroys the window before shutting the
 * runtime down.
 */
#include "tests/payload/recording_window.h"

#include <cstring>

#include "platform/runtime.h"
#include "setup/controls.h"
#include "setup/finish_steps.h"
#include "setup/handler_table.h"
#include "tests/support/test_support.h"

namespace payload_test {

namespace {

// Percentages in the order the events arrived, copied out by Events().
std::vector<int> g_events;
std::function<void(int)> g_observer;

void Record(std::int32_t percentage) {
  g_events.push_back(percentage);
  if (g_observer) g_observer(percentage);
}

void RecordThenHandle(std::int32_t percentage) {
  Record(percentage);
  UnzipProgressReported(percentage);
}

void RecordOnly(std::int32_t percentage) { Record(percentage); }

// Answering false on the first event asks the unpacking to stop there.
bool RecordAndStop(std::int32_t percentage) {
  Record(percentage);
  return false;
}

void NoStartChecks() {}

std::vector<HandlerEntry> g_table;

}  // namespace

RecordingWindow::RecordingWindow(WindowOptions options) {
  g_events.clear();
  g_observer = nullptr;
  // The table is copied so only this copy's entries are rebound, and the runtime is started on it.
  g_table.assign(kSetupHandlers, kSetupHandlers + kSetupHandlerCount);
  for (HandlerEntry& entry : g_table) {
    if (std::strcmp(entry.name, "UnzipProgressReported") == 0) {
      switch (options.progress) {
        case ProgressHandling::kProgram:
          entry.invoke = Bind<&RecordThenHandle>;
          break;
        case ProgressHandling::kRecordOnly:
          entry.invoke = Bind<&RecordOnly>;
          break;
        case ProgressHandling::kStopAtFirst:
          entry.invoke = Bind<&RecordAndStop>;
          break;
      }
    } else if (std::strcmp(entry.name, "SetupWindowCreated") == 0 && !options.startChecks) {
      entry.invoke = Bind<&NoStartChecks>;
    }
  }
  StartRuntime(g_table.data(), g_table.size());
  if (options.loadWindow) LoadWindow(ui::kSetupWindow);
}

RecordingWindow::~RecordingWindow() {
  Destroy();
  ShutdownRuntime();
  // Cleared so an observer set by one test is not kept for the next window.
  g_observer = nullptr;
}

std::vector<int> RecordingWindow::Events() const { return g_events; }

void RecordingWindow::OnProgress(std::function<void(int)> observer) { g_observer = std::move(observer); }

HWND RecordingWindow::unit(std::uint32_t unit) const { return UnitHandle(ui::kSetupWindow, unit); }

void RecordingWindow::Click(std::uint32_t unit) const { test::Click(this->unit(unit)); }

void RecordingWindow::Destroy() {
  if (HWND w = WindowHandle(ui::kSetupWindow)) DestroyWindow(w);
}

}  // namespace payload_test
