/*
 * Copies a window's client area into a 32-bit top-down DIB section and keeps the pixels as one
 * row-major vector, so that later reads and comparisons no longer need the window. At unpacks one
 * pixel into red, green and blue, and returns black outside the bounds. Count and Ink scan a
 * rectangle or the whole snapshot through At.
 */
#include "tests/window/pixels.h"

namespace windowtest {

Snapshot::Snapshot(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  width_ = r.right;
  height_ = r.bottom;
  // A zero-sized client area leaves width and height at zero and bits_ empty, so At then returns
  // black for every point.
  if (width_ <= 0 || height_ <= 0) return;
  // The vector is zero-filled first so that, if the DIB section cannot be made, the snapshot still
  // holds width times height black pixels.
  bits_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  HDC dc = GetDC(window);
  HDC mem = CreateCompatibleDC(dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap && pixels) {
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
    // GDI may batch calls, so the BitBlt is flushed before the DIB memory is read directly.
    GdiFlush();
    const auto* src = static_cast<const std::uint32_t*>(pixels);
    bits_.assign(src, src + bits_.size());
    SelectObject(mem, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(window, dc);
}

Colour Snapshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  // Rows lie width_ pixels apart, so in a 10-wide snapshot the point (3, 2) is index 2 * 10 + 3 =
  // 23.
  const std::uint32_t p = bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  // Each 32-bit BI_RGB pixel is 0x00RRGGBB, so 0x00FF8000 gives red 255, green 128 and blue 0.
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

// The area is not clipped, so pixels outside the snapshot are read as black and counted when the
// colour asked for is black.
int Snapshot::Count(Colour colour, RECT area) const {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour ? 1 : 0;
  }
  return n;
}

int Snapshot::Ink() const {
  int n = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) n += At(x, y) != Colour{255, 255, 255} ? 1 : 0;
  }
  return n;
}

}  // namespace windowtest
