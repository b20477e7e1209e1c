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
#include "setup/install_record.h"

namespace {

constexpr int kDesktopFolder = 3;
constexpr int kProgramsFolder = 6;

// The install folder is read afresh for every path.
Text InstallPath(const char* suffix) { return ReadUnitText(ui::kInstallFolder) + suffix; }

Text Quoted(const Text& text) { return "\"" + text + "\""; }

bool IsChecked(const PropertyAddress& box) { return ReadUnitInteger(box) == 1; }

bool WriteUninstallValue(const char* valueName, const RegistryData& value) {
  return WriteRegistryValue(kRegistryLocalMachine, Text(texts::kUninstallKeyPath) + "\\" + valueName, value);
}

// Stops at the first value that is refused.
bool WriteUninstallEntry() {
  const Text productExe = InstallPath(texts::kProductExeSuffix);
  const double kilobytes = RoundNumber(FileSize(productExe) / 1024.0);
  return WriteUninstallValue("", Text{}) && WriteUninstallValue("DisplayIcon", productExe) &&
         WriteUninstallValue("DisplayName", Text(texts::kProductName)) &&
         WriteUninstallValue("DisplayVersion", GetFileVersionText(productExe, nullptr, false)) &&
         WriteUninstallValue("Publisher", Text(texts::kPublisher)) &&
         WriteUninstallValue("UninstallString", Quoted(InstallPath(texts::kUninstallerSuffix))) &&
         WriteUninstallValue("NoModify", std::int32_t{1}) && WriteUninstallValue("NoRepair", std::int32_t{1}) &&
         WriteUninstallValue("EstimatedSize", kilobytes);
}

// A shortcut in a special folder; false also when the folder is unknown, since the link
// would land in the current folder.
bool CreateShortcutIn(int specialFolder, const char* linkName, const char* targetSuffix) {
  const Text folder = SpecialFolderPath(specialFolder);
  return !folder.empty() && CreateShortcut(folder + linkName, InstallPath(targetSuffix));
}

bool CreateChosenShortcuts() {
  if (IsChecked(ui::kDesktopIconChecked) &&
      !CreateShortcutIn(kDesktopFolder, texts::kProductName, texts::kProductExeSuffix)) {
    return false;
  }
  if (!IsChecked(ui::kStartMenuChecked)) return true;
  // Fails when the group is there already; the shortcuts tell whether it can be used.
  MakeDirectory(SpecialFolderPath(kProgramsFolder) + texts::kProductName);
  return CreateShortcutIn(kProgramsFolder, texts::kStartMenuProductLink, texts::kProductExeSuffix) &&
         CreateShortcutIn(kProgramsFolder, texts::kStartMenuUninstallLink, texts::kUninstallerSuffix);
}

bool WriteChosenAutorun() {
  return !IsChecked(ui::kAutorunChecked) ||
         WriteRegistryValue(kRegistryLocalMachine, texts::kRunValuePath, Quoted(InstallPath(texts::kProductExeSuffix)));
}

}  // namespace

void UnzipProgressReported(std::int32_t percentage) {
  WriteUnitProperty(ui::kProgressPosition, percentage);
  if (percentage != 100) return;

  // The user's database comes back first, so that it is under its name whatever follows.
  // A step that fails leaves the install unfinished; the install handler then reports it.
  InstallRecord& install = CurrentInstall();
  if (!HandDatabaseBack(install)) return;
  if (!WriteUninstallEntry() || !CreateChosenShortcuts() || !WriteChosenAutorun()) return;
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kFinishPage});
  // Refused while the archive unit still holds the archive open; it goes later.
  DeleteFilePath(InstallPath(texts::kPayloadZipSuffix));
  install.finishStepsDone = true;
}

void DeleteFilePath(const Text& path) { dll::DeleteFileA(path.c_str()); }
