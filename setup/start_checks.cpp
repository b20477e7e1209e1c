#include "setup/start_checks.h"

void SetupWindowCreated() {}
std::int32_t IsUserAdmin() { return 1; }
