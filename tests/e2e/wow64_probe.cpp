// wow64_probe: the first program of the i686 run. It ends with 0 only when it is the
// 32-bit build running on 64-bit Windows (WOW64), as the shipped program does, and a memory
// fault in it reaches the exception handlers as an access violation.
#include <windows.h>

#include <cstdio>

int main() {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64)) {
    std::printf("IsWow64Process failed: %lu\n", GetLastError());
    return 1;
  }
  // The system answers this by reading the reserved page and catching the access violation.
  void* reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
  const bool faultCaught = reserved != nullptr && IsBadReadPtr(reserved, 1) != FALSE;
  if (reserved) VirtualFree(reserved, 0, MEM_RELEASE);
  std::printf("pointer size %u, WOW64 %s, fault caught %s\n", static_cast<unsigned>(sizeof(void*)),
              wow64 ? "yes" : "no", faultCaught ? "yes" : "no");
  return sizeof(void*) == 4 && wow64 && faultCaught ? 0 : 1;
}
