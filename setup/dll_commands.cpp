/*
 * Defines each DLL command once, by library and exported function name. The template arguments
 * give the return type first and the parameter types after, as the Win32 signatures show:
 * GetTickCount takes nothing and is DllCommand<DWORD>.
 */
#include "setup/dll_commands.h"

namespace dll {

// Nonzero when the process runs with administrator rights; both arguments are reserved.
const DllCommand<INT, HANDLE, LPINT> IsNTAdmin{"advpack.dll", "IsNTAdmin"};

const DllCommand<LPSTR, LPCSTR> PathFindFileNameA{"shlwapi.dll", "PathFindFileNameA"};
const DllCommand<LPSTR, LPCSTR> PathFindExtensionA{"shlwapi.dll", "PathFindExtensionA"};

// Win32 reads a version resource in three calls: its size, then the data into a buffer of that
// size, then queries within that buffer.
const DllCommand<DWORD, LPCSTR, LPDWORD> GetFileVersionInfoSizeA{"version.dll", "GetFileVersionInfoSizeA"};
const DllCommand<BOOL, LPCSTR, DWORD, DWORD, LPVOID> GetFileVersionInfoA{"version.dll", "GetFileVersionInfoA"};
const DllCommand<BOOL, LPCVOID, LPCSTR, LPVOID*, PUINT> VerQueryValueA{"version.dll", "VerQueryValueA"};

// This is the kernel32 export, reached by name because the header undoes the winnt.h macro; it
// returns nothing.
const DllCommand<void, PVOID, const VOID*, SIZE_T> RtlMoveMemory{"kernel32.dll", "RtlMoveMemory"};
const DllCommand<LPSTR, LPSTR, LPCSTR> lstrcpyA{"kernel32.dll", "lstrcpyA"};
const DllCommand<HANDLE, DWORD, DWORD> CreateToolhelp32Snapshot{"kernel32.dll", "CreateToolhelp32Snapshot"};
const DllCommand<BOOL, HANDLE, LPPROCESSENTRY32> Process32First{"kernel32.dll", "Process32First"};
const DllCommand<BOOL, HANDLE, LPPROCESSENTRY32> Process32Next{"kernel32.dll", "Process32Next"};
const DllCommand<BOOL, HANDLE> CloseHandle{"kernel32.dll", "CloseHandle"};
const DllCommand<HANDLE, DWORD, BOOL, DWORD> OpenProcess{"kernel32.dll", "OpenProcess"};
const DllCommand<BOOL, HANDLE, UINT> TerminateProcess{"kernel32.dll", "TerminateProcess"};
const DllCommand<DWORD, HANDLE, DWORD> WaitForSingleObject{"kernel32.dll", "WaitForSingleObject"};
const DllCommand<DWORD> GetTickCount{"kernel32.dll", "GetTickCount"};
const DllCommand<DWORD> GetCurrentProcessId{"kernel32.dll", "GetCurrentProcessId"};
const DllCommand<BOOL, LPCSTR> DeleteFileA{"kernel32.dll", "DeleteFileA"};

}  // namespace dll
