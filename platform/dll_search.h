// Where the program loads its DLLs from: the system folder, never its own folder or the
// current one. An elevated setup often runs from a folder anyone can write to.
#pragma once

#include <windows.h>

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Restricts the DLL search of the whole process, with SetDefaultDllDirectories when
// kernel32 has it. Windows 7 without the DLL-directory update lacks it (and the
// LOAD_LIBRARY_SEARCH_ flags): the current folder then leaves the search path (the
// system folder becomes the DLL directory in its place), and
// LoadSystemDll and every delay load of the program take a DLL by its full path in the
// system folder. True when SetDefaultDllDirectories did the restricting.
bool RestrictDllSearch();
// The same with the function given: null takes the road of a system without it.
bool RestrictDllSearch(SetDefaultDllDirectoriesFunction setDefaultDllDirectories);

// Loads a DLL of the system folder by its file name; null when it is not there.
HMODULE LoadSystemDll(const char* name);
