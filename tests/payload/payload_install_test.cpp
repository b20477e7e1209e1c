// The install buttons, the launch button and the window's end, driven through the setup
// window the way a click does; the finish steps run at 100 as in the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/payload_archive.h"
#include "tests/payload/archive_listing.h"
#include "tests/payload/install_driver.h"
#include "tests/payload/recording_window.h"
#include "tests/support/test_support.h"

namespace {

using payload_test::Button;
using payload_test::CopyProductFiles;
using payload_test::ExpectOneFailureMessage;
using payload_test::FolderFileNames;
using payload_test::Installer;
using payload_test::kSixEntriesDone;
using payload_test::PayloadBytes;
using payload_test::PayloadFile;
using payload_test::PayloadFilesDir;
using payload_test::RecordingWindow;
using payload_test::StartPage;
using payload_test::UninstallKeyExists;

// ---------------------------------------------------------------------------------------

TEST(PayloadInstall, QuickInstallIntoANewFolderUnpacksTheProductAndRemovesTheArchive) {
  test::ScratchFolder scratch("install");
  // The folder does not exist yet, so the install has to create it under the scratch folder.
  const Text folder = scratch / "Varnelo收款播报";
  Installer installer;
  std::string archiveAtFirstEvent;
  // Reads quendal.zip at the first progress event, while the unpacking runs; an empty read is
  // retried on the next event.
  installer.window.OnProgress([&](int) {
    if (archiveAtFirstEvent.empty()) archiveAtFirstEvent = test::ReadFile(folder + "\\quendal.zip");
  });

  // The checks below rely on the click having run the whole install by the time Press returns.
  installer.Press(Button::kQuickInstall, folder);

  EXPECT_EQ(installer.window.Events(), kSixEntriesDone);
  // EXPECT_TRUE keeps a failure from printing the archive's bytes, as EXPECT_EQ would.
  EXPECT_TRUE(archiveAtFirstEvent == PayloadBytes()) << "the payload is unpacked from \\quendal.zip";
  const std::vector<Text> names = FolderFileNames(PayloadFilesDir());
  EXPECT_EQ(FolderFileNames(folder), names);  // no quendal.zip, no baocun.db
  for (const Text& name : names) {
    EXPECT_TRUE(test::ReadFile(folder + "\\" + name) == PayloadFile(name)) << name;
  }
  // A completed quick install leaves the window on its finish page.
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
}

// The user's database across an install: set aside as baocun.db before the unpacking,
// handed back by the finish steps.
struct DatabaseCase {
  const char* label;
  Button button;
  // Copies the payload's files into the folder first, as an earlier install would have left them.
  bool earlierInstall;
  const char* sqlBefore;  // nullptr: no such file
  const char* baocunBefore;
  // What baocun.db holds at the first progress event; nullptr means it must not exist then.
  const char* baocunWhileUnpacking;
  const char* sqlAfter;  // nullptr: the payload's own sql.db
};

// Gives gtest the case's label when it prints a parameter.
void PrintTo(const DatabaseCase& c, std::ostream* os) { *os << c.label; }

class DatabaseHandOver : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(DatabaseHandOver, KeepsTheUsersDatabase) {
  const DatabaseCase& c = GetParam();
  test::ScratchFolder scratch("install");
  const Text folder = scratch.path();
  if (c.earlierInstall) CopyProductFiles(folder);
  // Written after CopyProductFiles, which also places the payload's sql.db, so the user's copy
  // replaces it.
  if (c.sqlBefore) test::WriteFile(folder + "\\sql.db", c.sqlBefore);
  if (c.baocunBefore) test::WriteFile(folder + "\\baocun.db", c.baocunBefore);
  Installer installer;
  bool firstEvent = true;
  bool baocunWhileUnpacking = false;
  std::string baocunContent;
  // Only the first event counts; ReadFile reports through the flag whether baocun.db existed at
  // that moment.
  installer.window.OnProgress([&](int) {
    if (!firstEvent) return;
    firstEvent = false;
    baocunContent = test::ReadFile(folder + "\\baocun.db", &baocunWhileUnpacking);
  });

