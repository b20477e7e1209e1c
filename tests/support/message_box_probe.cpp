/*
 * Inspects and answers message boxes from outside their message loop. ViewMessageBox reads visible
 * controls, the icon, the extended style and the owner into a MessageBoxView. AnswerMessageBox
 * posts a key, close or click message so the caller never waits on the box's thread.
 * MessageBoxAnswerer runs Answer on its own thread: Answer polls for a box with the given title,
 * records a view under lock_ for Seen(), answers it, and waits until that box is gone before
 * looking for the next. VetoDialogs is a CBT hook that blocks dialog creation on a thread.
 */
#include "tests/support/message_box_probe.h"

#include <cstring>
#include <utility>

#include "tests/support/test_support.h"

namespace test {

namespace {

bool ShowsButton(HWND box, int id) {
  HWND button = GetDlgItem(box, id);
  // A button that exists but is hidden counts as not shown, so a box's template buttons are judged
  // by what is visible.
  return button != nullptr && IsWindowVisible(button);
}

// The icon sits in a static control: id 0x440 in Wine's template, 20 in Windows'.
HICON ShownIcon(HWND box) {
  for (int id : {0x440, 20}) {
    HWND control = GetDlgItem(box, id);
    if (!control || !IsWindowVisible(control)) continue;
    DWORD_PTR icon = 0;
    // SMTO_ABORTIFHUNG with a 5-second limit keeps a hung box from stalling the caller. A zero
    // handle falls through to the next id.
    if (SendMessageTimeoutA(control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon) && icon != 0) {
      return reinterpret_cast<HICON>(icon);
    }
  }
  return nullptr;
}

bool ShowsOtherButtons(HWND box) {
  for (int id : {IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDCLOSE, IDHELP, IDTRYAGAIN, IDCONTINUE}) {
    if (ShowsButton(box, id)) return true;
  }
  return false;
}

}  // namespace

MessageBoxView ViewMessageBox(HWND box) {
  MessageBoxView view;
  view.text = MessageBoxText(box);
  view.okButton = ShowsButton(box, IDOK);
  view.cancelButton = ShowsButton(box, IDCANCEL);
  view.iconHandle = ShownIcon(box);
  view.icon = view.iconHandle != nullptr;
  view.otherButtons = ShowsOtherButtons(box);
  view.topMost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  view.owner = GetWindow(box, GW_OWNER);
  return view;
}

void AnswerMessageBox(HWND box, int action) {
  // The key messages and the click are posted rather than sent, so the call returns at once even
  // while the box's thread is busy. An action id with no matching control does nothing.
  if (action == kPressEscape) {
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(box, WM_KEYUP, VK_ESCAPE, 0);
  } else if (action == kPressCloseButton) {
    PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (HWND button = GetDlgItem(box, action)) {
    PostMessageA(button, BM_CLICK, 0, 0);
  }
}

std::optional<MessageBoxView> AnswerNextMessageBox(const Text& title, int action, DWORD processId, DWORD timeoutMs) {
  HWND box = WaitForWindow(title, timeoutMs, processId);
  if (!box) return std::nullopt;
  // Returns nullopt only when no box appeared. The closing wait that follows may time out, and the
  // view is still returned.
  Sleep(100);  // a person reads the box before answering
  MessageBoxView view = ViewMessageBox(box);
  AnswerMessageBox(box, action);
  WaitMessageBoxClosed(box, timeoutMs);
  return view;
}

bool WaitMessageBoxClosed(HWND box, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (IsWindow(box)) {
    // The unsigned subtraction stays correct across a tick-count wrap.
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

bool MessageBoxShows(const Text& title, DWORD processId, DWORD waitMs) {
  return WaitForWindow(title, waitMs, processId) != nullptr;
}

// thread_ is declared last, so every other member is constructed before Answer starts reading
// them.
MessageBoxAnswerer::MessageBoxAnswerer(Text title, DWORD processId, std::vector<int> actions)
    : title_(std::move(title)), processId_(processId), actions_(std::move(actions)), thread_([this] { Answer(); }) {}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  // Answer checks stop_ at least after each 100 ms search and each 20 ms wait, so the join
  // finishes soon after the last box closes.
  stop_ = true;
  thread_.join();
}

std::vector<MessageBoxView> MessageBoxAnswerer::Seen() {
  std::lock_guard<std::mutex> hold(lock_);
  return seen_;
}

void MessageBoxAnswerer::Answer() {
  std::size_t answered = 0;
  while (!stop_) {
    HWND box = WaitForWindow(title_, 100, processId_);
    if (!box) continue;
    Sleep(100);  // a person reads the box before answering
    const MessageBoxView view = ViewMessageBox(box);
    {
      std::lock_guard<std::mutex> hold(lock_);
      seen_.push_back(view);
    }
    // The n-th box gets actions_[n]. Once the list runs out, each further box is answered with
    // IDOK.
    AnswerMessageBox(box, answered < actions_.size() ? actions_[answered] : IDOK);
    // Waiting for the box to close keeps the same window from being found, recorded and answered
    // twice.
    ++answered;
    while (!stop_ && IsWindow(box)) Sleep(20);
  }
}

LRESULT CALLBACK VetoDialogs(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const LPCSTR cls = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass;
    // The dialog class can arrive as the atom 32770 or as its name "#32770". Returning nonzero for
    // HCBT_CREATEWND cancels the creation.
    const bool dialog = IS_INTRESOURCE(cls) ? reinterpret_cast<ULONG_PTR>(cls) == 32770
                                            : std::strcmp(cls, "#32770") == 0;
    if (dialog) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace test
