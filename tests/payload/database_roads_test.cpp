// The user's database "sql.db" on every road through an install: the database files
// before, the button, a fault, then the database files, the page and the message.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive_unit.h"
#include "platform/handles.h"
#include "platform/property.h"
#include "platform/shell_commands.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "tests/payload/archive_listing.h"
#include "tests/payload/install_driver.h"
#include "tests/support/test_support.h"

namespace {

using payload_test::Button;
using payload_test::Installer;
using payload_test::PayloadFile;
using payload_test::PayloadFilesDir;

constexpr char kRunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Stand for the payload's own "sql.db", and for a folder, in the case table.
constexpr char kPayloadDb[] = "@payload";
constexpr char kFolder[] = "@folder";

enum class Folder {
  kScratch,        // an existing folder
  kTwoLevelsNew,   // "...\new1\new2\app", none of it there
  kUnc,            // \\localhost\varnelo-share\...
  kDriveRoot,      // "V:\", the test prefix's drive for this
  kRelative,       // "abc"
  kDriveRelative,  // "C:abc"
  kRooted,         // "\Inst"
};

enum class Fault {
  kNone,
  kProductRunning,      // the product's executable is held: the unpacking fails part-way
  kDatabaseHeldAtEnd,   // another program opens the unpacked "sql.db" just before the hand-back
  kKilledWhileDatabaseWritten,  // an install from the options page died halfway through writing
                                // "sql.db"; the road's install is the next run
  kArchiveUnwritable,   // a folder named "quendal.zip" stands in the archive's way
  kDatabaseUnreadable,  // another program holds "sql.db" open, sharing nothing
  // A finish step cannot be done; its option box is checked.
  kUninstallKeyRefused,
  kDesktopShortcutRefused,
  kStartMenuRefused,
  kAutorunRefused,
};

bool FailsInTheFinishSteps(Fault f) {
  return f == Fault::kUninstallKeyRefused || f == Fault::kDesktopShortcutRefused || f == Fault::kStartMenuRefused ||
         f == Fault::kAutorunRefused;
}

using Files = std::vector<std::pair<const char*, const char*>>;  // database file name, content

struct Road {
  const char* label;
  Button button;
  Folder folder;
  Files before;
  Fault fault;
  Files after;  // every "sql.db" and "baocun*.db" in the folder afterwards
  bool succeeds;
  bool refusedBeforeWriting = false;  // no archive and no product file is written
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.label; }

bool IsDatabaseFile(const Text& name) {
  const auto endsWith = [&](const char* tail) {
    const Text t(tail);
    return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  return name == "sql.db" || (name.rfind("baocun", 0) == 0 && endsWith(".db"));
}

Text Content(const char* content) { return content == Text(kPayloadDb) ? PayloadFile("sql.db") : Text(content); }

// A file of the given content, or a folder for kFolder.
bool Place(const Text& path, const char* content) {
  if (content == Text(kFolder)) return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
  return test::WriteFile(path, Content(content));
}

Text WithoutTrailingSeparator(const Text& folder) {
  return !folder.empty() && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
}

// Folders under a database file's name appear as kFolder.
std::vector<std::pair<Text, Text>> DatabaseFiles(const Text& folder) {
  std::vector<std::pair<Text, Text>> files;
  const Text base = WithoutTrailingSeparator(folder);
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((base + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    const Text name = found.cFileName;
    if (!IsDatabaseFile(name)) continue;
    files.emplace_back(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Text(kFolder)
                                                                                  : test::ReadFile(base + "\\" + name));
  } while (FindNextFileA(find, &found));
  FindClose(find);
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::pair<Text, Text>> Expected(const Files& files) {
  std::vector<std::pair<Text, Text>> expected;
  for (const auto& [name, content] : files) expected.emplace_back(name, Content(content));
  std::sort(expected.begin(), expected.end());
  return expected;
}

void EmptyFolder(const Text& folder) {
  const Text base = WithoutTrailingSeparator(folder);
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((base + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const Text name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      test::RemoveTree(base + "\\" + name);
    } else {
      DeleteFileA((base + "\\" + name).c_str());
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

// Where Wine keeps the shares of \\server\share paths: dosdevices\unc\server\share.
Text UncShareOnDisk() {
  char prefix[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH)) return {};
  Text path = Text("Z:") + prefix + "\\dosdevices\\unc\\localhost\\varnelo-share";
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// The install folder of a road, made ready; removed with what it holds at the end.
class RoadFolder {
 public:
  explicit RoadFolder(Folder kind) : kind_(kind) {
    switch (kind) {
      case Folder::kScratch:
        path_ = scratch_.path();
        break;
      case Folder::kTwoLevelsNew:
        path_ = scratch_ / "new1\\new2\\app";
        break;
      case Folder::kUnc: {
        const Text share = UncShareOnDisk();
        EXPECT_FALSE(share.empty()) << "WINEPREFIX is not set";
        const Text unc = share.substr(0, share.rfind("\\localhost"));
        for (const Text& level : {unc, unc + "\\localhost", share}) CreateDirectoryA(level.c_str(), nullptr);
        path_ = "\\\\localhost\\varnelo-share\\Varnelo收款播报-" + std::to_string(GetCurrentProcessId());
        cleanup_ = path_;
        test::RemoveTree(path_);
        EXPECT_TRUE(CreateDirectoryA(path_.c_str(), nullptr)) << path_;
        break;
      }
      case Folder::kDriveRoot:
        path_ = "V:\\";
        EXPECT_NE(GetFileAttributesA(path_.c_str()), INVALID_FILE_ATTRIBUTES) << "the test prefix maps no drive V:";
        EmptyFolder(path_);
        break;
      case Folder::kRelative:
        path_ = "abc";
        break;
      case Folder::kDriveRelative:
        path_ = "C:abc";
        break;
      case Folder::kRooted:
        path_ = "\\Inst";
        break;
    }
  }
  ~RoadFolder() {
    if (kind_ == Folder::kDriveRoot) EmptyFolder(path_);
    if (!cleanup_.empty()) test::RemoveTree(cleanup_);
  }

  const Text& path() const { return path_; }
  bool accepted() const { return kind_ != Folder::kRelative && kind_ != Folder::kDriveRelative && kind_ != Folder::kRooted; }
  Text File(const Text& name) const { return WithoutTrailingSeparator(path_) + "\\" + name; }

 private:
  Folder kind_;
  test::ScratchFolder scratch_{"roads"};
  Text path_;
  Text cleanup_;
};

// Another program opens the unpacked "sql.db", without delete sharing, when the unpacking
// reports 100, just before the hand-back; it holds the file until this goes.
class DatabaseHeldAtTheEnd {
 public:
  DatabaseHeldAtTheEnd(Installer& installer, const Text& database) : installer_(installer) {
    installer_.window.OnProgress([this, database](int percentage) {
      if (percentage != 100) return;
      held_ = CreateFileA(database.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    });
  }
  ~DatabaseHeldAtTheEnd() {
    installer_.window.OnProgress(nullptr);
    if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
  }
  DatabaseHeldAtTheEnd(const DatabaseHeldAtTheEnd&) = delete;
  DatabaseHeldAtTheEnd& operator=(const DatabaseHeldAtTheEnd&) = delete;
  bool held() const { return held_ != INVALID_HANDLE_VALUE; }

 private:
  Installer& installer_;
  HANDLE held_ = INVALID_HANDLE_VALUE;
};

// A registry key under HKEY_LOCAL_MACHINE that everyone may read and no one may write,
// made when missing; its own access rules come back, and a key made here goes, at the end.
class KeyRefusingWrites {
 public:
  explicit KeyRefusingWrites(const Text& path) : path_(path) {
    DWORD disposition = 0;
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, READ_CONTROL | WRITE_DAC, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS)
        << path;
    made_ = disposition == REG_CREATED_NEW_KEY;
    DWORD size = 0;
    RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
    saved_.resize(size);
    EXPECT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, saved_.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, ReadOnly()), ERROR_SUCCESS);
    RegCloseKey(key);
    HKEY probe = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_WRITE, &probe), ERROR_ACCESS_DENIED)
        << "the key still takes values";
  }
  ~KeyRefusingWrites() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
      RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, saved_.data());
      RegCloseKey(key);
    }
    if (made_) RegDeleteKeyA(HKEY_LOCAL_MACHINE, path_.c_str());
  }
  KeyRefusingWrites(const KeyRefusingWrites&) = delete;
  KeyRefusingWrites& operator=(const KeyRefusingWrites&) = delete;

