// DLL commands: operating-system functions declared by library and function name and
// bound on first use, from the system folder only.
#pragma once

#include <windows.h>

// Loads the function or ends the program through FatalRuntimeError.
FARPROC ResolveDllCommand(const char* library, const char* function);

template <typename R, typename... A>
class DllCommand {
 public:
  using Function = R(WINAPI*)(A...);
  constexpr DllCommand(const char* library, const char* function) : library_(library), function_(function) {}

  R operator()(A... args) const {
    if (!bound_) bound_ = reinterpret_cast<Function>(reinterpret_cast<void*>(ResolveDllCommand(library_, function_)));
    return bound_(args...);
  }

 private:
  const char* library_;
  const char* function_;
  mutable Function bound_ = nullptr;
};
