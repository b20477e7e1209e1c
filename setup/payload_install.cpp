#include "setup/payload_install.h"

void QuickInstallClicked() {}
void InstallNowClicked() {}
void LaunchButtonClicked() {}
void SetupWindowClosing() {}