  installer.Press(c.button, folder);

  EXPECT_EQ(installer.window.Events(), kSixEntriesDone);
  EXPECT_EQ(baocunWhileUnpacking, c.baocunWhileUnpacking != nullptr);
  if (c.baocunWhileUnpacking) {
    EXPECT_EQ(baocunContent, c.baocunWhileUnpacking);
  }
  // Whichever sql.db the user had comes back; with none, the payload's own copy stays.
  EXPECT_EQ(test::ReadFile(folder + "\\sql.db"), c.sqlAfter ? std::string(c.sqlAfter) : PayloadFile("sql.db"));
  // The set-aside file never outlives the install, whether or not it held anything.
  EXPECT_FALSE(test::Exists(folder + "\\baocun.db"));
  // Install now leaves the archive to the launch button or the window's end.
  EXPECT_EQ(test::Exists(folder + "\\quendal.zip"), c.button == Button::kInstallNow);
  // Destroy runs the window's end, which removes an archive that install now left.
  installer.window.Destroy();
  EXPECT_FALSE(test::Exists(folder + "\\quendal.zip"));
}

// The labels become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseHandOver,
    ::testing::Values(
        DatabaseCase{"QuickInstallOverAnEarlierInstall", Button::kQuickInstall, true, "user's records", nullptr,
                     "user's records", "user's records"},
        DatabaseCase{"InstallNowWithDatabase", Button::kInstallNow, false, "user's records", nullptr,
                     "user's records", "user's records"},
        // The baocun.db of an earlier unfinished install is kept as baocun.1.db (the table of
        // database roads checks that): the newer sql.db is the user's, and it is handed back.
        DatabaseCase{"InstallNowWithDatabaseAndSetAsideFile", Button::kInstallNow, false, "newer records",
                     "older records", "newer records", "newer records"},
        DatabaseCase{"InstallNowIntoAnEmptyFolder", Button::kInstallNow, false, nullptr, nullptr, nullptr,
                     nullptr}),
    [](const ::testing::TestParamInfo<DatabaseCase>& info) { return std::string(info.param.label); });

// An archive left by an earlier attempt is overwritten with the payload's bytes, not kept or
// appended to.
TEST(PayloadInstall, InstallNowReplacesAnOldArchiveAndLeavesItUntilTheWindowEnds) {
  test::ScratchFolder scratch("install");
  test::WriteFile(scratch / "quendal.zip", "an archive of an earlier attempt");
  Installer installer;

  installer.Press(Button::kInstallNow, scratch.path());

  EXPECT_EQ(installer.window.Events(), kSixEntriesDone);
  EXPECT_TRUE(test::ReadFile(scratch / "quendal.zip") == PayloadBytes());
  installer.window.Destroy();
  EXPECT_FALSE(test::Exists(scratch / "quendal.zip"));
}

TEST(PayloadInstall, ClosingWithoutInstallingRemovesOnlyTheArchive) {
  test::ScratchFolder scratch("install");
  test::WriteFile(scratch / "quendal.zip", "left behind");
  test::WriteFile(scratch / "sql.db", "user's records");
  // Only the install folder is set: no install runs, so the window's end alone has to find the
  // archive.
  RecordingWindow window;
  WriteUnitProperty(ui::kInstallFolder, scratch.path());

  window.Destroy();

  EXPECT_FALSE(test::Exists(scratch / "quendal.zip"));
  // sql.db is left alone, both its presence and its contents.
  EXPECT_EQ(FolderFileNames(scratch.path()), std::vector<Text>{"sql.db"});
  EXPECT_EQ(test::ReadFile(scratch / "sql.db"), "user's records");
}

// ---------------------------------------------------------------------------------------
// A failed install: the message, the page it started from, nothing registered.

struct UnwritableFolder {
  const char* label;
  Button button;
  bool emptyText;  // otherwise a folder under a file, which cannot be made
};

