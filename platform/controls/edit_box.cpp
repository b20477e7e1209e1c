/*
 * Puts a system EDIT field inside the unit's window and exposes its text as property 8. Before the
 * field exists and after its window is gone, the text lives in lastContent_; Create seeds the
 * field from it and WM_DESTROY refreshes it. Create also subclasses the field, so that presses
 * arriving too soon after a page change are swallowed. The destructor puts the system procedure
 * back.
 */
#include "platform/controls/edit_box.h"

#include "platform/controls/drawing.h"

namespace {
constexpr int kContent = 8;
constexpr int kInset = 5;
}  // namespace

// The template's caption is the starting text; a null caption starts empty.
EditBox::EditBox(std::uint32_t window, const UnitTemplate& unit)
    : UnitControl(window, unit), lastContent_(unit.caption ? unit.caption : "") {}

EditBox::~EditBox() {
  // Restores the field's own procedure and clears its pointer to this object, so messages arriving
  // later never reach a destroyed EditBox.
  if (edit_ && IsWindow(edit_) && fieldProc_) {
    SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fieldProc_));
    SetWindowLongPtrA(edit_, GWLP_USERDATA, 0);
  }
  if (font_) DeleteObject(font_);
}

bool EditBox::Create(HWND parent) {
  if (!UnitControl::Create(parent)) return false;
  const int fontHeight = unit_.font.size > 0 ? unit_.font.size : 12;
  // A negative height asks GDI for the character height in pixels rather than the cell height.
  font_ = CreateFontA(-fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, unit_.font.face ? unit_.font.face : "");
  const int editHeight = fontHeight + 4;
  // The field is inset 5 pixels on each side and centred vertically: in a unit 30 high with a font
  // of 12, it is 16 high at y (30 - 16) / 2 = 7.
  edit_ = CreateWindowExA(0, "EDIT", lastContent_.c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT, kInset,
                          (unit_.height - editHeight) / 2, unit_.width - 2 * kInset, editHeight, hwnd_, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
  if (edit_ && font_) SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (!edit_) return false;
  // A limit of 0 raises the field's default text limit to the system maximum.
  SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
  // The field gets the mouse itself: its presses are filtered like the unit's own.
  SetWindowLongPtrA(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // This must follow the GWLP_USERDATA store above, because FieldProc reads its owner from there
  // on its first message.
  fieldProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditBox::FieldProc)));
  return true;
}

LRESULT CALLBACK EditBox::FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<EditBox*>(GetWindowLongPtrA(field, GWLP_USERDATA));
  if (!self) return DefWindowProcA(field, message, wParam, lParam);
  const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
  if (press && self->PressBeforeOrJustAfterShowing()) return 0;
  const LRESULT result = CallWindowProcA(self->fieldProc_, field, message, wParam, lParam);
  // Clearing edit_ only after the system procedure has finished lets Content fall back to
  // lastContent_.
  if (message == WM_NCDESTROY) self->edit_ = nullptr;
  return result;
}

Text EditBox::Content() const {
  if (!edit_ || !IsWindow(edit_)) return lastContent_;
  const int n = GetWindowTextLengthA(edit_);
  // The buffer holds n + 1 bytes to leave room for the terminator. It is then cut to the count
  // actually copied, or to empty on failure.
  Text t(static_cast<size_t>(n) + 1, '\0');
  const int got = GetWindowTextA(edit_, t.data(), n + 1);
  t.resize(static_cast<size_t>(got > 0 ? got : 0));
  return t;
}

PropertyValue EditBox::Read(int index) const {
  if (index == kContent) return Content();
  return UnitControl::Read(index);
}

void EditBox::Write(int index, const PropertyValue& value) {
  if (index != kContent) return;
  Text t;
  if (const auto* s = std::get_if<Text>(&value)) {
    t = *s;
  } else {
    // A number is written as its decimal text, so 42 becomes "42".
    t = std::to_string(std::get<std::int32_t>(value));
  }
  // lastContent_ is updated even when there is no field, so a later Create shows the written text.
  lastContent_ = t;
  if (edit_ && IsWindow(edit_)) {
    SetWindowTextA(edit_, t.c_str());
    UpdateWindow(edit_);
  }
}

void EditBox::Paint(Gdiplus::Graphics& g, int width, int height) {
  Gdiplus::Pen border(ToColor({190, 198, 208}), 1.0f);
  g.DrawRectangle(&border, Gdiplus::RectF(0.5f, 0.5f, static_cast<float>(width) - 1.5f, static_cast<float>(height) - 1.5f));
}

bool EditBox::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_CTLCOLOREDIT:
      // The white stock brush needs no deleting.
      result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      return true;
    case WM_LBUTTONDOWN:
      // A press on the unit's border moves the focus into the field; returning false lets default
      // handling go on.
      if (edit_) SetFocus(edit_);
      return false;
    case WM_DESTROY:
      // Saved while the field still exists, because the child is destroyed along with this window.
      lastContent_ = Content();
      return false;
    default:
      return false;
  }
}
