/*
 * Base class of every unit. It creates a child window of a shared class, whose procedure finds the
 * owning object through GWLP_USERDATA and passes messages to the virtual OnMessage. Painting is
 * double-buffered: each WM_PAINT renders Paint and the skin frame into a memory bitmap with GDI+,
 * then copies it out. Raise turns an event number and its arguments into a UnitEvent for this
 * window and unit. Left presses that come before, or just after, a page change showed the control
 * are swallowed here before OnMessage sees them.
 */
#include "platform/controls/unit_control.h"

#include <gdiplus.h>

#include <algorithm>
#include <utility>

#include "platform/controls/drawing.h"
#include "platform/unit_event.h"

namespace {

constexpr char kClassName[] = "VarneloUnit";

ATOM RegisterUnitClass(WNDPROC proc) {
  // The class is registered once per process with the first procedure given, and later calls
  // return the cached atom. A failed registration leaves the atom 0, so it is tried again on the
  // next call.
  static ATOM atom = 0;
  if (atom == 0) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    atom = RegisterClassExA(&wc);
  }
  return atom;
}

}  // namespace

UnitControl::UnitControl(std::uint32_t window, const UnitTemplate& unit) : window_(window), unit_(unit) {}

UnitControl::~UnitControl() {
  if (hwnd_ && IsWindow(hwnd_)) {
    // Cleared before DestroyWindow so that messages sent during destruction go to DefWindowProcA
    // rather than to an object being destroyed.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

bool UnitControl::Create(HWND parent) {
  RegisterUnitClass(&UnitControl::WindowProc);
  // this is passed as the creation parameter, and WindowProc stores it at WM_NCCREATE, so messages
  // from then on reach the object even while CreateWindowExA is still running.
  hwnd_ = CreateWindowExA(0, kClassName, "", Style(), unit_.left, unit_.top, unit_.width, unit_.height, parent,
                          nullptr, GetModuleHandleA(nullptr), this);
  return hwnd_ != nullptr;
}

// Unknown property indexes read as int32 0, and writes to them are ignored.
PropertyValue UnitControl::Read(int) const { return std::int32_t{0}; }

void UnitControl::Write(int, const PropertyValue&) {}

void UnitControl::Paint(Gdiplus::Graphics&, int, int) {}

bool UnitControl::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool UnitControl::Raise(int event, std::vector<std::intptr_t> args) {
  UnitEvent e;
  e.window = window_;
  e.unit = unit_.unit;
  e.event = event;
  e.args = std::move(args);
  return RaiseUnitEvent(e);
}

void UnitControl::Redraw() {
  if (!hwnd_) return;
  // FALSE keeps the background unerased, and UpdateWindow paints at once instead of waiting for
  // the queue.
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);
}

void UnitControl::MarkShown(DWORD tick) {
  shownByPageChange_ = true;
  shownAt_ = tick;
}

bool UnitControl::PressBeforeOrJustAfterShowing() const {
  if (!shownByPageChange_) return false;
  // GetMessageTime is the time of the message being handled, so a press queued before the page
  // change compares as earlier than the shown time.
  const DWORD pressedAt = static_cast<DWORD>(GetMessageTime());
  // The tick count wraps; the signed difference orders the two.
  const auto sinceShown = static_cast<LONG>(pressedAt - shownAt_);
  // Presses made before showing give a negative difference and are dropped, as are those within
  // one double-click interval after it. With a 500 ms interval, a press 300 ms after showing is
  // dropped and one at 600 ms is not.
  return sinceShown <= static_cast<LONG>(GetDoubleClickTime());
}

bool UnitControl::PointerInside(LPARAM lParam) const {
  // The coordinates are read as signed 16-bit values, so a captured release to the left of or
  // above the control gives negative numbers and falls outside.
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  RECT r;
  GetClientRect(hwnd_, &r);
  return PtInRect(&r, p) != FALSE;
}

void UnitControl::PaintBuffered(HDC dc) {
  RECT r;
  GetClientRect(hwnd_, &r);
  const int w = r.right, h = r.bottom;
  // A zero-sized client area paints nothing.
  if (w <= 0 || h <= 0) return;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  {
    Gdiplus::Graphics g(mem);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    // The buffer is cleared to white before Paint, so controls draw only their foreground.
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    Paint(g, w, h);
    PaintSkinFrame(g, w, h);
  }
  // The finished image is copied to the screen in one step, which avoids flicker.
  BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
  // The old bitmap is selected back first, because a bitmap still selected into a DC cannot be
  // deleted.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

// A control that reaches an edge of a skinned window (one without a system caption) draws
// the part of the skin's frame that it covers, so the frame runs unbroken around the window.
void UnitControl::PaintSkinFrame(Gdiplus::Graphics& g, int width, int height) const {
  HWND root = GetAncestor(hwnd_, GA_ROOT);
  // Nothing is drawn for a top-level unit, or when the root window has a full system caption.
  if (!root || root == hwnd_ || (GetWindowLongPtrA(root, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) return;
  RECT client;
  GetClientRect(root, &client);
  POINT origin{0, 0};
  MapWindowPoints(hwnd_, root, &origin, 1);
  // The frame's four lines in this control's coordinates.
  const int left = -origin.x, right = client.right - 1 - origin.x;
  const int top = -origin.y, bottom = client.bottom - 1 - origin.y;
  Gdiplus::Pen pen(ToColor(kSkinFrame), 1.0f);
  auto vertical = [&](int x) {
    // Lines that lie outside the control are skipped, and the rest are clipped to its size.
    if (x < 0 || x >= width) return;
    g.DrawLine(&pen, static_cast<float>(x), static_cast<float>(std::max(top, 0)), static_cast<float>(x),
               static_cast<float>(std::min(bottom, height - 1)));
  };
  auto horizontal = [&](int y) {
    if (y < 0 || y >= height) return;
    g.DrawLine(&pen, static_cast<float>(std::max(left, 0)), static_cast<float>(y),
               static_cast<float>(std::min(right, width - 1)), static_cast<float>(y));
  };
  vertical(left);
  vertical(right);
  horizontal(top);
  horizontal(bottom);
}

LRESULT CALLBACK UnitControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // Stores the object pointer passed to CreateWindowExA before any later message needs it.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<UnitControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      // Background erasing is skipped because PaintBuffered covers the whole client area.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // Without GDI+, EndPaint still validates the area but nothing is drawn.
      if (EnsureGdiplus()) self->PaintBuffered(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCDESTROY:
      // The window is gone, so the object forgets it; the destructor and Redraw then do nothing
      // with it.
      self->hwnd_ = nullptr;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Dropped presses return 0 without reaching OnMessage or DefWindowProcA.
      if (self->PressBeforeOrJustAfterShowing()) return 0;
      [[fallthrough]];
    default: {
      LRESULT result = 0;
      // Messages that OnMessage declines fall through to DefWindowProcA.
      if (self->OnMessage(message, wParam, lParam, result)) return result;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
