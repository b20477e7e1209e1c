/*
 * Shows a picture from the program's resources, scaled to fit inside the control with its
 * proportions kept and centred. The resource is loaded on the first paint only, and a failed load
 * is not retried.
 */
#include "platform/controls/picture.h"

#include <algorithm>

#include "platform/controls/drawing.h"

Picture::Picture(std::uint32_t window, const UnitTemplate& unit) : UnitControl(window, unit) {}

Picture::~Picture() = default;

void Picture::Paint(Gdiplus::Graphics& g, int width, int height) {
  if (!loaded_) {
    loaded_ = true;
    if (unit_.resource) bitmap_ = LoadResourcePicture(unit_.resource);
  }
  if (!bitmap_) return;
  // Keep the picture's proportions, centred in the control.
  const float iw = static_cast<float>(bitmap_->GetWidth());
  const float ih = static_cast<float>(bitmap_->GetHeight());
  if (iw <= 0 || ih <= 0) return;
  // The smaller ratio makes both sides fit: a 200x100 image in a 100x100 control scales by 0.5 to
  // 100x50, placed at y 25.
  const float scale = std::min(static_cast<float>(width) / iw, static_cast<float>(height) / ih);
  const float w = iw * scale, h = ih * scale;
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  g.DrawImage(bitmap_.get(), Gdiplus::RectF((static_cast<float>(width) - w) / 2.0f, (static_cast<float>(height) - h) / 2.0f, w, h));
}
