/*
 * Draws a check box with a caption and keeps its checked state. The state starts from the
 * template's state and is read and written as property 10. A click delivered by ClickableControl
 * flips the state, redraws and raises event 0. Writing the property redraws but raises nothing.
 */
#include "platform/controls/check_box.h"

#include "platform/controls/drawing.h"

namespace {
constexpr int kChecked = 10;
constexpr float kBox = 14.0f;
}  // namespace

CheckBox::CheckBox(std::uint32_t window, const UnitTemplate& unit) : ClickableControl(window, unit), checked_(unit.state != 0) {}

PropertyValue CheckBox::Read(int index) const {
  if (index == kChecked) return std::int32_t{checked_ ? 1 : 0};
  return ClickableControl::Read(index);
}

void CheckBox::Write(int index, const PropertyValue& value) {
  if (index != kChecked) return;
  // Only an int32 value is taken, and any nonzero value counts as checked; other types leave the
  // state as it was.
  if (const auto* v = std::get_if<std::int32_t>(&value)) {
    checked_ = *v != 0;
    Redraw();
  }
}

void CheckBox::Clicked() {
  checked_ = !checked_;
  Redraw();
  Raise(0);
}

void CheckBox::Paint(Gdiplus::Graphics& g, int, int height) {
  // The box is centred vertically: with a height of 24, top is (24 - 14) / 2 = 5.
  const float top = (static_cast<float>(height) - kBox) / 2.0f;
  const Gdiplus::RectF box(1.0f, top, kBox, kBox);
  if (checked_) {
    Gdiplus::SolidBrush fill(ToColor({0, 136, 255}));
    FillRoundRect(g, fill, box, 2.0f);
    Gdiplus::Pen tick(Gdiplus::Color(255, 255, 255, 255), 2.0f);
    const Gdiplus::PointF points[] = {{box.X + 3.0f, box.Y + 7.0f}, {box.X + 6.0f, box.Y + 10.5f}, {box.X + 11.0f, box.Y + 3.5f}};
    g.DrawLines(&tick, points, 3);
  } else {
    Gdiplus::SolidBrush fill(Gdiplus::Color(255, 255, 255, 255));
    FillRoundRect(g, fill, box, 2.0f);
    // The unchecked border turns blue while the pointer is over the control.
    Gdiplus::Pen border(ToColor(hot_ ? Rgb{0, 136, 255} : Rgb{160, 168, 178}), 1.0f);
    DrawRoundRect(g, border, box, 2.0f);
  }
  // The caption starts 4 pixels right of the box, at x 1 + 14 + 4 = 19, and its rectangle is 1000
  // wide because the text never wraps.
  const float textLeft = box.X + kBox + 4.0f;
  DrawTextLine(g, unit_.caption, unit_.font, unit_.text,
               Gdiplus::RectF(textLeft, 0.0f, 1000.0f, static_cast<float>(height)), Gdiplus::StringAlignmentNear);
}
