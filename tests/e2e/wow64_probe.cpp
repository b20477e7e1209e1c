// wow64_probe: the first program of the i686 run. It ends with 0 only when it is the
// 32-bit build running on 64-bit Windows (WOW64), as the shipped program does.
#include <windows.h>

#include <cstdio>

int main() {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64)) {
    std::printf("IsWow64Process failed: %lu\n", GetLastError());
    return 1;
  }
  std::printf("pointer size %u, WOW64 %s\n", static_cast<unsigned>(sizeof(void*)), wow64 ? "yes" : "no");
  return sizeof(void*) == 4 && wow64 ? 0 : 1;
}
