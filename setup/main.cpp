// The setup program's start routine.
#include <windows.h>

#include "platform/dll_search.h"
#include "platform/runtime.h"
#include "setup/controls.h"
#include "setup/handler_table.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();
  StartRuntime(kSetupHandlers, kSetupHandlerCount);
  // A window that fails to load skips the message loop; the exit code is 0 either way.
  if (LoadWindow(ui::kSetupWindow)) RunMessageLoop();
  return 0;
}
