/*
 * Builds the setup window with a handler table that keeps the program's handler names but points
 * each entry at a recording stub. All the stubs and all the RecordingWindow methods share one
 * Recorder, reached through a function-local static pointer. A second RecordingWindow therefore
 * replaces that Recorder, and every method except the constructor needs it to exist. Each stub
 * Record<I> logs the call and runs the hook. It then sets a canned result or forwards to the real
 * handler at index I.
 */
#include "tests/window/recording_window.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "platform/runtime.h"
#include "platform/unit_event.h"
#include "setup/controls.h"
#include "setup/handler_table.h"
#include "tests/support/test_support.h"

namespace windowtest {

namespace {

// Stubs are made for a fixed 16 indexes at compile time, and the constructor aborts when the real
// table has more entries.
constexpr std::size_t kMaxHandlers = 16;

struct Recorder {
  std::set<std::string> passThrough;
  std::map<std::string, std::intptr_t> results;
  std::vector<HandlerCall> calls;
  std::function<void(const HandlerCall&)> hook;
};

Recorder*& Active() {
  static Recorder* active = nullptr;
  return active;
}

template <std::size_t I>
void Record(UnitEvent& event) {
  Recorder* r = Active();
  if (!r) return;
  const HandlerEntry& real = kSetupHandlers[I];
  HandlerCall call{real.name, event.args};
  r->calls.push_back(call);
  if (r->hook) r->hook(call);
  // A canned result wins over pass-through: a name in both gets the result, and its real handler
  // does not run.
  if (auto it = r->results.find(real.name); it != r->results.end()) {
    event.hasResult = true;
    event.result = it->second;
  } else if (r->passThrough.count(real.name)) {
    real.invoke(event);
  }
}

template <std::size_t... I>
constexpr std::array<HandlerInvoker, sizeof...(I)> MakeRecorders(std::index_sequence<I...>) {
  // Expands to Record<0> through Record<15>, each tied to its own index into kSetupHandlers, since
  // a plain function pointer cannot carry the index.
  return {&Record<I>...};
}

std::vector<HandlerEntry>& Table() {
  static std::vector<HandlerEntry> table;
  return table;
}

}  // namespace

RecordingWindow::RecordingWindow(std::set<std::string> passThrough, std::map<std::string, std::intptr_t> results,
                                 std::function<void(const HandlerCall&)> onCall) {
  if (kSetupHandlerCount > kMaxHandlers) std::abort();
  static constexpr auto kRecorders = MakeRecorders(std::make_index_sequence<kMaxHandlers>{});
  Table().clear();
  // The stub table keeps the real names in the real order, each paired with the stub of the same
  // index.
  for (std::size_t i = 0; i < kSetupHandlerCount; ++i) Table().push_back({kSetupHandlers[i].name, kRecorders[i]});
  // The Recorder is installed before the run-time starts and the window loads, so calls made
  // during creation are already recorded and reach onCall.
  Active() = new Recorder{std::move(passThrough), std::move(results), {}, std::move(onCall)};
  // The real pointer stays off the window, so that no control shows its hover look.
  SetCursorPos(0, 0);
  // Table() is static, so the pointer the run-time gets stays valid while the window lives.
  StartRuntime(Table().data(), Table().size());
  LoadWindow(ui::kSetupWindow);
}

RecordingWindow::~RecordingWindow() {
  if (HWND w = window()) DestroyWindow(w);
  ShutdownRuntime();
  delete Active();
  // Reset after the delete, so a stub reached by any later event returns at once.
  Active() = nullptr;
}

HWND RecordingWindow::window() const { return WindowHandle(ui::kSetupWindow); }

HWND RecordingWindow::unit(std::uint32_t unit) const { return UnitHandle(ui::kSetupWindow, unit); }

std::vector<HandlerCall> RecordingWindow::Calls() const { return Active()->calls; }

int RecordingWindow::Count(const std::string& handler) const {
  int n = 0;
  for (const HandlerCall& c : Active()->calls) n += c.handler == handler ? 1 : 0;
  return n;
}

void RecordingWindow::ClearCalls() { Active()->calls.clear(); }

void RecordingWindow::OnCall(std::function<void(const HandlerCall&)> hook) { Active()->hook = std::move(hook); }

void RecordingWindow::Pump(DWORD ms) const { test::PumpMessages(ms); }

}  // namespace windowtest
