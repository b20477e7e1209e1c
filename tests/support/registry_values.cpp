/*
 * Reads HKEY_LOCAL_MACHINE values back as raw bytes and type, using two queries (size, then data).
 * Sz and Dword build the byte strings a test compares against RawValue::bytes.
 */
#include "tests/support/registry_values.h"

namespace test {

RawValue ReadLocalMachineValue(const Text& key, const Text& name) {
  RawValue v;
  HKEY k = nullptr;
  // A key that cannot be opened leaves found false, type REG_NONE and bytes empty.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return v;
  DWORD size = 0;
  if (RegQueryValueExA(k, name.c_str(), nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
    v.bytes.assign(size, '\0');
    v.found = RegQueryValueExA(k, name.c_str(), nullptr, &v.type, reinterpret_cast<BYTE*>(v.bytes.data()), &size) ==
              ERROR_SUCCESS;
    v.bytes.resize(size);
  }
  RegCloseKey(k);
  return v;
}

bool KeyExists(const Text& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

std::string Sz(const std::string& text) { return text + '\0'; }

// Gives the four bytes in memory order, which on x86 is little-endian, matching REG_DWORD data.
// Example: Dword(1) is 01 00 00 00.
std::string Dword(DWORD n) { return std::string(reinterpret_cast<const char*>(&n), sizeof n); }

}  // namespace test
