#include "setup/finish_steps.h"

#include "setup/controls.h"

void UnzipProgressReported(std::int32_t percentage) { WriteUnitProperty(ui::kProgressPosition, percentage); }

void DeleteFilePath(const Text&) {}
