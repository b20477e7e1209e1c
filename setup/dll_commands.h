// The operating-system functions that the program calls as DLL commands.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include "platform/dll_command.h"

// winnt.h makes RtlMoveMemory a macro over memmove; here it is the kernel32 function.
#undef RtlMoveMemory

namespace dll {

// advpack.dll
extern const DllCommand<INT, HANDLE, LPINT> IsNTAdmin;  // (reserved 0, address of a 0)

// shlwapi.dll
extern const DllCommand<LPSTR, LPCSTR> PathFindFileNameA;
extern const DllCommand<LPSTR, LPCSTR> PathFindExtensionA;

// version.dll
extern const DllCommand<DWORD, LPCSTR, LPDWORD> GetFileVersionInfoSizeA;
extern const DllCommand<BOOL, LPCSTR, DWORD, DWORD, LPVOID> GetFileVersionInfoA;
extern const DllCommand<BOOL, LPCVOID, LPCSTR, LPVOID*, PUINT> VerQueryValueA;

// kernel32.dll
extern const DllCommand<void, PVOID, const VOID*, SIZE_T> RtlMoveMemory;
extern const DllCommand<LPSTR, LPSTR, LPCSTR> lstrcpyA;
extern const DllCommand<HANDLE, DWORD, DWORD> CreateToolhelp32Snapshot;
extern const DllCommand<BOOL, HANDLE, LPPROCESSENTRY32> Process32First;
extern const DllCommand<BOOL, HANDLE, LPPROCESSENTRY32> Process32Next;
extern const DllCommand<BOOL, HANDLE> CloseHandle;
extern const DllCommand<HANDLE, DWORD, BOOL, DWORD> OpenProcess;
extern const DllCommand<BOOL, HANDLE, UINT> TerminateProcess;
extern const DllCommand<DWORD, HANDLE, DWORD> WaitForSingleObject;
extern const DllCommand<DWORD> GetTickCount;
extern const DllCommand<DWORD> GetCurrentProcessId;
extern const DllCommand<BOOL, LPCSTR> DeleteFileA;

}  // namespace dll
