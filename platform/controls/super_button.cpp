/*
 * Paints a rounded button whose face darkens while pressed and lightens under the pointer, and
 * raises event 0 on a click. Only buttons made with the disabled switch read and write property
 * 22. While the switch is on, the button is greyed and ClickableControl takes no presses. Other
 * indexes are read through ClickableControl and are never written.
 */
#include "platform/controls/super_button.h"

#include "platform/controls/drawing.h"

namespace {
constexpr int kDisabledSwitch = 22;

Rgb Shade(Rgb c, int delta) {
  // Each channel moves by delta and is clamped to 0..255, so 240 + 18 gives 255.
  auto f = [delta](int v) { return static_cast<std::uint8_t>(v + delta < 0 ? 0 : (v + delta > 255 ? 255 : v + delta)); };
  return {f(c.r), f(c.g), f(c.b)};
}
}  // namespace

SuperButton::SuperButton(std::uint32_t window, const UnitTemplate& unit, bool hasDisabledSwitch)
    : ClickableControl(window, unit), hasDisabledSwitch_(hasDisabledSwitch), disabled_(hasDisabledSwitch && unit.state != 0) {}

PropertyValue SuperButton::Read(int index) const {
  if (hasDisabledSwitch_ && index == kDisabledSwitch) return std::int32_t{disabled_ ? 1 : 0};
  return ClickableControl::Read(index);
}

void SuperButton::Write(int index, const PropertyValue& value) {
  if (hasDisabledSwitch_ && index == kDisabledSwitch) {
    if (const auto* v = std::get_if<std::int32_t>(&value)) {
      disabled_ = *v != 0;
      Redraw();
    }
  }
}

void SuperButton::Paint(Gdiplus::Graphics& g, int width, int height) {
  Rgb face = unit_.face;
  Rgb text = unit_.text;
  if (disabled_) {
    face = {205, 210, 216};
    text = {245, 245, 245};
  } else if (pressed_) {
    face = Shade(face, -28);
  } else if (hot_) {
    face = Shade(face, 18);
  }
  const Gdiplus::RectF r(0.5f, 0.5f, static_cast<float>(width) - 1.5f, static_cast<float>(height) - 1.5f);
  // The corner radius is an eighth of the height: a button 32 high has a radius of 4.
  const float radius = static_cast<float>(height) / 8.0f;
  Gdiplus::SolidBrush brush(ToColor(face));
  FillRoundRect(g, brush, r, radius);
  // Only a light face gets a grey border, so that it still stands out from the white background
  // that PaintBuffered clears to.
  if (face.r > 200 && face.g > 200 && face.b > 200) {
    Gdiplus::Pen border(ToColor({200, 205, 212}), 1.0f);
    DrawRoundRect(g, border, r, radius);
  }
  DrawTextLine(g, unit_.caption, unit_.font, text, r, Gdiplus::StringAlignmentCenter);
}
