// Press-and-release tracking shared by buttons and check boxes: a click is the left
// button pressed and then released over the same control.
#pragma once

#include "platform/controls/unit_control.h"

class ClickableControl : public UnitControl {
 public:
  using UnitControl::UnitControl;

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Whether the control takes clicks now.
  virtual bool Enabled() const { return true; }
  virtual void Clicked() = 0;
  bool pressed_ = false;
  bool hot_ = false;
};
