// The checks made when the setup window opens.
#pragma once

#include <cstdint>

void SetupWindowCreated();
std::int32_t IsUserAdmin();
