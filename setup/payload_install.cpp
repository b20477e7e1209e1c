#include "setup/payload_install.h"

#include <windows.h>

#include "platform/archive_unit.h"
#include "platform/file_commands.h"
#include "platform/message_box.h"
#include "platform/program_commands.h"
#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/path_checks.h"
#include "setup/payload_archive.h"

namespace {

Text InstallFolder() { return ReadUnitText(ui::kInstallFolder); }

Text PayloadZipPath() { return InstallFolder() + texts::kPayloadZipSuffix; }

// Puts back what a failed install set aside and tells the user, on the page the install
// started from.
void UndoFailedInstall(bool databaseSetAside, std::int32_t startPage) {
  if (databaseSetAside) {
    RemoveFile(InstallFolder() + texts::kDatabaseSuffix);
    RenameFile(InstallFolder() + texts::kSetAsideDatabaseSuffix, InstallFolder() + texts::kDatabaseSuffix);
  }
  RemoveFile(PayloadZipPath());
  WriteUnitProperty(ui::kProgressPosition, std::int32_t{0});
  ShowMessageBox(texts::kInstallFailedMessage, MB_OK | MB_ICONERROR, Text(texts::kMessageBoxTitle));
  WriteUnitProperty(ui::kCurrentPage, startPage);
}

// Both install buttons: the archive is written to the install folder, the user's database
// file set aside, and the archive unpacked; the finish steps run inside the unpacking.
// True when everything was unpacked.
bool InstallPayload() {
  const std::int32_t startPage = ReadUnitInteger(ui::kCurrentPage);
  if (!FileExists(InstallFolder())) MakeDirectory(InstallFolder());
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kProgressPage});
  WriteBytesToFile(PayloadZipPath(), {PayloadArchive()});
  const bool databaseSetAside =
      RenameChecked(InstallFolder() + texts::kDatabaseSuffix, InstallFolder() + texts::kSetAsideDatabaseSuffix);
  if (UnzipToFolder(ui::kSetupWindow, ui::kArchiveUnit, PayloadZipPath(), InstallFolder()) == 1) return true;
  UndoFailedInstall(databaseSetAside, startPage);
  return false;
}

}  // namespace

void QuickInstallClicked() {
  if (InstallPayload()) RemoveFile(PayloadZipPath());
}

// The archive stays in the install folder until the launch button or the window's end.
void InstallNowClicked() { InstallPayload(); }

void LaunchButtonClicked() {
  RemoveFile(PayloadZipPath());
  RunProgram("\"" + InstallFolder() + texts::kProductExeLaunchSuffix + "\"", false);
  EndProgram(0);
}

void SetupWindowClosing() { RemoveFile(PayloadZipPath()); }
