// The run-time's own errors: shown in its message box, then the process ends with -1.
#pragma once

[[noreturn]] void FatalRuntimeError(const char* message);
