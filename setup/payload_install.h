// The install and launch handlers: write the payload archive, unpack it, start the product.
#pragma once

void QuickInstallClicked();
void InstallNowClicked();
void LaunchButtonClicked();
void SetupWindowClosing();
