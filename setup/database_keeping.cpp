/*
 * Moves the folder's "sql.db" aside to "baocun.db" and back by renaming. SetDatabaseAside runs
 * before unpacking and notes its renames in the install record. HandDatabaseBack ends a good
 * install by renaming over the unpacked copy. After a failure, UndoDatabaseMoves undoes the noted
 * renames latest first and leaves the set-aside rename to GiveBackWithoutLoss. The record's
 * databaseSetAside flag tells the later calls whether "baocun.db" must come back.
 */
#include "setup/database_keeping.h"

#include <windows.h>

#include <string>

#include "platform/archive_entry_check.h"
#include "platform/file_commands.h"
#include "platform/handles.h"
#include "resources/texts.h"

namespace {

// Names tried run from baocun.1.db up to baocun.999.db; when all are taken, setting aside fails.
constexpr int kMaxKeptNames = 999;

enum class Found { kNothing, kEmptyFile, kFile, kFolder };

Found Look(const Text& path) {
  WIN32_FIND_DATAA found;
  UniqueFind find(FindFirstFileA(path.c_str(), &found));
  if (!find) return Found::kNothing;
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Found::kFolder;
  return found.nFileSizeLow == 0 && found.nFileSizeHigh == 0 ? Found::kEmptyFile : Found::kFile;
}

Text DatabasePath(const InstallRecord& install) { return install.folder + texts::kDatabaseSuffix; }
Text SetAsidePath(const InstallRecord& install) { return install.folder + texts::kSetAsideDatabaseSuffix; }

bool IsSetAsideRename(const InstallRecord& install, const FileRename& rename) {
  return rename.from == DatabasePath(install) && rename.to == SetAsidePath(install);
}

bool RenameNoted(InstallRecord& install, const Text& from, const Text& to) {
  if (!RenameFile(from, to)) return false;
  install.renames.push_back({from, to});
  return true;
}

// Moves an earlier install's "baocun.db" to the first free "baocun.N.db"; never replaces.
bool KeepEarlierSetAside(InstallRecord& install) {
  for (int n = 1; n <= kMaxKeptNames; ++n) {
    const Text kept =
        install.folder + texts::kKeptDatabasePrefix + std::to_string(n) + texts::kKeptDatabaseExtension;
    // RenameFile refuses a taken target, so a refusal with that name present moves on to the next
    // number: with baocun.1.db and baocun.2.db there, the third try lands on baocun.3.db.
    if (RenameNoted(install, SetAsidePath(install), kept)) return true;
    if (!FileExists(kept)) return false;  // refused for another reason than a taken name
  }
  return false;
}

// The set-aside file becomes "sql.db" again, replacing only a "sql.db" without the user's data.
bool GiveBackWithoutLoss(const InstallRecord& install) {
  const Text database = DatabasePath(install);
  switch (Look(database)) {
    case Found::kNothing:
      return RenameFile(SetAsidePath(install), database);
    case Found::kEmptyFile:
      return RenameFileReplacing(SetAsidePath(install), database);
    // A "sql.db" with data is replaced only when it equals the archive's database entry; kDiffers
    // or kCannotTell leaves both files as they are.
    case Found::kFile:
      return CompareFileWithArchiveEntry(database, install.archivePath, texts::kDatabaseEntryName) ==
                 EntryComparison::kSame &&
             RenameFileReplacing(SetAsidePath(install), database);
    case Found::kFolder:
      break;
  }
  return false;
}

}  // namespace

bool DatabaseNamesInTheWay(const Text& folder) {
  const Found database = Look(folder + texts::kDatabaseSuffix);
  return database == Found::kFolder ||
         (database == Found::kFile && Look(folder + texts::kSetAsideDatabaseSuffix) == Found::kFolder);
}

bool SetDatabaseAside(InstallRecord& install) {
  const Text database = DatabasePath(install);
  const bool holdsData = Look(database) == Found::kFile;
  const Found setAside = Look(SetAsidePath(install));
  if (setAside == Found::kFile || setAside == Found::kEmptyFile) {
    // With "sql.db" missing or empty, the earlier set-aside is the user's data and is handed back
    // without a new rename.
    if (!holdsData) {
      install.databaseSetAside = true;
      return true;
    }
    switch (CompareFileWithArchiveEntry(database, install.archivePath, texts::kDatabaseEntryName)) {
      case EntryComparison::kSame:
        install.databaseSetAside = true;
        return true;
      case EntryComparison::kCannotTell:
        return false;
      // Both files hold the user's data: the earlier one moves to a numbered name, and the current
      // "sql.db" is set aside below.
      case EntryComparison::kDiffers:
        if (!KeepEarlierSetAside(install)) return false;
        break;
    }
  }
  if (!holdsData) return true;
  if (!RenameNoted(install, database, SetAsidePath(install))) return false;
  install.databaseSetAside = true;
  return true;
}

bool HandDatabaseBack(InstallRecord& install) {
  if (!install.databaseSetAside) return true;
  // The rename replaces the payload's just-unpacked "sql.db". On failure the flag stays set, so
  // UndoDatabaseMoves can still try the give-back.
  if (!RenameFileReplacing(SetAsidePath(install), DatabasePath(install))) return false;
  install.databaseSetAside = false;
  return true;
}

void UndoDatabaseMoves(InstallRecord& install) {
  if (install.databaseSetAside && GiveBackWithoutLoss(install)) install.databaseSetAside = false;
  // The set-aside rename is undone by the give-back, here or at the hand-back, or not at all.
  for (auto it = install.renames.rbegin(); it != install.renames.rend(); ++it) {
    // Renames [baocun.db to baocun.3.db, sql.db to baocun.db] undo as a skip of the second, then
    // baocun.3.db back to baocun.db, which works only once the give-back has freed that name.
    if (!IsSetAsideRename(install, *it)) RenameFile(it->to, it->from);
  }
  install.renames.clear();
}
