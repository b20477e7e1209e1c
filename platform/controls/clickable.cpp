/*
 * Turns left-button messages into clicks. A press captures the mouse and marks the control
 * pressed. A release counts as a click only if the control was pressed, is enabled and the pointer
 * is still inside. Losing capture cancels the press, and hover changes redraw the control.
 */
#include "platform/controls/clickable.h"

bool ClickableControl::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!Enabled()) return true;
      pressed_ = true;
      SetCapture(hwnd_);
      Redraw();
      result = 0;
      return true;
    case WM_LBUTTONUP: {
      const bool click = pressed_ && Enabled() && PointerInside(lParam);
      pressed_ = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      Redraw();
      if (click) Clicked();
      result = 0;
      return true;
    }
    case WM_CAPTURECHANGED:
      if (pressed_) {
        pressed_ = false;
        Redraw();
      }
      return false;
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&t);
        Redraw();
      }
      return false;
    case WM_MOUSELEAVE:
      hot_ = false;
      Redraw();
      return false;
    default:
      return false;
  }
}
