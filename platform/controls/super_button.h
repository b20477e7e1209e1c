// SuperbuttonEx and ButtonEx: a face with a caption; a super button has a disabled switch
// (property 22) and takes no clicks while it is on.
#pragma once

#include "platform/controls/clickable.h"

class SuperButton : public ClickableControl {
 public:
  SuperButton(std::uint32_t window, const UnitTemplate& unit, bool hasDisabledSwitch);
  PropertyValue Read(int index) const override;
  void Write(int index, const PropertyValue& value) override;

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override;
  bool Enabled() const override { return !disabled_; }
  void Clicked() override { Raise(0); }

 private:
  bool hasDisabledSwitch_;
  bool disabled_;
};
