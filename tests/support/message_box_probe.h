// Looking at a message box the way a person does before answering it: its text, its
// buttons, its icon, its owner, whether it stays on top.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/text.h"

namespace test {

struct MessageBoxView {
  Text text;
  bool okButton = false;
  bool cancelButton = false;
  bool icon = false;
  HICON iconHandle = nullptr;  // the shown icon; comparable with LoadIcon only in the box's process
  bool otherButtons = false;   // any visible button besides OK and Cancel
  bool topMost = false;
  HWND owner = nullptr;
};

// What the box shows now.
MessageBoxView ViewMessageBox(HWND box);

// The answers of a person: a button id (IDOK, IDCANCEL, ...), Esc, or the close button.
constexpr int kPressEscape = -1;
constexpr int kPressCloseButton = -2;
void AnswerMessageBox(HWND box, int action);
// Waits until the box is gone; false when it is still there after the time.
bool WaitMessageBoxClosed(HWND box, DWORD timeoutMs = 20000);

// Waits for the next visible box titled `title` (of the process, when given), looks at it,
// answers it with `action` and waits until it is gone. nullopt when no box came in time.
std::optional<MessageBoxView> AnswerNextMessageBox(const Text& title, int action, DWORD processId = 0,
                                                   DWORD timeoutMs = 20000);

// True when a visible box titled `title` of the process shows within `waitMs`.
bool MessageBoxShows(const Text& title, DWORD processId, DWORD waitMs);

}  // namespace test
