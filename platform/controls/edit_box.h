// EditboxEx: a real editable ANSI text field; property 8 is its content.
#pragma once

#include "platform/controls/unit_control.h"
#include "platform/text.h"

class EditBox : public UnitControl {
 public:
  EditBox(std::uint32_t window, const UnitTemplate& unit);
  ~EditBox() override;
  bool Create(HWND parent) override;
  PropertyValue Read(int index) const override;
  void Write(int index, const PropertyValue& value) override;

 protected:
  void Paint(Gdiplus::Graphics& g, int width, int height) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  Text Content() const;
  static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
  HWND edit_ = nullptr;
  WNDPROC fieldProc_ = nullptr;  // the system's own procedure of the field
  HFONT font_ = nullptr;
  Text lastContent_;  // what the field held when its window went
};
