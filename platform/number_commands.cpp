#include "platform/number_commands.h"

#include <cmath>

double RoundNumber(double value, const std::optional<int>& decimals) {
  if (value == 0) return value;
  const int places = decimals.value_or(0);
  // The small addition lifts values such as 2.675, stored a little below the half, to it.
  const double magnitude = std::fabs(value) + 1e-12;
  const double scale = std::pow(10.0, std::abs(places));
  const double scaled = places >= 0 ? magnitude * scale : magnitude / scale;
  double whole = std::floor(scaled);
  if (scaled - whole >= 0.5) whole += 1;
  const double rounded = places >= 0 ? whole / scale : whole * scale;
  return value < 0 ? -rounded : rounded;
}
