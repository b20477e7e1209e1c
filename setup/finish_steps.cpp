#include "setup/finish_steps.h"

#include "platform/file_commands.h"
#include "platform/number_commands.h"
#include "platform/property.h"
#include "platform/registry_commands.h"
#include "platform/shell_commands.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/database_keeping.h"
#include "setup/dll_commands.h"
#include "setup/file_version_text.h"

namespace {

constexpr int kDesktopFolder = 3;
constexpr int kProgramsFolder = 6;

bool g_finishStepsDone = false;

// The install folder is read afresh for every path.
Text InstallPath(const char* suffix) { return ReadUnitText(ui::kInstallFolder) + suffix; }

Text Quoted(const Text& text) { return "\"" + text + "\""; }

bool IsChecked(const PropertyAddress& box) { return ReadUnitInteger(box) == 1; }

Text UninstallValuePath(const char* valueName) { return Text(texts::kUninstallKeyPath) + "\\" + valueName; }

void WriteUninstallEntry() {
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath(""), Text{});
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("DisplayIcon"), InstallPath(texts::kProductExeSuffix));
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("DisplayName"), Text(texts::kProductName));
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("DisplayVersion"),
                     GetFileVersionText(InstallPath(texts::kProductExeSuffix), nullptr, false));
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("Publisher"), Text(texts::kPublisher));
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("UninstallString"),
                     Quoted(InstallPath(texts::kUninstallerSuffix)));
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("NoModify"), std::int32_t{1});
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("NoRepair"), std::int32_t{1});
  const std::int32_t size = FileSize(InstallPath(texts::kProductExeSuffix));
  const double kilobytes = RoundNumber(size / 1024.0);
  WriteRegistryValue(kRegistryLocalMachine, UninstallValuePath("EstimatedSize"), kilobytes);
}

void CreateStartMenuGroup() {
  MakeDirectory(SpecialFolderPath(kProgramsFolder) + texts::kProductName);
  CreateShortcut(SpecialFolderPath(kProgramsFolder) + texts::kStartMenuProductLink,
                 InstallPath(texts::kProductExeSuffix));
  CreateShortcut(SpecialFolderPath(kProgramsFolder) + texts::kStartMenuUninstallLink,
                 InstallPath(texts::kUninstallerSuffix));
}

}  // namespace

void UnzipProgressReported(std::int32_t percentage) {
  WriteUnitProperty(ui::kProgressPosition, percentage);
  if (percentage != 100) return;

  // The user's database comes back first: when it cannot, the install is a failure and
  // nothing is registered; the install handler then reports it.
  if (!HandDatabaseBack(ReadUnitText(ui::kInstallFolder))) return;
  WriteUninstallEntry();
  if (IsChecked(ui::kDesktopIconChecked)) {
    CreateShortcut(SpecialFolderPath(kDesktopFolder) + texts::kProductName, InstallPath(texts::kProductExeSuffix));
  }
  if (IsChecked(ui::kStartMenuChecked)) CreateStartMenuGroup();
  if (IsChecked(ui::kAutorunChecked)) {
    WriteRegistryValue(kRegistryLocalMachine, texts::kRunValuePath, Quoted(InstallPath(texts::kProductExeSuffix)));
  }
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kFinishPage});
  // Refused while the archive unit still holds the archive open; it goes later.
  DeleteFilePath(InstallPath(texts::kPayloadZipSuffix));
  g_finishStepsDone = true;
}

void ClearFinishStepsDone() { g_finishStepsDone = false; }

bool FinishStepsDone() { return g_finishStepsDone; }

void DeleteFilePath(const Text& path) { dll::DeleteFileA(path.c_str()); }
