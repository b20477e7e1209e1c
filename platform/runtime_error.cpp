/*
 * Shows the message in an ownerless, task-modal error box, then ends the process with code -1.
 */
#include "platform/runtime_error.h"

#include <windows.h>

#include "resources/texts.h"

void FatalRuntimeError(const char* message) {
  MessageBoxA(nullptr, message, texts::kRuntimeErrorTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}
