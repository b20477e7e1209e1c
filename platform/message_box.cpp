/*
 * Shows a standard message box and maps the pressed button to the run-time's answers 0 to 6.
 * ShowMessageBox turns a box that never showed into 0.
 */
#include "platform/message_box.h"

#include "resources/texts.h"

std::optional<int> TryShowMessageBox(const Text& text, int flags, const std::optional<Text>& title, HWND owner) {
  UINT style = static_cast<UINT>(flags);
  // Task-modal disables the thread's top-level windows while the box shows, even when there is no
  // owner.
  if ((style & MB_SYSTEMMODAL) == 0) style |= MB_TASKMODAL;
  const char* caption = title ? title->c_str() : texts::kMessageBoxTitle;
  // 0 when the box cannot be made; -1 where the dialog behind it could not be created.
  const int pressed = MessageBoxA(owner, text.c_str(), caption, style);
  switch (pressed) {
    case IDOK:
      return 0;
    case IDCANCEL:
      return 1;
    case IDABORT:
      return 2;
    case IDRETRY:
      return 3;
    case IDIGNORE:
      return 4;
    case IDYES:
      return 5;
    case IDNO:
      return 6;
    default:
      // A button outside the list, such as IDTRYAGAIN, answers 0; only 0 or below means no box.
      if (pressed <= 0) return std::nullopt;
      return 0;
  }
}

int ShowMessageBox(const Text& text, int flags, const std::optional<Text>& title, HWND owner) {
  return TryShowMessageBox(text, flags, title, owner).value_or(0);
}
