#include "setup/payload_install.h"

#include <windows.h>

#include "platform/archive_paths.h"
#include "platform/archive_unit.h"
#include "platform/file_commands.h"
#include "platform/message_box.h"
#include "platform/program_commands.h"
#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/database_keeping.h"
#include "setup/install_record.h"
#include "setup/path_checks.h"
#include "setup/payload_archive.h"

namespace {

Text InstallFolder() { return ReadUnitText(ui::kInstallFolder); }

Text PayloadZipPath() { return InstallFolder() + texts::kPayloadZipSuffix; }

// Tells the user, on the page the install started from.
void ReportFailedInstall(std::int32_t startPage) {
  WriteUnitProperty(ui::kProgressPosition, std::int32_t{0});
  ShowMessageBox(texts::kInstallFailedMessage, MB_OK | MB_ICONERROR, Text(texts::kMessageBoxTitle));
  WriteUnitProperty(ui::kCurrentPage, startPage);
}

// Puts back what a failed install moved. What cannot be put back stays, for the next
// install to find.
void UndoFailedInstall(InstallRecord& install, std::int32_t startPage) {
  UndoDatabaseMoves(install);
  RemoveFile(install.archivePath);
  ReportFailedInstall(startPage);
}

// Both install buttons: the archive is written to the install folder, the user's database
// file set aside, and the archive unpacked; the finish steps run inside the unpacking.
// True when everything was unpacked and the finish steps, hand-back included, were done.
bool InstallPayload() {
  const std::int32_t startPage = ReadUnitInteger(ui::kCurrentPage);
  InstallRecord& install = StartInstallRecord(InstallFolder(), PayloadZipPath());
  // A relative folder would land wherever the current directory is.
  if (!IsAbsoluteDriveOrUncPath(install.folder) || DatabaseNamesInTheWay(install.folder)) {
    ReportFailedInstall(startPage);
    return false;
  }
  CreateFolderPath(install.folder);
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kProgressPage});
  if (!WriteBytesToFile(install.archivePath, {PayloadArchive()}) || !SetDatabaseAside(install)) {
    UndoFailedInstall(install, startPage);
    return false;
  }
  if (UnzipToFolder(ui::kSetupWindow, ui::kArchiveUnit, install.archivePath, install.folder,
                    {texts::kDatabaseEntryName}) == 1 &&
      install.finishStepsDone) {
    return true;
  }
  UndoFailedInstall(install, startPage);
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
