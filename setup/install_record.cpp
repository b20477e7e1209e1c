/*
 * Holds the single install record; StartInstallRecord clears the renames and flags before it sets
 * the folder and archive path.
 */
#include "setup/install_record.h"

namespace {

InstallRecord g_install;

}  // namespace

InstallRecord& CurrentInstall() { return g_install; }

InstallRecord& StartInstallRecord(const Text& folder, const Text& archivePath) {
  g_install = InstallRecord{};
  g_install.folder = folder;
  g_install.archivePath = archivePath;
  return g_install;
}
