// What a window shows, read back from its device context.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace windowtest {

struct Colour {
  std::uint8_t r, g, b;
  bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Colour& o) const { return !(*this == o); }
};

// The client area of a window as it is drawn now.
class Snapshot {
 public:
  explicit Snapshot(HWND window);
  int width() const { return width_; }
  int height() const { return height_; }
  Colour At(int x, int y) const;
  // How many pixels of the area (left, top, right, bottom) have exactly this colour.
  int Count(Colour colour, RECT area) const;
  int Count(Colour colour) const { return Count(colour, RECT{0, 0, width_, height_}); }
  // How many pixels are not white.
  int Ink() const;
  bool operator==(const Snapshot& o) const { return width_ == o.width_ && height_ == o.height_ && bits_ == o.bits_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> bits_;
};

}  // namespace windowtest
