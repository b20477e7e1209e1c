// Stands in for advpack.dll in a test prefix: the account has no administrator rights.
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI IsNTAdmin(DWORD, LPDWORD) { return FALSE; }
