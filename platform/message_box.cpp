#include "platform/message_box.h"

#include "resources/texts.h"

int ShowMessageBox(const Text& text, int flags, const std::optional<Text>& title, HWND owner) {
  UINT style = static_cast<UINT>(flags);
  if ((style & MB_SYSTEMMODAL) == 0) style |= MB_TASKMODAL;
  const char* caption = title ? title->c_str() : texts::kMessageBoxTitle;
  switch (MessageBoxA(owner, text.c_str(), caption, style)) {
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
      return 0;
  }
}