void PrintTo(const UnwritableFolder& c, std::ostream* os) { *os << c.label; }

class InstallWithoutAFolder : public ::testing::TestWithParam<UnwritableFolder> {};

TEST_P(InstallWithoutAFolder, ReportsTheFailureAndLeavesNothing) {
  const UnwritableFolder& c = GetParam();
  test::ScratchFolder scratch("install");
  ASSERT_TRUE(test::WriteFile(scratch / "afile", "a file"));
  // Making afile\Varnelo收款播报 fails because afile is a file, so the folder can never be created.
  const Text folder = c.emptyText ? Text() : scratch / "afile\\Varnelo收款播报";
  Installer installer;
  test::MessageBoxAnswerer boxes;

  installer.Press(c.button, folder);

  ExpectOneFailureMessage(boxes);
  // The empty text is no absolute folder, and an archive that cannot be written is not
  // unpacked: either way the install stops before the unpacking.
  EXPECT_TRUE(installer.window.Events().empty());
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), StartPage(c.button));
  // The progress bar is back at 0 after the failure.
  EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), 0);
  EXPECT_FALSE(UninstallKeyExists());
  // The scratch folder holds only afile, unchanged, so nothing was made beside it.
  EXPECT_EQ(payload_test::FolderFileNames(scratch.path()), std::vector<Text>{"afile"});
  EXPECT_EQ(test::ReadFile(scratch / "afile"), "a file");
  // With the empty text the archive path would be "" + "\quendal.zip", the root of the current
  // drive, so that spot is checked.
  EXPECT_FALSE(test::Exists("\\quendal.zip"));
}

// Both buttons against both kinds of unusable folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallWithoutAFolder,
    ::testing::Values(UnwritableFolder{"QuickInstallParentIsAFile", Button::kQuickInstall, false},
                      UnwritableFolder{"InstallNowParentIsAFile", Button::kInstallNow, false},
                      UnwritableFolder{"QuickInstallEmptyText", Button::kQuickInstall, true},
                      UnwritableFolder{"InstallNowEmptyText", Button::kInstallNow, true}),
    [](const ::testing::TestParamInfo<UnwritableFolder>& info) { return std::string(info.param.label); });

// A running copy of the product holds its executable, so that entry cannot be written.
class InstallOverARunningCopy : public ::testing::TestWithParam<Button> {};

TEST_P(InstallOverARunningCopy, ReportsTheFailureAndGivesTheDatabaseBack) {
  const Button button = GetParam();
  test::ScratchFolder scratch("install");
  const Text folder = scratch.path();
  CopyProductFiles(folder);
  test::WriteFile(folder + "\\sql.db", "user's records");
  Installer installer;
  // Started after the Installer, and ended when it goes out of scope, before the Installer does.
  const payload_test::RunningProduct product(folder);
  // The constructor's EXPECTs do not stop the test, so a product that failed to start or show its
  // window ends it here.
  ASSERT_FALSE(HasFailure());
  test::MessageBoxAnswerer boxes;

  installer.Press(button, folder);

  ExpectOneFailureMessage(boxes);
  // The events of the entries unpacked before the executable, and no more.
  const std::vector<Text> entries = payload_test::ArchiveEntryNames(payload_test::PayloadZipPath());
  // held is the executable's position in the archive; if the executable is at index 2, the
  // expected events are {0, 16}.
  const auto held = std::find(entries.begin(), entries.end(), Text(texts::kProductExeName)) - entries.begin();
  EXPECT_EQ(installer.window.Events(), std::vector<int>(kSixEntriesDone.begin(), kSixEntriesDone.begin() + held));
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), StartPage(button));
  EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), 0);
  EXPECT_FALSE(UninstallKeyExists());
  // The database set aside before the unpacking is given back even though the install failed.
  EXPECT_EQ(test::ReadFile(folder + "\\sql.db"), "user's records");
  EXPECT_FALSE(test::Exists(folder + "\\baocun.db"));
  // The archive is removed on failure, whichever button was pressed.
  EXPECT_FALSE(test::Exists(folder + "\\quendal.zip"));
}

