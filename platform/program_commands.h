// The run-time's commands about the program itself and other programs.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"

// The program's own folder, without a trailing backslash ("D:" in a drive's root).
Text RunDirectory();
// The program's own file name with its extension.
Text ExecutableFileName();
// The program's own path, as the system started it.
Text ExecutablePath();
// Starts the command line; without waiting it waits at most 1,000 ms for input
// readiness. Show state: a SW_ value, normal when left out.
bool RunProgram(const Text& commandLine, bool wait, const std::optional<int>& showState = std::nullopt);
// Releases what the run-time holds and ends the process.
[[noreturn]] void EndProgram(int exitCode);
