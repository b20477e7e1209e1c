// One window built from its template, with its skin and its units.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/controls/unit_control.h"
#include "platform/window_template.h"

class PageControl;

// Owns one template-built window and its unit controls. It cannot be copied, because the Windows
// window keeps a pointer to this object.
class RuntimeWindow {
 public:
  explicit RuntimeWindow(const WindowTemplate& layout);
  ~RuntimeWindow();
  RuntimeWindow(const RuntimeWindow&) = delete;
  RuntimeWindow& operator=(const RuntimeWindow&) = delete;

  bool Create();
  HWND Handle() const { return hwnd_; }
  bool Alive() const { return hwnd_ != nullptr; }
  UnitControl* Unit(std::uint32_t unit) const;
  void RequestClose();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void PaintSkin(HDC dc);
  int SkinButtonAt(int x, int y) const;  // 0 none, 1 minimize, 2 close

  // A reference to the template, which must outlive the window.
  const WindowTemplate& layout_;
  // Set at WM_NCCREATE and cleared at WM_NCDESTROY.
  HWND hwnd_ = nullptr;
  bool skinned_ = false;
  // Skin button codes as SkinButtonAt returns them; 0 means none.
  int pressedButton_ = 0;
  int hotButton_ = 0;
  HICON icon_ = nullptr;
  // Kept in template order, which the parent lookup in Create relies on.
  std::vector<std::unique_ptr<UnitControl>> units_;
};
