// The base of every control the run-time builds from a window template.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/property.h"
#include "platform/window_template.h"

namespace Gdiplus {
class Graphics;
}

class UnitControl {
 public:
  UnitControl(std::uint32_t window, const UnitTemplate& unit);
  virtual ~UnitControl();
  UnitControl(const UnitControl&) = delete;
  UnitControl& operator=(const UnitControl&) = delete;

  const UnitTemplate& Template() const { return unit_; }
  std::uint32_t Number() const { return unit_.unit; }
  HWND Handle() const { return hwnd_; }

  // Creates the control's own child window.
  virtual bool Create(HWND parent);
  virtual PropertyValue Read(int index) const;
  virtual void Write(int index, const PropertyValue& value);
  // The page control shows this control at `tick` because its page became current.
  void MarkShown(DWORD tick);

 protected:
  // Draws the control; the background is already filled with the parent's colour.
  virtual void Paint(Gdiplus::Graphics& graphics, int width, int height);
  // Mouse and other messages; return true when handled.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  virtual DWORD Style() const { return WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS; }

  // Raises one of this unit's events through the run-time.
  bool Raise(int event, std::vector<std::intptr_t> args = {});
  // Repaints now, without handling queued input.
  void Redraw();
  bool PointerInside(LPARAM lParam) const;
  // Whether the mouse press being handled was made before a page change showed this
  // control, or within the double-click time after it: such a press was aimed at what
  // showed before (the second press of a double-click, a click queued during an install).
  bool PressBeforeOrJustAfterShowing() const;

  std::uint32_t window_;
  const UnitTemplate& unit_;
  HWND hwnd_ = nullptr;

 private:
  bool shownByPageChange_ = false;
  DWORD shownAt_ = 0;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void PaintBuffered(HDC dc);
  void PaintSkinFrame(Gdiplus::Graphics& g, int width, int height) const;
};

std::unique_ptr<UnitControl> MakeUnitControl(std::uint32_t window, const UnitTemplate& unit);
