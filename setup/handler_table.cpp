/*
 * Pairs each handler name that the window template binds with a binding of the setup function. The
 * table and its length are exported for StartRuntime.
 */
#include "setup/handler_table.h"

#include <iterator>

#include "setup/finish_steps.h"
#include "setup/page_navigation.h"
#include "setup/payload_install.h"
#include "setup/start_checks.h"

const HandlerEntry kSetupHandlers[] = {
    {"SetupWindowCreated", Bind<&SetupWindowCreated>},
    {"SetupWindowClosing", Bind<&SetupWindowClosing>},
    {"QuickInstallClicked", Bind<&QuickInstallClicked>},
    {"InstallNowClicked", Bind<&InstallNowClicked>},
    {"LaunchButtonClicked", Bind<&LaunchButtonClicked>},
    {"UnzipProgressReported", Bind<&UnzipProgressReported>},
    {"CustomLabelClicked", Bind<&CustomLabelClicked>},
    {"CustomBoxClicked", Bind<&CustomBoxClicked>},
    {"AgreementBoxClicked", Bind<&AgreementBoxClicked>},
    {"BrowseButtonClicked", Bind<&BrowseButtonClicked>},
    {"BackButtonClicked", Bind<&BackButtonClicked>},
};

// Counted from the array, so an entry added above needs no other change.
const std::size_t kSetupHandlerCount = std::size(kSetupHandlers);
