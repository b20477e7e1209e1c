/*
 * Hosts the program's windows and routes their events to its handlers. StartRuntime sets up COM,
 * moves to the program's folder and fills the bindings list from the template. LoadWindow builds a
 * RuntimeWindow and keeps it in a process-wide map keyed by window number. RunMessageLoop pumps
 * messages while any of those windows still has a handle. Windows and units call RaiseUnitEvent,
 * which looks the event up in the bindings list, and ShutdownRuntime frees everything. All of this
 * shares the single Runtime returned by State, so an event raised before StartRuntime matches no
 * row and is ignored.
 */
#include "platform/runtime.h"

#include <objbase.h>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/controls/drawing.h"
#include "platform/program_commands.h"
#include "platform/runtime_error.h"
#include "platform/runtime_internal.h"
#include "platform/runtime_window.h"
#include "platform/window_template.h"
#include "resources/texts.h"

namespace {

// One row of the dispatch table: the handler called for an event from a source unit of one window,
// or from the window itself.
struct Binding {
  std::uint32_t window;
  std::uint32_t source;
  int event;
  HandlerInvoker invoke;
};

struct Runtime {
  bool started = false;
  bool comInitialised = false;
  std::vector<Binding> bindings;
  // Owns each loaded window by number. An entry outlives its Windows window (Alive turns false)
  // until LoadWindow replaces it or ShutdownRuntime clears the map.
  std::map<std::uint32_t, std::unique_ptr<RuntimeWindow>> windows;
};

// A function-local static, built on the first call, so every function here shares one state
// whatever the order of static initialisation.
Runtime& State() {
  static Runtime runtime;
  return runtime;
}

// Turns each template binding into a Binding row. The handler table is scanned in full for every
// binding, so with duplicate names the last entry wins. A name with no entry ends the process
// through FatalRuntimeError. Rows are appended in template order, and RaiseUnitEvent uses the
// first row that matches.
void BindTemplate(const WindowTemplate& layout, const HandlerEntry* handlers, std::size_t count) {
  for (std::size_t i = 0; i < layout.bindingCount; ++i) {
    const EventBinding& b = layout.bindings[i];
    HandlerInvoker invoke = nullptr;
    for (std::size_t h = 0; h < count; ++h) {
      // Every handler name must be non-null, since it is turned into a std::string for the
      // comparison.
      if (std::string(handlers[h].name) == b.handler) invoke = handlers[h].invoke;
    }
    if (!invoke) FatalRuntimeError((std::string(texts::kHandlerNotFound) + b.handler).c_str());
    State().bindings.push_back({layout.number, b.source, b.event, invoke});
  }
}

}  // namespace

void StartRuntime(const HandlerEntry* handlers, std::size_t count) {
  // The program is built without exceptions: running out of memory is the run-time's error.
  std::set_new_handler([] { FatalRuntimeError(texts::kOutOfMemory); });
  Runtime& rt = State();
  // Only a successful CoInitializeEx (S_OK or S_FALSE) sets the flag, so ShutdownRuntime balances
  // just that call. After a shutdown the flag is false again and a new start initialises COM
  // again.
  if (!rt.comInitialised) {
    rt.comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }
  // In a drive's root the program's folder is "D:", which alone would name the drive's
  // current folder rather than its root.
  Text folder = RunDirectory();
  if (!folder.empty() && folder.back() == ':') folder.push_back('\\');
  // The result is not checked; if the call fails, the current directory stays as it was.
  SetCurrentDirectoryA(folder.c_str());
  // BindTemplate appends, so rows from an earlier start are dropped first; otherwise those rows
  // could still be the first match.
  rt.bindings.clear();
  // The program header lists one window template; every handler it names is bound now.
  if (const WindowTemplate* layout = FindWindowTemplate(1375797249)) BindTemplate(*layout, handlers, count);
  rt.started = true;
}

// Looks up the template, then builds the window in the map slot for its number; assigning the new
// window destroys any earlier one with that number. The created event's handler runs inside
// Create, so it has finished before this returns. A failed Create leaves the partly built window
// in the map.
bool LoadWindow(std::uint32_t window) {
  const WindowTemplate* layout = FindWindowTemplate(window);
  if (!layout) return false;
  Runtime& rt = State();
  auto& slot = rt.windows[window];
  slot = std::make_unique<RuntimeWindow>(*layout);
  RuntimeWindow* created = slot.get();
  return created->Create();
}

// Checks before each wait whether any window still has a handle. WM_NCDESTROY clears it, so the
// loop ends right after dispatching the message that destroyed the last window. WM_QUIT (0) and a
// GetMessageA error (-1) also end it.
void RunMessageLoop() {
  auto anyAlive = [] {
    for (const auto& [number, w] : State().windows) {
      if (w && w->Alive()) return true;
    }
    return false;
  };
  MSG msg;
  while (anyAlive()) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void DestroyUnitWindow(std::uint32_t window) {
  // Unknown numbers and windows already gone are ignored.
  if (RuntimeWindow* w = FindRuntimeWindow(window)) w->RequestClose();
}

HWND WindowHandle(std::uint32_t window) {
  RuntimeWindow* w = FindRuntimeWindow(window);
  return w ? w->Handle() : nullptr;
}

HWND UnitHandle(std::uint32_t window, std::uint32_t unit) {
  UnitControl* u = FindUnitControl(window, unit);
  return u ? u->Handle() : nullptr;
}

void ShutdownRuntime() {
  Runtime& rt = State();
  // Windows go first: their WM_DESTROY still finds the bindings, so destroyed-event handlers run,
  // and GDI+ and COM are still up while the windows are torn down.
  rt.windows.clear();
  rt.bindings.clear();
  ShutdownGdiplus();
  if (rt.comInitialised) {
    CoUninitialize();
    rt.comInitialised = false;
  }
  rt.started = false;
}

RuntimeWindow* FindRuntimeWindow(std::uint32_t window) {
  auto& windows = State().windows;
  auto it = windows.find(window);
  return it == windows.end() ? nullptr : it->second.get();
}

UnitControl* FindUnitControl(std::uint32_t window, std::uint32_t unit) {
  RuntimeWindow* w = FindRuntimeWindow(window);
  return w ? w->Unit(unit) : nullptr;
}

// The result fields are reset first, so an unbound event, or a handler that sets nothing, reports
// false. Only the first matching row is called.
bool RaiseUnitEvent(UnitEvent& event) {
  event.hasResult = false;
  event.result = 0;
  for (const Binding& b : State().bindings) {
    if (b.window != event.window || b.source != event.unit || b.event != event.event) continue;
    b.invoke(event);
    return event.hasResult;
  }
  return false;
}
