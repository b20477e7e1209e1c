// A stand-in advpack.dll for an account without administrator rights: its IsNTAdmin gives
// the answer the build names, or, built without an answer, it has no IsNTAdmin at all.
#include <windows.h>

#ifdef START_IS_NT_ADMIN_ANSWER
extern "C" __declspec(dllexport) BOOL WINAPI IsNTAdmin(DWORD, LPDWORD) { return START_IS_NT_ADMIN_ANSWER; }
#else
extern "C" __declspec(dllexport) BOOL WINAPI IsNotAdminCheck(DWORD, LPDWORD) { return TRUE; }
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
