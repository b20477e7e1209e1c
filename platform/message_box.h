// The run-time's message box.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/text.h"

// Task-modal unless the flags ask for system modality; titled "信息：" when no title is
// given; no owner unless one is given. Answers 0 OK, 1 Cancel, 2 Abort, 3 Retry,
// 4 Ignore, 5 Yes, 6 No, and 0 for anything else, a box that could not be shown included.
int ShowMessageBox(const Text& text, int flags, const std::optional<Text>& title = std::nullopt,
                   HWND owner = nullptr);

// The same box, for a caller that must not take a box that never showed for OK: no answer
// when the box could not be shown.
std::optional<int> TryShowMessageBox(const Text& text, int flags, const std::optional<Text>& title = std::nullopt,
                                     HWND owner = nullptr);