 private:
  // Everyone reads, nobody else may do anything: a protected DACL with one entry.
  static PSECURITY_DESCRIPTOR ReadOnly() {
    static struct Descriptor {
      SECURITY_DESCRIPTOR sd;
      BYTE acl[64];
      BYTE everyone[SECURITY_MAX_SID_SIZE];
    } d;
    DWORD sidSize = sizeof d.everyone;
    CreateWellKnownSid(WinWorldSid, nullptr, d.everyone, &sidSize);
    auto* acl = reinterpret_cast<PACL>(d.acl);
    InitializeAcl(acl, sizeof d.acl, ACL_REVISION);
    AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, d.everyone);
    InitializeSecurityDescriptor(&d.sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&d.sd, TRUE, acl, FALSE);
    SetSecurityDescriptorControl(&d.sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    return &d.sd;
  }

  Text path_;
  bool made_ = false;
  std::vector<BYTE> saved_;
};

// Something stands where the finish steps would save a shortcut: a folder under the
// desktop shortcut's file name, or a file under the start-menu group's name.
class ShortcutBlocked {
 public:
  explicit ShortcutBlocked(Fault fault) {
    if (fault == Fault::kDesktopShortcutRefused) {
      path_ = SpecialFolderPath(3) + texts::kProductName + ".lnk";
      folder_ = true;
      EXPECT_TRUE(CreateDirectoryA(path_.c_str(), nullptr)) << path_;
    } else {
      path_ = SpecialFolderPath(6) + texts::kProductName;
      test::RemoveTree(path_);
      EXPECT_TRUE(test::WriteFile(path_, "not a folder")) << path_;
    }
  }
  ~ShortcutBlocked() {
    if (folder_) {
      test::RemoveTree(path_);
    } else {
      DeleteFileA(path_.c_str());
    }
  }
  ShortcutBlocked(const ShortcutBlocked&) = delete;
  ShortcutBlocked& operator=(const ShortcutBlocked&) = delete;

