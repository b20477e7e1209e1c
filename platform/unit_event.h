// Unit events: how a control reports something to the program.
#pragma once

#include <cstdint>
#include <vector>

struct UnitEvent {
  std::uint32_t window = 0;
  std::uint32_t unit = 0;  // the window's own number when the window itself raises it
  int event = 0;
  std::vector<std::intptr_t> args;
  // Filled in by the dispatch: whether the bound handler gave a result, and which.
  bool hasResult = false;
  std::intptr_t result = 0;
};

// Calls the handler that the window template binds to (window, unit, event), if any.
// Unbound events are ignored. Returns event.hasResult.
bool RaiseUnitEvent(UnitEvent& event);
