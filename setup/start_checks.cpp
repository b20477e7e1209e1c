#include "setup/start_checks.h"

#include <windows.h>

#include <cstddef>
#include <optional>

#include "platform/ansi_text.h"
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
// For all the running copies together: a copy that outlives its ending holds the window no
// longer, and the install then finds its files held.
constexpr std::uint32_t kEndingTimeoutMs = 5000;

// The folder of an earlier install when the registered path names its executable;
// any other registered path is taken as it stands.
Text FolderOfRegisteredPath(const Text& registered) {
  const Text suffix = texts::kProductExeSuffix;
  const int length = TextLength(registered);
  const int suffixLength = TextLength(suffix);
  if (length < suffixLength) return registered;
  const auto start = static_cast<std::size_t>(length - suffixLength);
  if (registered.compare(start, static_cast<std::size_t>(suffixLength), suffix) == 0 &&
      BeginsCharacter(registered, start)) {
    return TextLeft(registered, length - suffixLength);
  }
  return registered;
}

// The product's executable beside the setup, unless that file is the setup itself, by
// whatever name the setup was started.
bool ProductBesideSetup(const Text& ownFolder) {
  const Text besideSetup = ownFolder + texts::kProductExeSuffix;
  return FileExists(besideSetup) && !SameFile(besideSetup, ExecutablePath());
}

Text PrefilledInstallFolder(const Text& registered) {
  const Text ownFolder = RunDirectory();
  if (ProductBesideSetup(ownFolder)) return ownFolder;
  if (!registered.empty()) return FolderOfRegisteredPath(registered);
  return SpecialFolderPath(kDocumentsFolder) + texts::kProductName;
}

}  // namespace

std::int32_t IsUserAdmin() {
  INT reserved = 0;
  return dll::IsNTAdmin(nullptr, &reserved);
}

void SetupWindowCreated() {
  const bool admin = IsUserAdmin() == 1;
  if (!admin) {
    ShowMessageBox(texts::kAdminMessage, kOkButton);
    // Only posted: the pre-fill still runs before the window goes.
    DestroyUnitWindow(ui::kSetupWindow);
  }

  const Text registered = ReadRegistryText(kRegistryLocalMachine, texts::kRegisteredExePath);
  WriteUnitProperty(ui::kInstallFolder, PrefilledInstallFolder(registered));

  // No install follows a failed administrator check, so nothing of the user's is ended.
  if (!admin) return;
  // IsProcessRunning lower-cases the name it is given.
  Text runningName = texts::kProductExeName;
  if (!IsProcessRunning(runningName, false)) return;
  // A box that could not be shown is no consent.
  const std::optional<int> answer = TryShowMessageBox(texts::kRunningCopyQuestion, kOkCancelInformation);
  if (answer != kAnswerOk) return;
  EndProcessesNamed(texts::kProductExeName, kEndingTimeoutMs);
}
