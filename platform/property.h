// Control properties, read and written by property address.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/text.h"

struct PropertyAddress {
  std::uint32_t window = 0;
  std::uint32_t unit = 0;
  int index = 0;
};

using PropertyValue = std::variant<std::int32_t, Text>;

// A property that does not exist reads as 0 (or the empty text for a text property).
PropertyValue ReadUnitProperty(const PropertyAddress& address);
// Takes effect at once (the control redraws) and never raises an event.
void WriteUnitProperty(const PropertyAddress& address, const PropertyValue& value);

// Conveniences over the two calls above.
std::int32_t ReadUnitInteger(const PropertyAddress& address);
Text ReadUnitText(const PropertyAddress& address);
