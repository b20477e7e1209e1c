// The run-time's registry commands. The path holds the key path and the value name,
// split at its last backslash (a 0x5C that is the second byte of a two-byte character
// does not count). Root 4 is HKEY_LOCAL_MACHINE.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/text.h"

constexpr int kRegistryLocalMachine = 4;

// REG_SZ as stored, REG_EXPAND_SZ expanded; anything else gives the default.
Text ReadRegistryText(int root, const Text& path, const std::optional<Text>& defaultText = std::nullopt);

// A Text is stored as REG_SZ, an integer as REG_DWORD, a double as the REG_DWORD of its
// whole part (towards zero, low 32 bits).
using RegistryData = std::variant<Text, std::int32_t, double>;
bool WriteRegistryValue(int root, const Text& path, const RegistryData& value);