 private:
  Text path_;
  bool folder_ = false;
};

// The option box that asks for what a finish-step fault refuses.
std::optional<PropertyAddress> BoxOf(Fault fault) {
  switch (fault) {
    case Fault::kDesktopShortcutRefused:
      return ui::kDesktopIconChecked;
    case Fault::kStartMenuRefused:
      return ui::kStartMenuChecked;
    case Fault::kAutorunRefused:
      return ui::kAutorunChecked;
    default:
      return std::nullopt;
  }
}

// An install from the options page, in a process of its own that dies halfway through
// writing "sql.db".
void InstallDyingWhileDatabaseWritten(const Text& folder) {
  const Text child = test::TestBinaryDir() + "\\payload_dying_install_child.exe";
  EXPECT_EQ(test::RunAndWait("\"" + child + "\" \"" + folder + "\" now sql.db"), 9u)
      << "the install did not die while writing sql.db";
}

// The faults an install meets once its window is up, armed until this goes: the unpacked
// database held at the hand-back, a finish step that cannot be done.
class FaultAtTheEnd {
 public:
  FaultAtTheEnd(Fault fault, Installer& installer, const Text& database) {
    if (fault == Fault::kDatabaseHeldAtEnd) held_.emplace(installer, database);
    if (fault == Fault::kUninstallKeyRefused) refusingKey_.emplace(texts::kUninstallKeyPath);
    if (fault == Fault::kAutorunRefused) refusingKey_.emplace(kRunKeyPath);
    if (fault == Fault::kDesktopShortcutRefused || fault == Fault::kStartMenuRefused) shortcut_.emplace(fault);
    if (const auto box = BoxOf(fault)) WriteUnitProperty(*box, std::int32_t{1});
  }
  ~FaultAtTheEnd() {
    if (held_) {
      EXPECT_TRUE(held_->held()) << "the database was not held at the hand-back";
    }
  }
  FaultAtTheEnd(const FaultAtTheEnd&) = delete;
  FaultAtTheEnd& operator=(const FaultAtTheEnd&) = delete;

