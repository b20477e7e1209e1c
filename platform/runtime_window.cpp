/*
 * Builds and runs one window from its WindowTemplate. Create registers the shared window class and
 * creates the top-level window, passing the object so that WindowProc can attach it. It then
 * creates each unit control under the window or under its parent unit, shows and paints the
 * window, and raises created event 0. When the template has a WindowSkin unit, the window has no
 * system caption: the object paints its own title strip with minimize and close buttons, reports
 * that strip as caption for dragging, and tracks the hot and pressed buttons. Closing goes through
 * a private posted message to DestroyWindow. WM_DESTROY raises event 2, and WM_NCDESTROY clears
 * hwnd_, which Alive and the run-time's message loop read.
 */
#include "platform/runtime_window.h"

#include <gdiplus.h>
#include <windowsx.h>

#include "platform/controls/drawing.h"
#include "platform/controls/page_control.h"
#include "platform/unit_event.h"

namespace {

// One class name for every window; registering it again for a later window simply fails.
constexpr char kClassName[] = "VarneloWindow";
// A message in the application range, so it cannot clash with system messages.
constexpr UINT kCloseRequest = WM_APP + 1;
// Height in client pixels of the drawn title strip, shared by painting, hit testing and
// invalidation.
constexpr int kTitleHeight = 36;
// The close button takes the rightmost 40 pixels and the minimize button the 40 before them.
constexpr int kSkinButtonWidth = 40;
constexpr int kCreatedEvent = 0;
constexpr int kDestroyedEvent = 2;

}  // namespace

// Only a reference is kept, so the template must outlive the window.
RuntimeWindow::RuntimeWindow(const WindowTemplate& layout) : layout_(layout) {}

// DestroyWindow here still runs WM_DESTROY (the destroyed event) and WM_NCDESTROY on a whole
// object; the child controls' windows go with it before units_ is emptied. The icon is freed last,
// after no window uses it.
RuntimeWindow::~RuntimeWindow() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  units_.clear();
  if (icon_) DestroyIcon(icon_);
}

// Linear search in creation order; the first unit with that number is returned.
UnitControl* RuntimeWindow::Unit(std::uint32_t unit) const {
  for (const auto& u : units_) {
    if (u->Number() == unit) return u.get();
  }
  return nullptr;
}

// Posting makes this safe to call from a handler running inside one of this window's own messages;
// DestroyWindow runs later, from the message loop.
void RuntimeWindow::RequestClose() {
  if (!hwnd_) return;
  PostMessageA(hwnd_, kCloseRequest, 0, 0);
}

