/*
 * Binds one DLL command by loading the library from the system folder through LoadSystemDll and
 * then finding the function by name. Either failure ends the program with a message that names the
 * library, or the library and the function.
 */
#include "platform/dll_command.h"

#include <string>

#include "platform/dll_search.h"
#include "platform/runtime_error.h"
#include "resources/texts.h"

FARPROC ResolveDllCommand(const char* library, const char* function) {
  HMODULE module = LoadSystemDll(library);
  if (module == nullptr) {
    FatalRuntimeError((std::string(texts::kDllNotFound) + library).c_str());
  }
  FARPROC address = GetProcAddress(module, function);
  if (address == nullptr) {
    FatalRuntimeError((std::string(texts::kDllFunctionNotFound) + library + " " + function).c_str());
  }
  return address;
}
