// ChoiceboxEx: a box with a tick and a caption; property 10 is the checked state. A click
// flips the state, redraws, then raises event 0.
#pragma once

#include "platform/controls/clickable.h"

class CheckBox : public ClickableControl {
 public:
  CheckBox(std::uint32_t window, const UnitTemplate& unit);
  PropertyValue Read(int index) const override;
  void Write(int index, const PropertyValue& value) override;

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override;
  void Clicked() override;

 private:
  bool checked_;
};