bool RuntimeWindow::Create() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // The icon comes from the template's resource number at 32x32; when it is missing, icon_ stays
  // null and no icon is set.
  icon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(layout_.iconResource), IMAGE_ICON, 32, 32, 0));
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &RuntimeWindow::WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = icon_;
  wc.lpszClassName = kClassName;
  RegisterClassExA(&wc);  // fails harmlessly when already registered

  // Any WindowSkin unit at all makes the window skinned.
  for (std::size_t i = 0; i < layout_.unitCount; ++i) {
    if (layout_.units[i].kind == UnitKind::WindowSkin) skinned_ = true;
  }
  int left = layout_.left, top = layout_.top;
  // Example: on a 1920x1080 screen a 600x400 window gets left (1920-600)/2 = 660 and top
  // (1080-400)/2 = 340.
  if (layout_.centred) {
    left = (GetSystemMetrics(SM_CXSCREEN) - layout_.width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - layout_.height) / 2;
  }
  DWORD style = WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN;
  if (layout_.minimizeBox) style |= WS_MINIMIZEBOX;
  if (layout_.maximizeBox) style |= WS_MAXIMIZEBOX;
  // WS_POPUP alone has no title bar; a skinned window draws its own instead of getting WS_CAPTION.
  if (!skinned_) style |= WS_CAPTION;
  const DWORD exStyle = layout_.topMost ? WS_EX_TOPMOST : 0;
  // The object travels as the creation parameter. WindowProc attaches it and sets hwnd_ at
  // WM_NCCREATE, so messages sent during this call already reach Handle.
  hwnd_ = CreateWindowExA(exStyle, kClassName, layout_.windowText, style, left, top, layout_.width, layout_.height,
                          nullptr, nullptr, instance, this);
  if (!hwnd_) return false;
  // Set per window, because the class icon is only the one from the first registration.
  if (icon_) {
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }

  // Units are created in template order; a unit's parent comes before it.
  for (std::size_t i = 0; i < layout_.unitCount; ++i) {
    const UnitTemplate& u = layout_.units[i];
    std::unique_ptr<UnitControl> control;
    if (u.kind == UnitKind::PageControl) {
      control = std::make_unique<PageControl>(layout_.number, u, layout_.pageTitles, layout_.pageCount);
    } else {
      // A kind for which this returns null is skipped, so it never enters units_ and Unit cannot
      // find it.
      control = MakeUnitControl(layout_.number, u);
    }
    if (!control) continue;
    // The parent is looked up among the units made so far; a parent not yet made or skipped gives
    // nullptr, and the control goes on the window itself.
    UnitControl* parent = u.parent != 0 ? Unit(u.parent) : nullptr;
    HWND parentWindow = parent ? parent->Handle() : hwnd_;
    // A failed unit stops the build: false is returned, the created event is not raised, and the
    // window and the units made so far stay.
    if (!control->Create(parentWindow)) return false;
    // A unit whose parent is a page control is registered with the page it sits on.
    if (auto* pages = dynamic_cast<PageControl*>(parent)) pages->AddChild(control.get(), u.page);
    units_.push_back(std::move(control));
  }
  // Only once every child is registered does each page control apply its current page to all of
  // them.
  for (const auto& u : units_) {
    if (auto* pages = dynamic_cast<PageControl*>(u.get())) pages->ShowCurrentPage();
  }
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  // The whole window is painted before the created event's handler takes the thread.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);

  // The window raises this event itself, so unit carries the window number; its result is not
  // used.
  UnitEvent created;
  created.window = layout_.number;
  created.unit = layout_.number;
  created.event = kCreatedEvent;
  RaiseUnitEvent(created);
  return true;
}

// Example with width 600: x in 560..599 is close (2), and x in 520..559 is minimize (1) only when
// the template has a minimize box; anything else, or y outside 0..35, is 0.
int RuntimeWindow::SkinButtonAt(int x, int y) const {
  if (!skinned_ || y < 0 || y >= kTitleHeight) return 0;
  if (x >= layout_.width - kSkinButtonWidth && x < layout_.width) return 2;
  if (layout_.minimizeBox && x >= layout_.width - 2 * kSkinButtonWidth && x < layout_.width - kSkinButtonWidth) return 1;
  return 0;
}

// Draws everything into a memory bitmap and copies it in one BitBlt; together with WM_ERASEBKGND
// returning 1, the screen never shows a half-drawn frame.
void RuntimeWindow::PaintSkin(HDC dc) {
  RECT r;
  GetClientRect(hwnd_, &r);
  const int w = r.right, h = r.bottom;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  {
    // The inner block ends the Graphics object's life, so its drawing is finished on mem before
    // the BitBlt copies it.
    Gdiplus::Graphics g(mem);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    g.Clear(ToColor(layout_.background));
    if (skinned_) {
      // A 20x20 icon at x 10, vertically centred: (36 - 20) / 2 = 8.
      if (icon_) DrawIconEx(mem, 10, (kTitleHeight - 20) / 2, icon_, 20, 20, 0, nullptr, DI_NORMAL);
      g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      // The title rectangle runs from x 36 to w - 84, leaving room for the two 40-pixel buttons;
      // for w = 600 that is 36 to 516.
      DrawTextLine(g, layout_.title, FontSpec{"微软雅黑", 13}, Rgb{60, 64, 72},
                   Gdiplus::RectF(36.0f, 0.0f, static_cast<float>(w) - 120.0f, static_cast<float>(kTitleHeight)),
                   Gdiplus::StringAlignmentNear);
      for (int b = 1; b <= 2; ++b) {
        if (b == 1 && !layout_.minimizeBox) continue;
        // b = 1 gives w - 80 and b = 2 gives w - 40, matching SkinButtonAt when the client width
        // equals the template width.
        const float x = static_cast<float>(w - (3 - b) * kSkinButtonWidth);
        if (hotButton_ == b || pressedButton_ == b) {
          // The close button highlights red and minimize light grey, whether hovered or pressed.
          Gdiplus::SolidBrush hover(b == 2 ? Gdiplus::Color(255, 232, 17, 35) : Gdiplus::Color(255, 229, 233, 238));
          g.FillRectangle(&hover, Gdiplus::RectF(x, 0.0f, static_cast<float>(kSkinButtonWidth), static_cast<float>(kTitleHeight)));
        }
        // Only a highlighted close button draws its glyph in white, so the glyph shows on red.
        const bool light = b == 2 && (hotButton_ == 2 || pressedButton_ == 2);
        Gdiplus::Pen pen(light ? Gdiplus::Color(255, 255, 255, 255) : Gdiplus::Color(255, 80, 86, 96), 1.2f);
        const float cx = x + kSkinButtonWidth / 2.0f, cy = kTitleHeight / 2.0f;
        // Minimize is a 10-pixel dash and close a 10-pixel cross, both centred in their button.
        if (b == 1) {
          g.DrawLine(&pen, cx - 5.0f, cy, cx + 5.0f, cy);
        } else {
          g.DrawLine(&pen, cx - 5.0f, cy - 5.0f, cx + 5.0f, cy + 5.0f);
          g.DrawLine(&pen, cx - 5.0f, cy + 5.0f, cx + 5.0f, cy - 5.0f);
        }
      }
      Gdiplus::Pen frame(ToColor(kSkinFrame), 1.0f);
      // Width and height minus one put the right and bottom frame lines inside the bitmap.
      g.DrawRectangle(&frame, Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(w) - 1.0f, static_cast<float>(h) - 1.0f));
    }
  }
  BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

