// LabelEx: a caption in three colours (normal, pointer over it, left button down on it).
// Every press of the left button raises event 4 with the pointer position and the key
// state, before the release.
#pragma once

#include "platform/controls/unit_control.h"

class Label : public UnitControl {
 public:
  using UnitControl::UnitControl;

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  bool hot_ = false;
  bool pressed_ = false;
};