 private:
  std::optional<DatabaseHeldAtTheEnd> held_;
  std::optional<KeyRefusingWrites> refusingKey_;
  std::optional<ShortcutBlocked> shortcut_;
};

// An earlier install's product files, less its database, with the product running from
// them, so that its executable cannot be replaced.
void RunEarlierInstall(const Text& folder, std::optional<payload_test::RunningProduct>& product) {
  payload_test::CopyProductFiles(folder);
  DeleteFileA((folder + "\\sql.db").c_str());
  product.emplace(folder);
}

// Every file under a payload name is the payload's whole, and no unpacking file is left.
void ExpectNoFileCutShort(const Text& folder) {
  for (const Text& name : payload_test::FolderFileNames(folder)) {
    const Text tail(kUnpackingSuffix);
    EXPECT_FALSE(name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
        << name << " is left";
  }
  for (const Text& name : payload_test::FolderFileNames(PayloadFilesDir())) {
    if (name == "sql.db") continue;
    bool present = false;
    const std::string bytes = test::ReadFile(folder + "\\" + name, &present);
    if (present) {
      EXPECT_TRUE(bytes == PayloadFile(name)) << name << " is not the payload's whole";
    }
  }
}

class DatabaseRoads : public ::testing::TestWithParam<Road> {};

TEST_P(DatabaseRoads, TheUsersDatabaseIsNeverLost) {
  const Road& road = GetParam();
  RoadFolder folder(road.folder);
  ASSERT_FALSE(HasFailure());
  if (!folder.accepted()) {
    ASSERT_FALSE(test::Exists(folder.path())) << "left by an earlier run";
  }
  std::optional<payload_test::RunningProduct> product;
  if (road.fault == Fault::kProductRunning) {
    RunEarlierInstall(folder.path(), product);
    ASSERT_FALSE(HasFailure());
  }
  for (const auto& [name, content] : road.before) ASSERT_TRUE(Place(folder.File(name), content)) << name;
  if (road.fault == Fault::kKilledWhileDatabaseWritten) {
    InstallDyingWhileDatabaseWritten(folder.path());
    ASSERT_FALSE(HasFailure());
  }
  if (road.fault == Fault::kArchiveUnwritable) {
    ASSERT_TRUE(CreateDirectoryA(folder.File("quendal.zip").c_str(), nullptr));
  }
  std::optional<UniqueFile> unreadable;
  if (road.fault == Fault::kDatabaseUnreadable) {
    unreadable.emplace(CreateFileA(folder.File("sql.db").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(static_cast<bool>(*unreadable));
  }
  Installer installer;
  std::optional<FaultAtTheEnd> atTheEnd;
  atTheEnd.emplace(road.fault, installer, folder.File("sql.db"));
  ASSERT_FALSE(HasFailure());
  test::MessageBoxAnswerer boxes;

  installer.Press(road.button, folder.path());

  atTheEnd.reset();
  product.reset();
  unreadable.reset();
  if (road.succeeds) {
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
    EXPECT_TRUE(payload_test::UninstallKeyExists());
  } else {
    payload_test::ExpectOneFailureMessage(boxes);
    EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), payload_test::StartPage(road.button));
    EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), 0);
    // A finish step that failed may follow others that were done.
    if (!FailsInTheFinishSteps(road.fault)) {
      EXPECT_FALSE(payload_test::UninstallKeyExists());
    }
  }
  if (road.refusedBeforeWriting) {
    EXPECT_TRUE(installer.window.Events().empty()) << "nothing is unpacked";
    EXPECT_FALSE(test::Exists(folder.File("quendal.zip")));
    EXPECT_FALSE(test::Exists(folder.File(texts::kProductExeName)));
  }
  if (!folder.accepted()) {
    EXPECT_TRUE(installer.window.Events().empty()) << "nothing is unpacked";
    EXPECT_FALSE(test::Exists(folder.path())) << "nothing is written";
    return;
  }
  EXPECT_EQ(DatabaseFiles(folder.path()), Expected(road.after));
  ExpectNoFileCutShort(WithoutTrailingSeparator(folder.path()));
  if (road.succeeds) {
    EXPECT_TRUE(test::ReadFile(folder.File(texts::kProductExeName)) == PayloadFile(texts::kProductExeName));
  }
}

