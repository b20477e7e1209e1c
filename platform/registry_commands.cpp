/*
 * Reads text values from the registry and writes text or DWORD values to it, under
 * HKEY_LOCAL_MACHINE only. Each command maps the root code, splits the path into key and value
 * name, and holds the key in a UniqueKey so that it closes on every return. A read that fails
 * anywhere gives the default text. A write opens the key, or creates it, and reports success.
 */
#include "platform/registry_commands.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/handles.h"

namespace {

// Any root code other than 4 gives null, and both commands treat null as failure.
HKEY RootKey(int root) { return root == kRegistryLocalMachine ? HKEY_LOCAL_MACHINE : nullptr; }

struct RegistryPath {
  Text key;
  Text valueName;
};

// Splits at the last backslash that begins a character; a path without one addresses
// nothing.
bool SplitRegistryPath(const Text& path, RegistryPath& out) {
  const std::size_t last = LastBackslash(path);
  if (last == Text::npos) return false;
  out.key = path.substr(0, last);
  out.valueName = path.substr(last + 1);
  return true;
}

// The bytes before the first zero, or all of them when there is none.
Text UpToZero(const std::vector<char>& data) {
  // A stored string may lack its terminating zero or carry bytes after it; stopping at the first
  // zero covers both cases.
  const auto end = std::find(data.begin(), data.end(), '\0');
  return Text(data.begin(), end);
}

// Expanded in UTF-16: the ANSI call's size counts do not hold for two-byte characters.
Text ExpandEnvironment(const Text& text) {
  const std::wstring wide = Widen(text);
  DWORD needed = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
  if (needed == 0) return text;
  std::wstring expanded(needed, L'\0');
  needed = ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
  // A count larger than the buffer means the environment grew between the two calls; the
  // unexpanded text is kept then.
  if (needed == 0 || needed > expanded.size()) return text;
  expanded.resize(needed - 1);  // the count includes the terminating zero
  return Narrow(expanded);
}

// The low 32 bits of the value's whole part, the fraction dropped towards zero.
DWORD WholePartLow32(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kTwoTo32 = 4294967296.0;
  // fmod keeps the sign of the truncated value, and adding 2^32 to a negative remainder gives
  // two's complement. For example, -1.7 becomes -1 and is stored as 0xFFFFFFFF, and 4294967297.0
  // is stored as 1.
  double low = std::fmod(std::trunc(value), kTwoTo32);
  if (low < 0) low += kTwoTo32;
  return static_cast<DWORD>(low);
}

}  // namespace

Text ReadRegistryText(int root, const Text& path, const std::optional<Text>& defaultText) {
  const Text fallback = defaultText.value_or(Text{});
  const HKEY rootKey = RootKey(root);
  RegistryPath split;
  if (!rootKey || !SplitRegistryPath(path, split)) return fallback;

  UniqueKey key;
  if (RegOpenKeyExA(rootKey, split.key.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return fallback;

  // The value may grow between the size query and the read.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), split.valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    if (type != REG_SZ && type != REG_EXPAND_SZ) break;
    std::vector<char> data(size);
    const LONG status = RegQueryValueExA(key.get(), split.valueName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &size);
    // ERROR_MORE_DATA goes back to ask for the size again; after four attempts the default text is
    // returned.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    // size now holds the bytes actually read.
    data.resize(size);
    if (type == REG_SZ) return UpToZero(data);
    if (type == REG_EXPAND_SZ) return ExpandEnvironment(UpToZero(data));
    break;
  }
  return fallback;
}

bool WriteRegistryValue(int root, const Text& path, const RegistryData& value) {
  const HKEY rootKey = RootKey(root);
  RegistryPath split;
  if (!rootKey || !SplitRegistryPath(path, split)) return false;

  UniqueKey key;
  // An existing key is opened as it is; RegCreateKeyExA runs only when that open fails, and it
  // creates any missing keys along the path.
  if (RegOpenKeyExA(rootKey, split.key.c_str(), 0, KEY_WRITE, key.put()) != ERROR_SUCCESS &&
      RegCreateKeyExA(rootKey, split.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.put(),
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }

  LONG status;
  if (const Text* text = std::get_if<Text>(&value)) {
    // strlen stops at an embedded zero, and the +1 stores the terminating zero along with the
    // text.
    const DWORD size = static_cast<DWORD>(std::strlen(text->c_str()) + 1);
    status = RegSetValueExA(key.get(), split.valueName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text->c_str()), size);
  } else {
    DWORD number;
    if (const std::int32_t* whole = std::get_if<std::int32_t>(&value)) {
      // A negative integer keeps its bit pattern, so -1 is stored as 0xFFFFFFFF.
      number = static_cast<DWORD>(*whole);
    } else {
      number = WholePartLow32(std::get<double>(value));
    }
    status = RegSetValueExA(key.get(), split.valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                            sizeof number);
  }
  return status == ERROR_SUCCESS;
}
