#include "setup/start_checks.h"

#include <windows.h>

#include "platform/file_commands.h"
#include "platform/message_box.h"
#include "platform/program_commands.h"
#include "platform/property.h"
#include "platform/registry_commands.h"
#include "platform/runtime.h"
#include "platform/shell_commands.h"
#include "platform/text_commands.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/dll_commands.h"
#include "setup/process_lookup.h"

namespace {

constexpr int kOkButton = MB_OK;
constexpr int kOkCancelInformation = MB_OKCANCEL | MB_ICONINFORMATION;
constexpr int kAnswerOk = 0;
constexpr int kDocumentsFolder = 1;

// The folder of an earlier install when the registered path names its executable;
// any other registered path is taken as it stands.
Text FolderOfRegisteredPath(const Text& registered) {
  const Text suffix = texts::kProductExeSuffix;
  const int length = TextLength(registered);
  const int suffixLength = TextLength(suffix);
  if (length >= suffixLength && registered.compare(static_cast<std::size_t>(length - suffixLength),
                                                   static_cast<std::size_t>(suffixLength), suffix) == 0) {
    return TextLeft(registered, length - suffixLength);
  }
  return registered;
}

Text PrefilledInstallFolder(const Text& registered) {
  const Text ownFolder = RunDirectory();
  if (FileExists(ownFolder + texts::kProductExeSuffix)) return ownFolder;
  if (!registered.empty()) return FolderOfRegisteredPath(registered);
  return SpecialFolderPath(kDocumentsFolder) + texts::kProductName;
}

}  // namespace

std::int32_t IsUserAdmin() {
  INT reserved = 0;
  return dll::IsNTAdmin(nullptr, &reserved);
}

void SetupWindowCreated() {
  if (IsUserAdmin() != 1) {
    ShowMessageBox(texts::kAdminMessage, kOkButton);
    // Only posted: the remaining checks still run before the window goes.
    DestroyUnitWindow(ui::kSetupWindow);
  }

  const Text registered = ReadRegistryText(kRegistryLocalMachine, texts::kRegisteredExePath);
  WriteUnitProperty(ui::kInstallFolder, PrefilledInstallFolder(registered));

  // IsProcessRunning lower-cases the name it is given, so each lookup gets its own copy.
  Text runningName = texts::kProductExeName;
  if (!IsProcessRunning(runningName, false)) return;
  if (ShowMessageBox(texts::kRunningCopyQuestion, kOkCancelInformation) != kAnswerOk) return;
  const Text lookupName = texts::kProductExeName;
  EndProcessById(FindProcessId(lookupName, false));
}
