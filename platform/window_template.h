// The shape of the window template: the data from which the run-time builds a window.
#pragma once

#include <cstddef>
#include <cstdint>

enum class UnitKind {
  WindowSkin,    // WindowEx
  Picture,       // PictureEx
  ArchiveUnit,   // ZIP压缩
  PageControl,   // SelectthefolderEx
  Timer,
  SuperButton,   // SuperbuttonEx
  CheckBox,      // ChoiceboxEx
  Label,         // LabelEx
  EditBox,       // EditboxEx
  Button,        // ButtonEx
  ProgressBar,   // ProgressbarEx
};

struct Rgb {
  std::uint8_t r, g, b;
};

struct FontSpec {
  const char* face;  // ANSI text; a leading '@' asks for the vertical-writing form
  int size;          // the em height in pixels
};

struct UnitTemplate {
  const char* name;
  UnitKind kind;
  std::uint32_t unit;
  std::uint32_t parent;  // 0: the window itself
  int left, top, width, height;
  int page;              // 0: not on a page
  const char* caption;   // caption or content at start; nullptr when none
  // Start state: checked (check box), disabled switch (super button), current page
  // (page control), position (progress bar).
  int state;
  int maximum;           // progress bar only
  FontSpec font;
  Rgb text;              // caption colour
  Rgb face;              // button face colour (super buttons)
  Rgb hover;             // labels: text while the pointer is over it
  Rgb pressed;           // labels: text while the left button is down on it
  int interval;          // timer only
  const char* resource;  // picture: the RCDATA resource name of its PNG
};

struct EventBinding {
  std::uint32_t source;  // unit number, or the window number for the window's own events
  int event;
  const char* handler;
};

struct WindowTemplate {
  std::uint32_t number;
  int left, top, width, height;
  const char* windowText;  // the text Windows keeps for the window
  const char* title;       // what the skin shows in its title area
  Rgb background;
  bool centred;
  bool minimizeBox, maximizeBox, topMost;
  int iconResource;
  const char* const* pageTitles;
  std::size_t pageCount;
  const UnitTemplate* units;
  std::size_t unitCount;
  const EventBinding* bindings;
  std::size_t bindingCount;
};

// The program's window templates, as the program header lists them.
const WindowTemplate* FindWindowTemplate(std::uint32_t number);