// Messages before WM_NCCREATE, and after WM_NCDESTROY clears the pointer, find no object and go to
// DefWindowProcA.
LRESULT CALLBACK RuntimeWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    reinterpret_cast<RuntimeWindow*>(cs->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<RuntimeWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT RuntimeWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Nothing is erased, since WM_PAINT fills the whole client area.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      // If GDI+ cannot be started nothing is drawn, but BeginPaint and EndPaint still validate the
      // area, so WM_PAINT does not repeat.
      if (EnsureGdiplus()) PaintSkin(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    // Unskinned windows keep the system hit test. Skinned ones report the title strip outside the
    // buttons as HTCAPTION, so the system drags the window, and everything else as HTCLIENT, so
    // they have no sizing edges.
    case WM_NCHITTEST: {
      if (!skinned_) break;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd_, &p);
      if (p.y >= 0 && p.y < kTitleHeight && SkinButtonAt(p.x, p.y) == 0) return HTCAPTION;
      return HTCLIENT;
    }
    // The title strip is repainted only when the hot button changes. The leave request is renewed
    // then, so WM_MOUSELEAVE can clear the highlight.
    case WM_MOUSEMOVE: {
      const int b = SkinButtonAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (b != hotButton_) {
        hotButton_ = b;
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&t);
        RECT title{0, 0, layout_.width, kTitleHeight};
        InvalidateRect(hwnd_, &title, FALSE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (hotButton_) {
        hotButton_ = 0;
        RECT title{0, 0, layout_.width, kTitleHeight};
        InvalidateRect(hwnd_, &title, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      // A press outside both buttons stores 0 and takes no capture. With capture, the release
      // arrives even when it happens outside the window.
      pressedButton_ = SkinButtonAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (pressedButton_) SetCapture(hwnd_);
      return 0;
    case WM_LBUTTONUP: {
      const int b = SkinButtonAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      const int pressed = pressedButton_;
      pressedButton_ = 0;
      if (GetCapture() == hwnd_) ReleaseCapture();
      // Acts only when the release is over the button that was pressed; pressing close and
      // releasing over minimize does nothing. Close goes through SC_CLOSE, which DefWindowProcA
      // turns into WM_CLOSE and then DestroyWindow.
      if (pressed != 0 && b == pressed) {
        if (b == 1) ShowWindow(hwnd_, SW_MINIMIZE);
        if (b == 2) PostMessageA(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    }
    case kCloseRequest:
      DestroyWindow(hwnd_);
      return 0;
    // Sent before the child controls are destroyed, so the destroyed-event handler can still reach
    // the units.
    case WM_DESTROY: {
      UnitEvent destroyed;
      destroyed.window = layout_.number;
      destroyed.unit = layout_.number;
      destroyed.event = kDestroyedEvent;
      RaiseUnitEvent(destroyed);
      return 0;
    }
    // The last message a window gets: the object is detached and hwnd_ cleared, making Alive false
    // for the message loop.
    case WM_NCDESTROY:
      SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}
