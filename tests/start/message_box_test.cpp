/*
 * Checks ShowMessageBox and TryShowMessageBox from inside the test process. ShowAndAnswer calls
 * ShowMessageBox on the test thread while a second thread finds the box by its title in this
 * process. That thread records the box's view and whether a watched thread window was enabled,
 * then presses a button or key. Joining after the call keeps the shared Shown result alive for
 * that thread and makes its writes visible. The tests cover the answer numbers, the default title,
 * the modality the flags give, a given title and owner, and what each function returns when no box
 * can be made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/message_box.h"
#include "resources/texts.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_support.h"

namespace {

// Boxes are looked for in this process only.
const DWORD kThisProcess = GetCurrentProcessId();

// A plain top-level window of this thread, to see what the box does to the thread's windows.
class ThreadWindow {
 public:
  // A visible popup with no owner, so a task-modal box should disable it as one of this thread's
  // windows.
  ThreadWindow()
      : hwnd_(CreateWindowExA(0, "STATIC", "thread window", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr)) {}
  ~ThreadWindow() { DestroyWindow(hwnd_); }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// Shows a box on this thread while another thread looks at it and answers it.
struct Shown {
  // Starts at a value no case expects, so a call that never returned its own answer shows as a
  // mismatch.
  int answer = -100;
  std::optional<test::MessageBoxView> view;
  // Stays true unless a thread window is given and is found disabled while the box shows.
  bool threadWindowEnabledWhileShown = true;
};

Shown ShowAndAnswer(const Text& text, int flags, const std::optional<Text>& title, HWND owner, int action,
                    HWND threadWindow = nullptr) {
  Shown shown;
  // With no title given, the box is looked for under the default title.
  const Text seenTitle = title ? *title : Text(texts::kMessageBoxTitle);
  // Captures shown by reference; the join below orders the thread's writes before shown is read.
  std::thread person([&] {
    HWND box = test::WaitForWindow(seenTitle, 20000, kThisProcess);
    // When no box is found, the thread ends without answering and view stays empty for the test to
    // report.
    if (!box) return;
    // A short pause so the box has its text and buttons before it is read.
    Sleep(100);
    if (threadWindow) shown.threadWindowEnabledWhileShown = IsWindowEnabled(threadWindow) != FALSE;
    shown.view = test::ViewMessageBox(box);
    test::AnswerMessageBox(box, action);
  });
  // Blocks until the other thread answers the box.
  shown.answer = ShowMessageBox(text, flags, title, owner);
  person.join();
  return shown;
}

TEST(RuntimeMessageBox, AnswerNumbersTheButtonThatClosedTheBox) {
  struct Case {
    const char* what;
    int flags;
    int action;
    int answer;
  };
  // Cancel, Esc and the close button all give 1; buttons outside the numbered set, Try Again and
  // Continue, give 0, the same as OK.
  const Case cases[] = {
      {"OK", MB_OK, IDOK, 0},
      {"OK of OK and Cancel", MB_OKCANCEL, IDOK, 0},
      {"Cancel", MB_OKCANCEL, IDCANCEL, 1},
      {"Esc in a box with Cancel", MB_OKCANCEL, test::kPressEscape, 1},
      {"close button in a box with Cancel", MB_OKCANCEL, test::kPressCloseButton, 1},
      {"Abort", MB_ABORTRETRYIGNORE, IDABORT, 2},
      {"Retry", MB_ABORTRETRYIGNORE, IDRETRY, 3},
      {"Ignore", MB_ABORTRETRYIGNORE, IDIGNORE, 4},
      {"Yes", MB_YESNOCANCEL, IDYES, 5},
      {"No", MB_YESNO, IDNO, 6},
      {"Cancel of Retry and Cancel", MB_RETRYCANCEL, IDCANCEL, 1},
      {"Try Again, which has no number", MB_CANCELTRYCONTINUE, IDTRYAGAIN, 0},
      {"Continue, which has no number", MB_CANCELTRYCONTINUE, IDCONTINUE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Shown shown = ShowAndAnswer("选择一个按钮", c.flags, std::nullopt, nullptr, c.action);
    ASSERT_TRUE(shown.view.has_value()) << "no box titled 信息： showed";
    EXPECT_EQ(shown.answer, c.answer);
  }
}

TEST(RuntimeMessageBox, WithoutTitleOrOwnerShowsTextUnderDefaultTitleAndDisablesThreadWindows) {
  ThreadWindow mine;
  const Shown shown =
      ShowAndAnswer("检测到Varnelo收款播报正在运行", MB_OKCANCEL | MB_ICONINFORMATION, std::nullopt, nullptr, IDOK,
                    mine.get());
  ASSERT_TRUE(shown.view.has_value()) << "no box titled 信息： showed";
  EXPECT_EQ(shown.view->text, "检测到Varnelo收款播报正在运行");
  EXPECT_TRUE(shown.view->okButton);
  EXPECT_TRUE(shown.view->cancelButton);
  EXPECT_TRUE(shown.view->icon);
  EXPECT_EQ(shown.view->owner, nullptr);
  // Also checks that the box disabled the thread window while it showed.
  EXPECT_FALSE(shown.threadWindowEnabledWhileShown) << "a task-modal box disables the thread's windows";
  EXPECT_TRUE(IsWindowEnabled(mine.get())) << "and enables them again when it closes";
}

TEST(RuntimeMessageBox, ModalityFollowsTheFlags) {
  struct Case {
    const char* what;
    int flags;
    bool threadWindowsDisabled;
    bool topMost;
  };
  // Only a system-modal box leaves the thread's windows enabled, and only that box is topmost.
  const Case cases[] = {
      {"no modality asked: task-modal", MB_OK, true, false},
      {"task modality asked", MB_OK | MB_TASKMODAL, true, false},
      {"system modality asked: not made task-modal", MB_OK | MB_SYSTEMMODAL, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreadWindow mine;
    const Shown shown = ShowAndAnswer("模态", c.flags, std::nullopt, nullptr, IDOK, mine.get());
    ASSERT_TRUE(shown.view.has_value());
    EXPECT_EQ(!shown.threadWindowEnabledWhileShown, c.threadWindowsDisabled);
    EXPECT_EQ(shown.view->topMost, c.topMost);
    // OK answers 0 whatever the modality.
    EXPECT_EQ(shown.answer, 0);
  }
}

TEST(RuntimeMessageBox, GivenTitleAndOwnerAreUsed) {
  ThreadWindow owner;
  // The owner is also the window watched for being disabled.
  const Shown shown = ShowAndAnswer("有标题", MB_OKCANCEL, Text("安装向导"), owner.get(), IDCANCEL, owner.get());
  ASSERT_TRUE(shown.view.has_value()) << "no box titled 安装向导 showed";
  EXPECT_EQ(shown.view->owner, owner.get());
  EXPECT_FALSE(shown.threadWindowEnabledWhileShown) << "the owner is disabled while its box shows";
  // IDCANCEL gives 1.
  EXPECT_EQ(shown.answer, 1);
}

// ShowMessageBox answers 0 for a box that could not be shown, as for OK; TryShowMessageBox
// gives no answer then.
TEST(RuntimeMessageBox, BoxThatFailsToShowAnswersZero) {
  // An owner that is no window: the box cannot be made.
  HWND noWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ff0abc));
  // Guards the case: the handle must not name a live window.
  ASSERT_FALSE(IsWindow(noWindow));
  EXPECT_EQ(ShowMessageBox("不会显示", MB_OKCANCEL, std::nullopt, noWindow), 0);
  EXPECT_EQ(TryShowMessageBox("不会显示", MB_OKCANCEL, std::nullopt, noWindow), std::nullopt);

  // A dialog that this thread may not create.
  HHOOK hook = SetWindowsHookExA(WH_CBT, &test::VetoDialogs, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const int shown = ShowMessageBox("不会显示", MB_OKCANCEL);
  const std::optional<int> tried = TryShowMessageBox("不会显示", MB_OKCANCEL);
  // Unhooked right after both calls so later windows of this thread are not affected.
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(tried, std::nullopt);
  // Neither call left a box on screen.
  EXPECT_FALSE(test::MessageBoxShows(texts::kMessageBoxTitle, kThisProcess, 300));
}

TEST(RuntimeMessageBox, TryShowMessageBoxAnswersLikeShowMessageBoxOnceShown) {
  struct Case {
    const char* what;
    int action;
    int answer;
  };
  // Esc in an OK and Cancel box counts as Cancel.
  const Case cases[] = {{"OK", IDOK, 0}, {"Cancel", IDCANCEL, 1}, {"Esc", test::kPressEscape, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Captures c by reference; the join below ends the thread before the loop moves to the next
    // case.
    std::thread person([&] {
      HWND box = test::WaitForWindow(texts::kMessageBoxTitle, 20000, kThisProcess);
      if (!box) return;
      Sleep(100);
      test::AnswerMessageBox(box, c.action);
    });
    // Blocks until the thread answers the box.
    const std::optional<int> answer = TryShowMessageBox("选择一个按钮", MB_OKCANCEL | MB_ICONINFORMATION);
    person.join();
    EXPECT_EQ(answer, std::optional<int>(c.answer));
  }
}

}  // namespace
