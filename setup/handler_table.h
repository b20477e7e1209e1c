// The setup program's handlers, by the names that the window template binds.
#pragma once

#include <cstddef>

#include "platform/handler_binding.h"

extern const HandlerEntry kSetupHandlers[];
extern const std::size_t kSetupHandlerCount;
