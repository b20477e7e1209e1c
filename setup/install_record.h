// What one install has done in its folder, from the click to the end of the install, so
// that a failed install can undo its own moves. Each install starts it afresh.
#pragma once

#include <vector>

#include "platform/text.h"

struct FileRename {
  Text from;
  Text to;
};

struct InstallRecord {
  Text folder;
  Text archivePath;
  std::vector<FileRename> renames;  // in the order they were made
  // "baocun.db" holds the user's data, which this install is to name "sql.db" again.
  bool databaseSetAside = false;
  bool finishStepsDone = false;
};

// The install under way, or the last one.
InstallRecord& CurrentInstall();
InstallRecord& StartInstallRecord(const Text& folder, const Text& archivePath);
