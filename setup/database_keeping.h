// The user's database file "sql.db" across one install: set aside before the unpacking
// writes the payload's copy, handed back at the end, and put back as it was when the
// install fails. An empty "sql.db" holds nothing of the user's and counts as missing; a
// folder under either name is never taken for a database file.
#pragma once

#include "platform/text.h"
#include "setup/install_record.h"

// A folder named "sql.db", or a folder named "baocun.db" where the user's "sql.db" would be
// set aside: the install cannot keep the user's data and must not start. Checked before
// anything is written; SetDatabaseAside relies on it.
bool DatabaseNamesInTheWay(const Text& folder);

// Keeps the folder's "sql.db" safe as "baocun.db", noting each rename in the record. A
// "baocun.db" already there was left by an earlier unfinished install: it holds the user's
// data when "sql.db" is missing or is the payload's own copy (the entry of the record's
// archive), and is then the one handed back; when "sql.db" differs it is first kept under
// the first free name "baocun.1.db", "baocun.2.db", ... False when the user's data could not
// be made safe, or when "sql.db" cannot be compared: nothing may be unpacked then.
bool SetDatabaseAside(InstallRecord& install);

// Gives what SetDatabaseAside kept the name "sql.db" again, replacing the unpacked copy in
// one step. True when nothing was kept or it is back; false leaves it as "baocun.db".
bool HandDatabaseBack(InstallRecord& install);

// The failure road: undoes the install's renames, latest first. "sql.db" is replaced only
// when it is missing, empty or the payload's own copy, and no other rename replaces
// anything; what cannot be undone stays where it is, for the next install to find.
void UndoDatabaseMoves(InstallRecord& install);
