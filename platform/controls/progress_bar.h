// ProgressbarEx: property 8 is the position, shown clamped to 0..maximum.
#pragma once

#include "platform/controls/unit_control.h"

class ProgressBar : public UnitControl {
 public:
  ProgressBar(std::uint32_t window, const UnitTemplate& unit);
  PropertyValue Read(int index) const override;
  void Write(int index, const PropertyValue& value) override;

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override;

 private:
  std::int32_t position_;
};
