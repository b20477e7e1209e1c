// SelectthefolderEx: holds pages of controls and shows only the current page's controls
// (property 8, 1 to the page count; other values change nothing). Its tab strip runs
// along its bottom edge.
#pragma once

#include <vector>

#include "platform/controls/unit_control.h"

class PageControl : public UnitControl {
 public:
  PageControl(std::uint32_t window, const UnitTemplate& unit, const char* const* titles, std::size_t pageCount);
  PropertyValue Read(int index) const override;
  void Write(int index, const PropertyValue& value) override;
  // A control that lies on this control; page 0 shows on every page.
  void AddChild(UnitControl* child, int page);
  // Shows the current page's controls and hides the others; the focus leaves a hidden
  // control for this one.
  void ShowCurrentPage();

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override;

 private:
  const char* const* titles_;
  int pageCount_;
  int current_;
  std::vector<std::pair<UnitControl*, int>> children_;
};