// Test names come from ButtonName: QuickInstall and InstallNow.
INSTANTIATE_TEST_SUITE_P(Buttons, InstallOverARunningCopy,
                         ::testing::Values(Button::kQuickInstall, Button::kInstallNow),
                         [](const ::testing::TestParamInfo<Button>& info) { return std::string(payload_test::ButtonName(info.param)); });

// The unpacking returned 1, but no finish step ran (the progress handler never saw 100).
TEST(PayloadInstall, UnpackingWithoutFinishStepsIsAFailure) {
  test::ScratchFolder scratch("install");
  const Text folder = scratch.path();
  test::WriteFile(folder + "\\sql.db", "user's records");
  // kRecordOnly records the progress events without running the finish steps at 100.
  Installer installer(payload_test::WindowOptions{payload_test::ProgressHandling::kRecordOnly});
  test::MessageBoxAnswerer boxes;

  installer.Press(Button::kQuickInstall, folder);

  // All six events still arrive, so the failure comes from the missing finish steps, not from the
  // unpacking.
  EXPECT_EQ(installer.window.Events(), kSixEntriesDone);
  ExpectOneFailureMessage(boxes);
  // The welcome page is where quick install starts.
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kWelcomePage);
  EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), 0);
  EXPECT_EQ(test::ReadFile(folder + "\\sql.db"), "user's records");
  EXPECT_FALSE(test::Exists(folder + "\\baocun.db"));
  EXPECT_FALSE(test::Exists(folder + "\\quendal.zip"));
}

// ---------------------------------------------------------------------------------------
// The launch button ends the program, so a child process presses it.

class LaunchButton : public ::testing::TestWithParam<bool> {};

TEST_P(LaunchButton, RemovesTheArchiveStartsTheProductAndEndsWithZero) {
  const bool productThere = GetParam();
  test::ScratchFolder scratch("launch");
  // A folder name with spaces, so the child's argument must stay quoted.
  const Text programFiles = scratch / "Program Files (x86)";
  const Text folder = programFiles + "\\Varnelo收款播报";
  ASSERT_TRUE(CreateDirectoryA(programFiles.c_str(), nullptr));
  // CreateDirectoryA makes one level only, so the parent comes first.
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const Text exe = folder + "\\" + texts::kProductExeName;
  if (productThere) {
    // TRUE makes the copy fail if the file is already there.
    ASSERT_TRUE(CopyFileA((PayloadFilesDir() + "\\" + texts::kProductExeName).c_str(), exe.c_str(), TRUE));
  }
  test::WriteFile(folder + "\\quendal.zip", "the install's archive");

  // Exit code 0 comes from the launch button's handler ending the child; 2 and 3 come from the
  // child itself.
  const DWORD exitCode =
      test::RunAndWait("\"" + test::TestBinaryDir() + "\\payload_launch_child.exe\" \"" + folder + "\"");

  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(test::Exists(folder + "\\quendal.zip"));
  // Without the product, only the exit code and the archive's removal are checked.
  if (!productThere) return;
  // Finds the product's window by title in any process, waiting up to 20 seconds.
  HWND window = test::WaitForWindow(texts::kProductName, 20000);
  ASSERT_NE(window, nullptr);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Rights to read the image path, end the process and wait on it.
  HANDLE started = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  ASSERT_NE(started, nullptr);
  char image[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  QueryFullProcessImageNameA(started, 0, image, &size);
  // The started product is ended before the path check, so a failing check does not leave it
  // running.
  TerminateProcess(started, 0);
  WaitForSingleObject(started, 10000);
  CloseHandle(started);
  // Compared without case, since the reported path may differ from exe only in letter case.
  EXPECT_EQ(lstrcmpiA(image, exe.c_str()), 0) << image;
}

INSTANTIATE_TEST_SUITE_P(Product, LaunchButton, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Installed" : "Missing");
                         });

}  // namespace
