// PictureEx: a picture from the program's resources, fitted into the control.
#pragma once

#include <memory>

#include "platform/controls/unit_control.h"

namespace Gdiplus {
class Bitmap;
}

class Picture : public UnitControl {
 public:
  Picture(std::uint32_t window, const UnitTemplate& unit);
  ~Picture() override;

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override;

 private:
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
  bool loaded_ = false;
};
