/*
 * Runs the setup's finish steps by raising the archive unit's progress event against a live setup
 * window in this process, then reads back the registry values, shortcut files and database files
 * they leave. Each FinishSteps test starts from a scratch install folder written into the unit's
 * install-folder property, with all three check boxes cleared and no Uninstall entry, autorun
 * value or shortcuts left over. A test places fixture executables, sets boxes and pages through
 * unit properties, then calls ReportProgress. Reports below 100, and one of 101, only move the
 * bar, while a report of 100 runs the finish steps. The DeleteFilePath tests check that helper on
 * its own.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/archive_unit.h"
#include "platform/property.h"
#include "platform/shell_commands.h"
#include "platform/unit_event.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/database_keeping.h"
#include "setup/finish_steps.h"
#include "setup/install_record.h"
#include "tests/finish/finish_support.h"
#include "tests/support/test_support.h"

namespace {

using finish_test::Dword;
using finish_test::FolderEntries;
using finish_test::ReadLocalMachineValue;
using finish_test::ReadShortcut;
using finish_test::Sz;

// The machine-wide autorun key; the finish steps are expected to write only its "quendal" value,
// and RemoveInstallTraces deletes only that value.
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kProductLinkName[] = "Varnelo收款播报.lnk";
constexpr char kUninstallLinkName[] = "卸载Varnelo收款播报.lnk";

// Fixtures sit beside the test binary; the versioned one carries a version resource that fills
// DisplayVersion, and the plain one has none, which leaves DisplayVersion empty.
Text Fixture(const char* name) { return test::TestBinaryDir() + "\\" + name; }
Text VersionedProduct() { return Fixture("finish_product_versioned.exe"); }
Text PlainProduct() { return Fixture("finish_product_plain.exe"); }

// Folder 3 is the one DesktopRedirect moves, as the dotted-desktop test asserts; the path
// SpecialFolderPath returns ends in a backslash, so the link name is appended directly.
Text DesktopLink() { return SpecialFolderPath(3) + kProductLinkName; }
Text StartMenuGroup() { return SpecialFolderPath(6) + texts::kProductName; }

finish_test::RawValue UninstallValue(const Text& name) {
  return ReadLocalMachineValue(texts::kUninstallKeyPath, name);
}
finish_test::RawValue RunValue() { return ReadLocalMachineValue(kRunKey, "quendal"); }

// Every call's error is ignored, so this does nothing harmful when a trace is already gone; it
// runs before and after each test and between cases that must start bare.
void RemoveInstallTraces() {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath);
  HKEY run = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_WRITE, &run) == ERROR_SUCCESS) {
    RegDeleteValueA(run, "quendal");
    RegCloseKey(run);
  }
  DeleteFileA(DesktopLink().c_str());
  test::RemoveTree(StartMenuGroup());
}

// Holds a file open the way the archive unit holds the archive: reading, shared for
// reading only.
class HeldOpen {
 public:
  // The handle is INVALID_HANDLE_VALUE when the open fails, so callers check ok() before relying
  // on the hold; sharing reads only makes other writes, renames and deletes fail.
  explicit HeldOpen(const Text& path)
      : h_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  // Copying is deleted so the one handle is closed exactly once.
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// The setup window in this process, an install folder "Varnelo收款播报" in a scratch
// folder written into the edit box, and no trace of an earlier install.
class FinishSteps : public ::testing::Test {
 protected:
  // Traces go before the window exists so nothing from an earlier run is taken for this test's
  // work; all boxes start cleared so shortcuts and autorun appear only where a test asks for them.
  void SetUp() override {
    RemoveInstallTraces();
    window_ = std::make_unique<test::SetupWindow>();
    ASSERT_TRUE(window_->Alive());
    UseInstallFolder(scratch_ / "Varnelo收款播报");
    SetBoxes(false, false, false);
  }
  // The window is destroyed first, then whatever it wrote is removed.
  void TearDown() override {
    window_.reset();
    RemoveInstallTraces();
  }

  // CreateDirectoryA fails harmlessly on an existing folder, so a test may switch folders or come
  // back to one.
  void UseInstallFolder(const Text& folder) {
    folder_ = folder;
    CreateDirectoryA(folder_.c_str(), nullptr);
    WriteUnitProperty(ui::kInstallFolder, folder_);
  }
  Text InFolder(const Text& name) const { return folder_ + "\\" + name; }
  Text ProductExe() const { return InFolder("Varnelo收款播报.exe"); }

  // Both copies overwrite existing files, so this can be called again in the same folder; the
  // uninstall program is always the plain fixture.
  void PlaceProduct(const Text& fixture) {
    ASSERT_TRUE(CopyFileA(fixture.c_str(), ProductExe().c_str(), FALSE)) << fixture;
    ASSERT_TRUE(CopyFileA(PlainProduct().c_str(), InFolder("Uninstall.exe").c_str(), FALSE));
  }

  // Each box is written as a 32-bit 0 or 1.
  void SetBoxes(bool desktop, bool startMenu, bool autorun) {
    WriteUnitProperty(ui::kDesktopIconChecked, std::int32_t{desktop ? 1 : 0});
    WriteUnitProperty(ui::kStartMenuChecked, std::int32_t{startMenu ? 1 : 0});
    WriteUnitProperty(ui::kAutorunChecked, std::int32_t{autorun ? 1 : 0});
  }

  // What the archive unit does after each entry it unpacks.
  static UnitEvent ReportProgress(std::int32_t percentage) {
    // The event travels from the archive unit to the setup window with the percentage as its one
    // argument; it is returned so a test can see whether a handler set a result.
    UnitEvent e{ui::kSetupWindow, ui::kArchiveUnit, kZipProgressEvent, {percentage}};
    RaiseUnitEvent(e);
    return e;
  }

  // Declared first, so the lock is taken before the scratch folder and window exist and released
  // after both are gone, keeping other test processes off the shared registry values and shortcuts
  // for the whole test.
  finish_test::SharedInstallStateLock lock_;
  test::ScratchFolder scratch_{"finish"};
  std::unique_ptr<test::SetupWindow> window_;
  Text folder_;
};

TEST_F(FinishSteps, ProgressShortOf100OnlyMovesTheBar) {
  PlaceProduct(VersionedProduct());
  ASSERT_TRUE(test::WriteFile(InFolder("quendal.zip"), "PK"));
  ASSERT_TRUE(test::WriteFile(InFolder("sql.db"), "payload"));
  ASSERT_TRUE(test::WriteFile(InFolder("baocun.db"), "user"));
  SetBoxes(true, true, true);
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kProgressPage});

  // The bar takes each value as given, 101 included, and none of these values starts the finish
  // steps.
  for (std::int32_t p : {0, 16, 33, 83, 99, 101}) {
    const UnitEvent e = ReportProgress(p);
    EXPECT_FALSE(e.hasResult) << p;
    EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), p);
  }
  // Nothing of the finish steps may appear: the page stays, no Uninstall key, Run value or
  // shortcut exists, and the archive and both database files keep their bytes.
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kProgressPage);
  EXPECT_FALSE(finish_test::KeyExists(texts::kUninstallKeyPath));
  EXPECT_FALSE(RunValue().found);
  EXPECT_FALSE(test::Exists(DesktopLink()));
  EXPECT_FALSE(test::Exists(StartMenuGroup()));
  EXPECT_EQ(test::ReadFile(InFolder("quendal.zip")), "PK");
  EXPECT_EQ(test::ReadFile(InFolder("sql.db")), "payload");
  EXPECT_EQ(test::ReadFile(InFolder("baocun.db")), "user");
}

TEST_F(FinishSteps, At100TheBarIsFullAndTheFinishPageShows) {
  PlaceProduct(VersionedProduct());
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kProgressPage});
  ReportProgress(83);
  const UnitEvent e = ReportProgress(100);
  EXPECT_FALSE(e.hasResult) << "a result could stop the unpacking";
  EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), 100);
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
}

TEST_F(FinishSteps, UninstallEntryDescribesTheInstall) {
  PlaceProduct(VersionedProduct());
  ReportProgress(100);

  // The size is read from the placed executable, so the expected EstimatedSize follows whatever
  // the fixture really measures.
  const long long size = finish_test::SizeOf(ProductExe());
  ASSERT_GT(size, 0);
  const struct {
    const char* name;
    DWORD type;
    std::string bytes;
  } expected[] = {
      {"", REG_SZ, Sz("")},
      {"DisplayIcon", REG_SZ, Sz(ProductExe())},
      {"DisplayName", REG_SZ, Sz("Varnelo收款播报")},
      {"DisplayVersion", REG_SZ, Sz("2.5.0.17")},
      {"Publisher", REG_SZ, Sz("Varnelo")},
      {"UninstallString", REG_SZ, Sz("\"" + InFolder("Uninstall.exe") + "\"")},
      {"NoModify", REG_DWORD, Dword(1)},
      {"NoRepair", REG_DWORD, Dword(1)},
      {"EstimatedSize", REG_DWORD, Dword(static_cast<DWORD>((size + 512) / 1024))},
  };
  // Each value must exist with the exact type and raw bytes that Sz and Dword build; the unnamed
  // default value must be an empty string.
  for (const auto& v : expected) {
    const auto stored = UninstallValue(v.name);
    ASSERT_TRUE(stored.found) << v.name;
    EXPECT_EQ(stored.type, v.type) << v.name;
    EXPECT_EQ(stored.bytes, v.bytes) << v.name;
  }
}

TEST_F(FinishSteps, DisplayVersionIsEmptyWithoutAVersionResource) {
  PlaceProduct(PlainProduct());
  ReportProgress(100);
  const auto version = UninstallValue("DisplayVersion");
  ASSERT_TRUE(version.found);
  EXPECT_EQ(version.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(version.bytes, Sz(""));
}

TEST_F(FinishSteps, EstimatedSizeIsTheExecutableInKilobytesRounded) {
  const struct {
    std::optional<std::size_t> size;  // nullopt: no executable
    DWORD kilobytes;
  } cases[] = {
      {1535, 1}, {1536, 2}, {0, 0}, {std::nullopt, 0}, {511, 0}, {512, 1}, {1024 * 1024 + 511, 1024},
  };
  // EstimatedSize is (bytes + 512) / 1024: 1535 gives 2047 / 1024 = 1, 1536 gives 2, 511 gives 0,
  // 512 gives 1, 1,049,087 gives 1024, and a missing executable gives 0.
  for (const auto& c : cases) {
    // The executable is deleted first so the nullopt case really has none; each
    // ReportProgress(100) in the same fixture rewrites the value.
    DeleteFileA(ProductExe().c_str());
    if (c.size) {
      ASSERT_TRUE(test::WriteFile(ProductExe(), std::string(*c.size, 'x')));
    }
    ReportProgress(100);
    const auto stored = UninstallValue("EstimatedSize");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored.bytes, Dword(c.kilobytes)) << (c.size ? std::to_string(*c.size) : "missing");
  }
  // Only the main executable counts.
  ASSERT_TRUE(test::WriteFile(InFolder("big.dll"), std::string(100000, 'x')));
  ReportProgress(100);
  EXPECT_EQ(UninstallValue("EstimatedSize").bytes, Dword(1024));
}

TEST_F(FinishSteps, CheckBoxesChooseShortcutsAndAutorun) {
  PlaceProduct(VersionedProduct());
  const struct {
    bool desktop, startMenu, autorun;
  } cases[] = {
      {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "desktop " << c.desktop << ", start menu " << c.startMenu << ", autorun "
                                    << c.autorun);
    // Traces are cleared each round so shortcuts or a Run value from the previous case cannot
    // satisfy this case's checks.
    RemoveInstallTraces();
    SetBoxes(c.desktop, c.startMenu, c.autorun);
    ReportProgress(100);

    // The Uninstall entry is written whichever boxes are checked.
    EXPECT_EQ(UninstallValue("UninstallString").bytes, Sz("\"" + InFolder("Uninstall.exe") + "\""));
    EXPECT_TRUE(UninstallValue("EstimatedSize").found);

    ASSERT_EQ(test::Exists(DesktopLink()), c.desktop);
    if (c.desktop) {
      const auto link = ReadShortcut(DesktopLink());
      EXPECT_TRUE(link.loaded);
      EXPECT_EQ(link.target, ProductExe());
      // The show command comes from the file's own bytes; the link must carry no arguments,
      // working folder or description.
      EXPECT_EQ(link.showCommand, SW_SHOW);
      EXPECT_EQ(link.arguments, "");
      EXPECT_EQ(link.workingFolder, "");
      EXPECT_EQ(link.description, "");
    }

    ASSERT_EQ(test::Exists(StartMenuGroup()), c.startMenu);
    if (c.startMenu) {
      // FolderEntries is sorted and complete, so the group must hold exactly these two links.
      EXPECT_EQ(FolderEntries(StartMenuGroup()), (std::vector<Text>{kProductLinkName, kUninstallLinkName}));
      EXPECT_EQ(ReadShortcut(StartMenuGroup() + "\\" + kProductLinkName).target, ProductExe());
      EXPECT_EQ(ReadShortcut(StartMenuGroup() + "\\" + kUninstallLinkName).target, InFolder("Uninstall.exe"));
    }

    const auto run = RunValue();
    ASSERT_EQ(run.found, c.autorun);
    if (c.autorun) {
      EXPECT_EQ(run.type, static_cast<DWORD>(REG_SZ));
      EXPECT_EQ(run.bytes, Sz("\"" + ProductExe() + "\""));
    }
  }
}

TEST_F(FinishSteps, SecondInstallIntoTheSameFolderReplacesWhatTheFirstWrote) {
  PlaceProduct(VersionedProduct());
  SetBoxes(true, true, true);
  ReportProgress(100);
  ASSERT_EQ(UninstallValue("DisplayVersion").bytes, Sz("2.5.0.17"));

  // The second payload brings an executable without a version and of another size; the
  // shortcut files of the first install have been damaged meanwhile.
  ASSERT_TRUE(test::WriteFile(ProductExe(), std::string(3000, 'x')));
  ASSERT_TRUE(test::WriteFile(DesktopLink(), "damaged"));
  ASSERT_TRUE(test::WriteFile(StartMenuGroup() + "\\" + kProductLinkName, "damaged"));
  // The page is set back so the finish page seen at the end comes from this second run.
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kProgressPage});
  ReportProgress(100);

  EXPECT_EQ(UninstallValue("DisplayVersion").bytes, Sz(""));
  EXPECT_EQ(UninstallValue("EstimatedSize").bytes, Dword(3));
  EXPECT_EQ(UninstallValue("DisplayIcon").bytes, Sz(ProductExe()));
  EXPECT_EQ(ReadShortcut(DesktopLink()).target, ProductExe());
  EXPECT_EQ(FolderEntries(StartMenuGroup()), (std::vector<Text>{kProductLinkName, kUninstallLinkName}));
  EXPECT_EQ(ReadShortcut(StartMenuGroup() + "\\" + kProductLinkName).target, ProductExe());
  EXPECT_EQ(RunValue().bytes, Sz("\"" + ProductExe() + "\""));
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
}

TEST_F(FinishSteps, DesktopShortcutLandsInADesktopFolderWithADotInItsPath) {
  const Text desktop = scratch_ / "a.b";
  ASSERT_TRUE(CreateDirectoryA(desktop.c_str(), nullptr));
  finish_test::DesktopRedirect redirect(desktop);
  // Checked before use, so a redirect that did not take fails here rather than through a wrong
  // link path.
  ASSERT_EQ(SpecialFolderPath(3), desktop + "\\");

  PlaceProduct(VersionedProduct());
  SetBoxes(true, false, false);
  ReportProgress(100);

  // One entry only: the link kept its full name in the dotted folder and nothing else was written
  // there.
  EXPECT_EQ(FolderEntries(desktop), std::vector<Text>{kProductLinkName});
  EXPECT_EQ(ReadShortcut(desktop + "\\" + kProductLinkName).target, ProductExe());
}

// The install sets the user's database aside before the unpacking writes the payload's copy;
// at 100 the finish steps hand back what this install set aside, and nothing else.
TEST_F(FinishSteps, DatabaseHandOver) {
  const struct {
    const char* what;
    std::optional<std::string> sqlBefore;  // what the folder held when the install began
    std::optional<std::string> unpacked;   // the sql.db the unpacking writes
    std::optional<std::string> strayAfterSetAside;  // a baocun.db this install did not make
    bool sqlHeldOpen;
    std::optional<std::string> sqlAfter, setAsideAfter;  // nullopt: no such file
    bool done;
  } cases[] = {
      {"install over an earlier install", "user", "payload", std::nullopt, false, "user", std::nullopt, true},
      {"payload without a database", "user", std::nullopt, std::nullopt, false, "user", std::nullopt, true},
      {"first install", std::nullopt, "payload", std::nullopt, false, "payload", std::nullopt, true},
      {"set-aside file this install did not make", std::nullopt, "payload", "someone's", false, "payload",
       "someone's", true},
      // The unpacked database cannot be replaced: the user's stays set aside, and the
      // install is not finished.
      {"unpacked database held open", "user", "payload", std::nullopt, true, "payload", "user", false},
  };
  // Each case gets its own folder, db0 to db4, so files from one case cannot leak into the next;
  // after the loop InFolder and CurrentInstall both refer to the last case's folder.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveInstallTraces();
    UseInstallFolder(scratch_ / ("db" + std::to_string(n++)));
    WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kProgressPage});
    PlaceProduct(VersionedProduct());
    if (c.sqlBefore) {
      ASSERT_TRUE(test::WriteFile(InFolder("sql.db"), *c.sqlBefore));
    }
    // The record holds this install's folder and archive path; SetDatabaseAside works from it, so
    // it must exist first.
    InstallRecord& install = StartInstallRecord(folder_, InFolder("quendal.zip"));
    ASSERT_TRUE(SetDatabaseAside(install));
    if (c.unpacked) {
      ASSERT_TRUE(test::WriteFile(InFolder("sql.db"), *c.unpacked));
    }
    if (c.strayAfterSetAside) {
      ASSERT_TRUE(test::WriteFile(InFolder("baocun.db"), *c.strayAfterSetAside));
    }
    {
      // The hold lives in its own scope, so the handle is closed right after ReportProgress,
      // before files are read and before the later retry.
      std::optional<HeldOpen> held;
      if (c.sqlHeldOpen) {
        held.emplace(InFolder("sql.db"));
        ASSERT_TRUE(held->ok());
      }
      ReportProgress(100);
    }
    bool exists = false;
    const std::string sql = test::ReadFile(InFolder("sql.db"), &exists);
    // The exists flag turns a missing file into nullopt, so "no such file" and an empty file are
    // told apart.
    EXPECT_EQ(exists ? std::optional<std::string>(sql) : std::nullopt, c.sqlAfter);
    const std::string setAside = test::ReadFile(InFolder("baocun.db"), &exists);
    EXPECT_EQ(exists ? std::optional<std::string>(setAside) : std::nullopt, c.setAsideAfter);
    // finishStepsDone, the page and the Uninstall key move together: a failed hand-back leaves all
    // three unset.
    EXPECT_EQ(install.finishStepsDone, c.done);
    EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), c.done ? ui::kFinishPage : ui::kProgressPage);
    EXPECT_EQ(finish_test::KeyExists(texts::kUninstallKeyPath), c.done);
  }
  // A hand-back that failed stays due: the install's failure road tries it again.
  EXPECT_TRUE(HandDatabaseBack(CurrentInstall()));
  EXPECT_EQ(test::ReadFile(InFolder("sql.db")), "user");
  EXPECT_FALSE(test::Exists(InFolder("baocun.db")));
}

TEST_F(FinishSteps, ArchiveHeldByTheUnpackingIsStillThereAfterwards) {
  PlaceProduct(VersionedProduct());
  ASSERT_TRUE(test::WriteFile(InFolder("quendal.zip"), "PK archive"));
  {
    // The archive is held with read sharing only, as the unit holds it, while the 100 report runs;
    // the finish page still shows and the archive keeps its bytes.
    HeldOpen archive(InFolder("quendal.zip"));
    ASSERT_TRUE(archive.ok());
    ReportProgress(100);
    EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
  }
  EXPECT_EQ(test::ReadFile(InFolder("quendal.zip")), "PK archive");
}

// DeleteFilePath returns nothing, so these tests check the disk afterwards.
TEST(DeleteFilePath, DeletesAFileNobodyHolds) {
  test::ScratchFolder dir("finish");
  const Text path = dir / "sql.db";
  ASSERT_TRUE(test::WriteFile(path, "x"));
  DeleteFilePath(path);
  EXPECT_FALSE(test::Exists(path));
  DeleteFilePath(path);  // missing: nothing happens
  EXPECT_FALSE(test::Exists(path));
}

TEST(DeleteFilePath, LeavesAFileHeldWithoutDeleteSharing) {
  test::ScratchFolder dir("finish");
  const Text path = dir / "quendal.zip";
  ASSERT_TRUE(test::WriteFile(path, "PK"));
  {
    HeldOpen held(path);
    ASSERT_TRUE(held.ok());
    // Without delete sharing the delete fails quietly and the file keeps its bytes.
    DeleteFilePath(path);
  }
  EXPECT_EQ(test::ReadFile(path), "PK");
}

}  // namespace
