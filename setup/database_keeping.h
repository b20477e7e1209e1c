// The user's database file "sql.db" across one install: set aside before the unpacking
// writes the payload's copy, handed back at the end.
#pragma once

#include "platform/text.h"

// Keeps the folder's "sql.db" safe as "baocun.db". A "baocun.db" already there was left by an
// earlier unfinished install: it holds the user's data when "sql.db" is missing or is the
// payload's own copy (the entry of the archive at archivePath), and is then the one handed
// back; otherwise it is kept under the first free name "baocun.1.db", "baocun.2.db", ...
// before "sql.db" is set aside. False when the user's data could not be made safe: nothing
// may be unpacked then.
bool SetDatabaseAside(const Text& folder, const Text& archivePath);

// Gives what SetDatabaseAside kept the name "sql.db" again, replacing the unpacked copy in
// one step. True when nothing was kept or it is back; false leaves it as "baocun.db".
bool HandDatabaseBack(const Text& folder);
