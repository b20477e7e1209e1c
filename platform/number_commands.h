// The run-time's number commands.
#pragma once

#include <optional>

// Halves round away from zero.
double RoundNumber(double value, const std::optional<int>& decimals = std::nullopt);
