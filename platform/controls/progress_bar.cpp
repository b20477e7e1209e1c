/*
 * Draws a rounded track and a filled part for a position held as property 8, which starts from the
 * template's state. Writing an int32 stores it unclamped and redraws. Clamping to 0..maximum
 * happens only when painting.
 */
#include "platform/controls/progress_bar.h"

#include <algorithm>

#include "platform/controls/drawing.h"

namespace {
constexpr int kPosition = 8;
}

ProgressBar::ProgressBar(std::uint32_t window, const UnitTemplate& unit) : UnitControl(window, unit), position_(unit.state) {}

PropertyValue ProgressBar::Read(int index) const {
  if (index == kPosition) return position_;
  return UnitControl::Read(index);
}

void ProgressBar::Write(int index, const PropertyValue& value) {
  if (index != kPosition) return;
  if (const auto* v = std::get_if<std::int32_t>(&value)) {
    position_ = *v;
    Redraw();
  }
}

void ProgressBar::Paint(Gdiplus::Graphics& g, int width, int height) {
  // A maximum of zero or less means 100.
  const int maximum = unit_.maximum > 0 ? unit_.maximum : 100;
  const int shown = std::clamp(position_, 0, maximum);
  const float h = static_cast<float>(height) - 1.0f;
  const Gdiplus::RectF track(0.5f, 0.5f, static_cast<float>(width) - 1.5f, h - 0.5f);
  Gdiplus::SolidBrush trackBrush(ToColor({230, 234, 239}));
  FillRoundRect(g, trackBrush, track, h / 2.0f);
  if (shown > 0) {
    Gdiplus::RectF done = track;
    // The fill is never narrower than the bar's height, so its rounded ends stay whole. Position 1
    // of 100 on a 200-wide bar would give about 2 pixels; it gets h instead.
    done.Width = std::max(h, track.Width * static_cast<float>(shown) / static_cast<float>(maximum));
    Gdiplus::SolidBrush doneBrush(ToColor(unit_.face));
    FillRoundRect(g, doneBrush, done, h / 2.0f);
  }
}