constexpr Button kQuick = Button::kQuickInstall;
constexpr Button kNow = Button::kInstallNow;

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseRoads,
    ::testing::Values(
        // A baocun.db left by an earlier unfinished install beside a newer sql.db of the user's:
        // both are kept.
        Road{"StaleSetAsideBesideUserDatabaseQuick", kQuick, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, Fault::kNone,
             {{"sql.db", "current records"}, {"baocun.1.db", "stale records"}}, true},
        Road{"StaleSetAsideBesideUserDatabaseNow", kNow, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, Fault::kNone,
             {{"sql.db", "current records"}, {"baocun.1.db", "stale records"}}, true},
        // A failed install puts back what it moved: the stale file is "baocun.db" again.
        Road{"StaleSetAsideBesideUserDatabaseInstallFails", kQuick, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, Fault::kProductRunning,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, false},
        // The setup died after the unpacking; the user then worked on the payload's copy.
        Road{"WorkDoneAfterAnInstallDied", kNow, Folder::kScratch,
             {{"sql.db", "new work"}, {"baocun.db", "old records"}}, Fault::kNone,
             {{"sql.db", "new work"}, {"baocun.1.db", "old records"}}, true},
        Road{"StaleSetAsideKeptUnderTheFirstFreeName", kQuick, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}, {"baocun.1.db", "older records"}},
             Fault::kNone,
             {{"sql.db", "current records"}, {"baocun.1.db", "older records"}, {"baocun.2.db", "stale records"}},
             true},
        // Beside the payload's own copy, or alone, the set-aside file is the user's data.
        Road{"SetAsideBesideThePayloadsCopy", kQuick, Folder::kScratch,
             {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, Fault::kNone,
             {{"sql.db", "user's records"}}, true},
        Road{"SetAsideWithoutDatabase", kNow, Folder::kScratch, {{"baocun.db", "user's records"}}, Fault::kNone,
             {{"sql.db", "user's records"}}, true},
        Road{"SetAsideBesideThePayloadsCopyInstallFails", kNow, Folder::kScratch,
             {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, Fault::kProductRunning,
             {{"sql.db", "user's records"}}, false},
        // Folders without a drive letter, and a drive's root.
        Road{"UncFolder", kQuick, Folder::kUnc, {{"sql.db", "user's records"}}, Fault::kNone,
             {{"sql.db", "user's records"}}, true},
        Road{"UncFolderInstallNow", kNow, Folder::kUnc, {{"sql.db", "user's records"}}, Fault::kNone,
             {{"sql.db", "user's records"}}, true},
        Road{"DriveRoot", kNow, Folder::kDriveRoot, {{"sql.db", "user's records"}}, Fault::kNone,
             {{"sql.db", "user's records"}}, true},
        Road{"TwoLevelNewFolder", kQuick, Folder::kTwoLevelsNew, {}, Fault::kNone, {{"sql.db", kPayloadDb}}, true},
        Road{"RelativeFolder", kQuick, Folder::kRelative, {}, Fault::kNone, {}, false},
        Road{"DriveRelativeFolder", kNow, Folder::kDriveRelative, {}, Fault::kNone, {}, false},
        Road{"RootedFolder", kQuick, Folder::kRooted, {}, Fault::kNone, {}, false},
        // The hand-back is refused: the user's data stays as baocun.db, and the user is told.
        Road{"DatabaseHeldOpenAtTheHandBack", kQuick, Folder::kScratch, {{"sql.db", "user's records"}},
             Fault::kDatabaseHeldAtEnd, {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, false},
        Road{"DatabaseHeldOpenAtTheHandBackNow", kNow, Folder::kScratch, {{"sql.db", "user's records"}},
             Fault::kDatabaseHeldAtEnd, {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, false},
        // A failed install gives the set-aside database back.
        Road{"InstallFailsPartWay", kNow, Folder::kScratch, {{"sql.db", "user's records"}}, Fault::kProductRunning,
             {{"sql.db", "user's records"}}, false},
        // An install that died while it wrote the payload's "sql.db": the next run gives the
        // user's data back under its name.
        Road{"KilledWhileTheDatabaseWasWritten", kNow, Folder::kScratch, {{"sql.db", "user's records"}},
             Fault::kKilledWhileDatabaseWritten, {{"sql.db", "user's records"}}, true},
        Road{"KilledWhileTheDatabaseWasWrittenQuickNext", kQuick, Folder::kScratch, {{"sql.db", "user's records"}},
             Fault::kKilledWhileDatabaseWritten, {{"sql.db", "user's records"}}, true},
        // The user's data lies as baocun.db beside the payload's copy; this run fails before
        // the unpacking and leaves the database files as they were.
        Road{"ArchiveUnwritableBesideASetAsideDatabase", kNow, Folder::kScratch,
             {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, Fault::kArchiveUnwritable,
             {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, false},
        Road{"DatabaseUnreadableBesideASetAsideDatabase", kQuick, Folder::kScratch,
             {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, Fault::kDatabaseUnreadable,
             {{"sql.db", kPayloadDb}, {"baocun.db", "user's records"}}, false},
        Road{"DatabaseUnreadableBesideAStaleSetAside", kNow, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, Fault::kDatabaseUnreadable,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, false},
        Road{"StaleSetAsideInstallNowFails", kNow, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}, {"baocun.1.db", "older records"}},
             Fault::kProductRunning,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}, {"baocun.1.db", "older records"}},
             false},
        // An empty sql.db holds nothing of the user's.
        Road{"EmptyDatabaseBesideASetAsideDatabase", kNow, Folder::kScratch,
             {{"sql.db", ""}, {"baocun.db", "user's records"}}, Fault::kNone, {{"sql.db", "user's records"}}, true},
        Road{"EmptyDatabaseAlone", kNow, Folder::kScratch, {{"sql.db", ""}}, Fault::kNone, {{"sql.db", kPayloadDb}},
             true},
        // Folders under the database files' names are never taken for them.
        Road{"FolderNamedLikeTheDatabase", kQuick, Folder::kScratch, {{"sql.db", kFolder}}, Fault::kNone,
             {{"sql.db", kFolder}}, false, true},
        Road{"FolderNamedLikeTheDatabaseBesideASetAside", kNow, Folder::kScratch,
             {{"sql.db", kFolder}, {"baocun.db", "user's records"}}, Fault::kNone,
             {{"sql.db", kFolder}, {"baocun.db", "user's records"}}, false, true},
        Road{"FolderNamedLikeTheSetAsideBesideTheDatabase", kNow, Folder::kScratch,
             {{"sql.db", "user's records"}, {"baocun.db", kFolder}}, Fault::kNone,
             {{"sql.db", "user's records"}, {"baocun.db", kFolder}}, false, true},
        Road{"FolderNamedLikeTheSetAsideAlone", kQuick, Folder::kScratch, {{"baocun.db", kFolder}}, Fault::kNone,
             {{"sql.db", kPayloadDb}, {"baocun.db", kFolder}}, true},
        Road{"FolderNamedLikeTheFirstKeptName", kNow, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}, {"baocun.1.db", kFolder}},
             Fault::kNone,
             {{"sql.db", "current records"}, {"baocun.1.db", kFolder}, {"baocun.2.db", "stale records"}}, true},
        // Each finish step that cannot be done fails the install, after the hand-back.
        Road{"UninstallKeyRefusesValues", kNow, Folder::kScratch, {{"sql.db", "user's records"}},
             Fault::kUninstallKeyRefused, {{"sql.db", "user's records"}}, false},
        Road{"DesktopShortcutCannotBeSaved", kQuick, Folder::kScratch, {{"sql.db", "user's records"}},
             Fault::kDesktopShortcutRefused, {{"sql.db", "user's records"}}, false},
        Road{"StartMenuGroupCannotBeMade", kNow, Folder::kScratch, {{"sql.db", "user's records"}},
             Fault::kStartMenuRefused, {{"sql.db", "user's records"}}, false},
        Road{"AutorunValueRefused", kQuick, Folder::kScratch,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, Fault::kAutorunRefused,
             {{"sql.db", "current records"}, {"baocun.db", "stale records"}}, false}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.label); });

