/*
 * Routes property reads and writes to the control that FindUnitControl finds by window and unit
 * number. A missing control reads as integer 0 and ignores writes.
 */
#include "platform/property.h"

#include "platform/controls/unit_control.h"
#include "platform/runtime_internal.h"

PropertyValue ReadUnitProperty(const PropertyAddress& address) {
  UnitControl* unit = FindUnitControl(address.window, address.unit);
  return unit ? unit->Read(address.index) : PropertyValue{std::int32_t{0}};
}

void WriteUnitProperty(const PropertyAddress& address, const PropertyValue& value) {
  if (UnitControl* unit = FindUnitControl(address.window, address.unit)) unit->Write(address.index, value);
}

std::int32_t ReadUnitInteger(const PropertyAddress& address) {
  PropertyValue v = ReadUnitProperty(address);
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  return 0;
}

Text ReadUnitText(const PropertyAddress& address) {
  PropertyValue v = ReadUnitProperty(address);
  // The text is moved out of the local copy; an integer result gives the empty text, just as a
  // text result gives 0 in ReadUnitInteger.
  if (auto* t = std::get_if<Text>(&v)) return std::move(*t);
  return {};
}
