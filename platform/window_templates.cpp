/*
 * Finds a window template by number in a fixed table, here with one entry from the included
 * setup_window data; any other number gives nullptr.
 */
#include "platform/window_template.h"

#include <iterator>

#include "resources/resource_ids.h"

#include "resources/setup_window.inc"

const WindowTemplate* FindWindowTemplate(std::uint32_t number) {
  static const WindowTemplate* const kTemplates[] = {&setup_window::kTemplate};
  for (const WindowTemplate* t : kTemplates) {
    if (t->number == number) return t;
  }
  return nullptr;
}