// The next run gives back what a refused hand-back left as baocun.db.
TEST(DatabaseRoads, TheNextInstallGivesBackWhatAFailedHandBackLeft) {
  test::ScratchFolder scratch("roads");
  const Text folder = scratch.path();
  ASSERT_TRUE(test::WriteFile(folder + "\\sql.db", "user's records"));
  {
    Installer installer;
    DatabaseHeldAtTheEnd database(installer, folder + "\\sql.db");
    test::MessageBoxAnswerer boxes;
    installer.Press(Button::kQuickInstall, folder);
    ASSERT_TRUE(database.held());
    payload_test::ExpectOneFailureMessage(boxes);
  }
  ASSERT_EQ(test::ReadFile(folder + "\\baocun.db"), "user's records");

  Installer installer;
  installer.Press(Button::kQuickInstall, folder);

  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
  EXPECT_EQ(DatabaseFiles(folder), Expected({{"sql.db", "user's records"}}));
}

// A first install fails after it has moved database files; once the fault is gone, a second
// one succeeds. After each, the user's data is "sql.db" or waits under a name the next run
// hands back, no file is cut short, and the user is told the truth.
TEST(DatabaseRoads, AFailedInstallThenAGoodOne) {
  const struct {
    const char* what;
    Fault fault;
    Files afterFirst;
  } cases[] = {
      // The stale file was kept aside and the user's set aside when the unpacking failed.
      {"the product holds its executable", Fault::kProductRunning,
       {{"sql.db", "current records"}, {"baocun.db", "stale records"}}},
      // Nothing can be put back while the unpacked copy is held: the next run hands it back.
      {"the unpacked database is held at the hand-back", Fault::kDatabaseHeldAtEnd,
       {{"sql.db", kPayloadDb}, {"baocun.db", "current records"}, {"baocun.1.db", "stale records"}}},
      {"the autorun value is refused after the hand-back", Fault::kAutorunRefused,
       {{"sql.db", "current records"}, {"baocun.db", "stale records"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder scratch("roads");
    const Text folder = scratch.path();
    {
      std::optional<payload_test::RunningProduct> product;
      if (c.fault == Fault::kProductRunning) RunEarlierInstall(folder, product);
      ASSERT_TRUE(test::WriteFile(folder + "\\sql.db", "current records"));
      ASSERT_TRUE(test::WriteFile(folder + "\\baocun.db", "stale records"));
      Installer installer;
      std::optional<FaultAtTheEnd> atTheEnd;
      atTheEnd.emplace(c.fault, installer, folder + "\\sql.db");
      ASSERT_FALSE(HasFailure());
      test::MessageBoxAnswerer boxes;
      installer.Press(Button::kInstallNow, folder);
      atTheEnd.reset();
      payload_test::ExpectOneFailureMessage(boxes);
      EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kOptionsPage);
    }
    EXPECT_EQ(DatabaseFiles(folder), Expected(c.afterFirst));
    ExpectNoFileCutShort(folder);

    Installer installer;
    test::MessageBoxAnswerer boxes;
    installer.Press(Button::kInstallNow, folder);

    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
    EXPECT_EQ(DatabaseFiles(folder), Expected({{"sql.db", "current records"}, {"baocun.1.db", "stale records"}}));
    ExpectNoFileCutShort(folder);
    EXPECT_TRUE(test::ReadFile(folder + "\\" + texts::kProductExeName) == PayloadFile(texts::kProductExeName));
  }
}

}  // namespace
