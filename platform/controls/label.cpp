/*
 * Paints a caption whose colour shows whether the pointer is over it or the left button is held on
 * it. It raises event 4 at the moment of every press, unlike the clickable controls, and its
 * release raises nothing. Capture keeps the pressed colour until the button is released or capture
 * is lost.
 */
#include "platform/controls/label.h"

#include "platform/controls/drawing.h"

namespace {
constexpr int kMouseDownEvent = 4;
}

void Label::Paint(Gdiplus::Graphics& g, int width, int height) {
  const Rgb colour = pressed_ ? unit_.pressed : (hot_ ? unit_.hover : unit_.text);
  DrawTextLine(g, unit_.caption, unit_.font, colour,
               Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
               Gdiplus::StringAlignmentNear);
}

bool Label::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed_ = true;
      SetCapture(hwnd_);
      Redraw();
      // lParam packs the pointer position, with x in the low word and y in the high word, and
      // wParam holds the key flags; each is passed cut to 32 bits.
      Raise(kMouseDownEvent, {static_cast<std::intptr_t>(static_cast<std::int32_t>(lParam)),
                              static_cast<std::intptr_t>(static_cast<std::int32_t>(wParam))});
      result = 0;
      return true;
    case WM_LBUTTONUP:
      pressed_ = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      Redraw();
      result = 0;
      return true;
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
