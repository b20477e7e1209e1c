// The run-time that hosts the program: start-up, windows, the message loop.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/handler_binding.h"

// Initialises COM on this thread, makes the program's own folder the current directory,
// loads the window templates and binds every handler that they name to its event.
// A template binding whose handler is not in the table is a run-time error.
void StartRuntime(const HandlerEntry* handlers, std::size_t count);

// Builds the window from its template, shows it and raises its event 0 once.
// Returns false when there is no such template or the window cannot be created.
bool LoadWindow(std::uint32_t window);

// Runs until every window that LoadWindow made is gone.
void RunMessageLoop();

// Posts a close request to the window and returns at once; the window goes when the
// request is handled.
void DestroyUnitWindow(std::uint32_t window);

// The Windows handle of a loaded window, or of one of its units; nullptr when there is none.
HWND WindowHandle(std::uint32_t window);
HWND UnitHandle(std::uint32_t window, std::uint32_t unit);

// What the run-time holds is released (COM, GDI+); in-process tests call this between cases.
void ShutdownRuntime();
