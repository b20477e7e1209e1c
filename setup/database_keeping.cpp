#include "setup/database_keeping.h"

#include <string>

#include "platform/archive_entry_check.h"
#include "platform/file_commands.h"
#include "resources/texts.h"

namespace {

// Whether "baocun.db" holds the user's data that this install must hand back.
bool g_handBackPending = false;

constexpr int kMaxKeptNames = 999;

// Moves an earlier install's "baocun.db" to the first free "baocun.N.db"; never replaces.
bool KeepEarlierSetAside(const Text& folder) {
  for (int n = 1; n <= kMaxKeptNames; ++n) {
    const Text kept = folder + texts::kKeptDatabasePrefix + std::to_string(n) + texts::kKeptDatabaseExtension;
    if (FileExists(kept)) continue;
    if (RenameFile(folder + texts::kSetAsideDatabaseSuffix, kept)) return true;
  }
  return false;
}

}  // namespace

bool SetDatabaseAside(const Text& folder, const Text& archivePath) {
  g_handBackPending = false;
  const Text database = folder + texts::kDatabaseSuffix;
  const bool hasDatabase = FileExists(database);
  if (FileExists(folder + texts::kSetAsideDatabaseSuffix)) {
    if (!hasDatabase || FileMatchesArchiveEntry(database, archivePath, texts::kDatabaseEntryName)) {
      g_handBackPending = true;
      return true;
    }
    if (!KeepEarlierSetAside(folder)) return false;
  }
  if (!hasDatabase) return true;
  if (!RenameFile(database, folder + texts::kSetAsideDatabaseSuffix)) return false;
  g_handBackPending = true;
  return true;
}

bool HandDatabaseBack(const Text& folder) {
  if (!g_handBackPending) return true;
  if (!RenameFileReplacing(folder + texts::kSetAsideDatabaseSuffix, folder + texts::kDatabaseSuffix)) return false;
  g_handBackPending = false;
  return true;
}
