// Finding a running process by its executable-file name, and ending it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"

// Both lookups pass over the program's own process.
// caseSensitive false (also when left out) lower-cases the caller's exeName.
bool IsProcessRunning(Text& exeName, std::optional<bool> caseSensitive = std::nullopt);
// 0 when no process has that name; exeName is never changed.
std::uint32_t FindProcessId(const Text& exeName, std::optional<bool> caseSensitive = std::nullopt);
// Left out: the program's own process. A given id is used unchanged, 0 included.
bool EndProcessById(std::optional<std::uint32_t> processId = std::nullopt);
// Ends every process of that name (compared without regard to case) but the program's
// own, in one walk of the process list: each is opened once, ended with exit code 0 and
// waited for on that same handle; one that cannot be opened or ended is passed over. All
// the waiting together lasts timeoutMs at most.
void EndProcessesNamed(const Text& exeName, std::uint32_t timeoutMs);
std::uint32_t CurrentProcessId();
