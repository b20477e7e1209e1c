// Drawing helpers shared by the skinned controls (GDI+).
#pragma once

#include <windows.h>

#include <gdiplus.h>

#include <memory>
#include <string>

#include "platform/window_template.h"

// The one-pixel frame that the skin draws around the window's client area.
constexpr Rgb kSkinFrame{200, 206, 214};

// Starts GDI+ once; false when gdiplus.dll cannot be used.
bool EnsureGdiplus();
void ShutdownGdiplus();

Gdiplus::Color ToColor(Rgb c, BYTE alpha = 255);
// A font of the face and pixel size, made once and kept until GDI+ shuts down.
const Gdiplus::Font* GetFont(const FontSpec& font, bool bold = false);
void FillRoundRect(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, Gdiplus::RectF r, float radius);
void DrawRoundRect(Gdiplus::Graphics& g, const Gdiplus::Pen& pen, Gdiplus::RectF r, float radius);
// Draws text in the rectangle with the given alignment (near, centre) on one line.
void DrawTextLine(Gdiplus::Graphics& g, const char* text, const FontSpec& font, Rgb colour, Gdiplus::RectF r,
                  Gdiplus::StringAlignment horizontal, bool bold = false);
// A PNG (or other picture) held in an RCDATA resource of the program.
std::unique_ptr<Gdiplus::Bitmap> LoadResourcePicture(const char* name);
