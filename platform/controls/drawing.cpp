/*
 * Holds the process-wide GDI+ session and a font cache, and supplies the shapes, one-line text and
 * resource pictures that the controls paint with. EnsureGdiplus starts GDI+ at most once and
 * remembers a failure so that it is not retried. ShutdownGdiplus clears the cached fonts, which
 * are GDI+ objects, before ending the session. GetFont finds or creates a font keyed by face, size
 * and weight. DrawTextLine and the round-rectangle helpers build on it.
 */
#include "platform/controls/drawing.h"

#include <shlwapi.h>

#include <string>
#include <vector>

#include "platform/ansi_text.h"

namespace {
ULONG_PTR g_token = 0;
// Set after a failed startup so that later calls return false at once.
bool g_failed = false;

// Looking a face up by name is slow; every control draws with one of a few fonts.
struct CachedFont {
  std::string face;
  int size;
  bool bold;
  std::unique_ptr<Gdiplus::Font> font;
};
// Grows by one entry per new face, size and weight, and is emptied only by ShutdownGdiplus.
// Returned pointers stay valid until then, because each Font is held by a unique_ptr whose target
// does not move when the vector grows.
std::vector<CachedFont> g_fonts;
}  // namespace

bool EnsureGdiplus() {
  if (g_token != 0) return true;
  if (g_failed) return false;
  Gdiplus::GdiplusStartupInput input;
  g_failed = Gdiplus::GdiplusStartup(&g_token, &input, nullptr) != Gdiplus::Ok;
  return !g_failed;
}

void ShutdownGdiplus() {
  g_fonts.clear();
  if (g_token != 0) {
    Gdiplus::GdiplusShutdown(g_token);
    g_token = 0;
  }
}

Gdiplus::Color ToColor(Rgb c, BYTE alpha) { return Gdiplus::Color(alpha, c.r, c.g, c.b); }

namespace {

std::unique_ptr<Gdiplus::Font> CreateFont(const char* face, float size, int style) {
  Gdiplus::FontFamily family(Widen(face).c_str());
  if (family.GetLastStatus() == Gdiplus::Ok) {
    auto f = std::make_unique<Gdiplus::Font>(&family, size, style, Gdiplus::UnitPixel);
    if (f->GetLastStatus() == Gdiplus::Ok) return f;
  }
  // If the face cannot be found or the font fails, Tahoma with the same size and style is used
  // instead.
  Gdiplus::FontFamily fallback(L"Tahoma");
  return std::make_unique<Gdiplus::Font>(&fallback, size, style, Gdiplus::UnitPixel);
}

}  // namespace

const Gdiplus::Font* GetFont(const FontSpec& font, bool bold) {
  const char* face = font.face ? font.face : "宋体";
  if (*face == '@') ++face;  // GDI+ has no vertical-writing faces; the plain face stands in
  // A size of zero or less means 12 pixels.
  const int size = font.size > 0 ? font.size : 12;
  for (const CachedFont& f : g_fonts) {
    if (f.face == face && f.size == size && f.bold == bold) return f.font.get();
  }
  g_fonts.push_back({face, size, bold,
                     CreateFont(face, static_cast<float>(size), bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular)});
  return g_fonts.back().font.get();
}

static void AddRoundRect(Gdiplus::GraphicsPath& path, Gdiplus::RectF r, float radius) {
  // Each corner is a quarter arc of a circle with diameter d, traced clockwise from the top left.
  // A radius of zero or less gives a plain rectangle.
  const float d = radius * 2;
  if (d <= 0) {
    path.AddRectangle(r);
    return;
  }
  path.AddArc(r.X, r.Y, d, d, 180, 90);
  path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
  path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
  path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
  path.CloseFigure();
}

void FillRoundRect(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, Gdiplus::RectF r, float radius) {
  Gdiplus::GraphicsPath path;
  AddRoundRect(path, r, radius);
  g.FillPath(&brush, &path);
}

void DrawRoundRect(Gdiplus::Graphics& g, const Gdiplus::Pen& pen, Gdiplus::RectF r, float radius) {
  Gdiplus::GraphicsPath path;
  AddRoundRect(path, r, radius);
  g.DrawPath(&pen, &path);
}

void DrawTextLine(Gdiplus::Graphics& g, const char* text, const FontSpec& font, Rgb colour, Gdiplus::RectF r,
                  Gdiplus::StringAlignment horizontal, bool bold) {
  std::wstring w = Widen(text ? Text(text) : Text());
  // Null or empty text draws nothing and creates no font.
  if (w.empty()) return;
  const Gdiplus::Font* f = GetFont(font, bold);
  Gdiplus::StringFormat format;
  format.SetAlignment(horizontal);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  // The text stays on one line, centred vertically; text that is too long is neither wrapped nor
  // shortened with an ellipsis.
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
  format.SetTrimming(Gdiplus::StringTrimmingNone);
  Gdiplus::SolidBrush brush(ToColor(colour));
  g.DrawString(w.c_str(), static_cast<INT>(w.size()), f, r, &format, &brush);
}

std::unique_ptr<Gdiplus::Bitmap> LoadResourcePicture(const char* name) {
  HMODULE module = GetModuleHandleA(nullptr);
  // Looks the name up among the program's own RCDATA resources.
  HRSRC info = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!info) return nullptr;
  HGLOBAL data = LoadResource(module, info);
  const DWORD size = SizeofResource(module, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes || size == 0) return nullptr;
  // SHCreateMemStream copies the resource bytes into the new stream.
  IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
  stream->Release();
  // A bitmap that GDI+ could not decode is dropped, so callers see nullptr for any failure.
  if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok) bitmap.reset();
  return bitmap;
}
