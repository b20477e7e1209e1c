// Units without an appearance (the archive unit, the timer): a hidden child window that
// lives as long as its window.
#pragma once

#include "platform/controls/unit_control.h"

class HiddenUnit : public UnitControl {
 public:
  using UnitControl::UnitControl;

 protected:
  DWORD Style() const override { return WS_CHILD; }
};
