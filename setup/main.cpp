// The setup program's start routine.
#include <windows.h>

#include "platform/runtime.h"
#include "setup/controls.h"
#include "setup/handler_table.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // An elevated setup often runs from a folder anyone can write to: never load a DLL from there.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  StartRuntime(kSetupHandlers, kSetupHandlerCount);
  if (LoadWindow(ui::kSetupWindow)) RunMessageLoop();
  return 0;
}
