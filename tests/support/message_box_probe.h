// Looking at a message box the way a person does before answering it: its text, its
// buttons, its icon, its owner, whether it stays on top.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "resources/texts.h"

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

// A person at the screen, on a thread of its own: each visible box titled `title` of the
// process, as it shows, is looked at and answered with the next of `actions`, and with OK
// once they are used up. Every box it saw is in Seen(), in the order they showed. It finds
// the boxes without sending any window a message, and sends to a box only while it shows,
// so the thread that made it may wait for it to end.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(Text title = texts::kMessageBoxTitle, DWORD processId = GetCurrentProcessId(),
                              std::vector<int> actions = {});
  ~MessageBoxAnswerer();
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  std::vector<MessageBoxView> Seen();

 private:
  void Answer();

  const Text title_;
  const DWORD processId_;
  const std::vector<int> actions_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<MessageBoxView> seen_;
  std::thread thread_;
};

// A WH_CBT hook procedure: set on a thread, it keeps every dialog box of that thread from
// being created, so that a message box cannot show.
LRESULT CALLBACK VetoDialogs(int code, WPARAM wParam, LPARAM lParam);

}  // namespace test
