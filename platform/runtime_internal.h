// What the run-time's own parts share: the loaded windows and their units.
#pragma once

#include <cstdint>

class RuntimeWindow;
class UnitControl;

RuntimeWindow* FindRuntimeWindow(std::uint32_t window);
UnitControl* FindUnitControl(std::uint32_t window, std::uint32_t unit);
