// Registry values under HKEY_LOCAL_MACHINE as stored, read back by the tests.
#pragma once

#include <windows.h>

#include <string>

#include "platform/text.h"

namespace test {

struct RawValue {
  bool found = false;
  DWORD type = REG_NONE;
  std::string bytes;
};

RawValue ReadLocalMachineValue(const Text& key, const Text& name);
bool KeyExists(const Text& key);
std::string Sz(const std::string& text);  // the text and its terminating zero
std::string Dword(DWORD n);

}  // namespace test
