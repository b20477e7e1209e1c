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
#include "tests/payload/recording_window.h"
#include "tests/support/test_support.h"

namespace {

using payload_test::FolderFileNames;
using payload_test::PayloadFilesDir;
using payload_test::RecordingWindow;

constexpr std::uint32_t kQuickInstallButton = 369164317;  // an, "快速安装"
constexpr std::uint32_t kInstallNowButton = 369164331;    // anz, "立即安装"

const std::vector<int> kSixEntriesDone = {0, 16, 33, 50, 66, 83, 100};

enum class Button { kQuickInstall, kInstallNow };

const char* ButtonName(Button b) { return b == Button::kQuickInstall ? "QuickInstall" : "InstallNow"; }
void PrintTo(Button b, std::ostream* os) { *os << ButtonName(b); }
std::int32_t StartPage(Button b) { return b == Button::kQuickInstall ? ui::kWelcomePage : ui::kOptionsPage; }

std::string PayloadFile(const Text& name) { return test::ReadFile(PayloadFilesDir() + "\\" + name); }
std::string PayloadBytes() {
  const ByteSpan bytes = PayloadArchive();
  return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

bool UninstallKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void DeleteUninstallKey() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath); }

// Places an earlier install's product files in the folder.
void CopyProductFiles(const Text& folder) {
  for (const Text& name : FolderFileNames(PayloadFilesDir())) {
    CopyFileA((PayloadFilesDir() + "\\" + name).c_str(), (folder + "\\" + name).c_str(), FALSE);
  }
}

// The setup window with the three option boxes cleared, so that an install makes no
// shortcut and no autorun value; the Uninstall entry it writes is removed afterwards.
class Installer {
 public:
  Installer() {
    DeleteUninstallKey();
    WriteUnitProperty(ui::kDesktopIconChecked, std::int32_t{0});
    WriteUnitProperty(ui::kStartMenuChecked, std::int32_t{0});
    WriteUnitProperty(ui::kAutorunChecked, std::int32_t{0});
  }
  ~Installer() { DeleteUninstallKey(); }

  void Press(Button button, const Text& folder) {
    WriteUnitProperty(ui::kInstallFolder, folder);
    if (ReadUnitInteger(ui::kCurrentPage) != StartPage(button)) {
      WriteUnitProperty(ui::kCurrentPage, StartPage(button));
      test::WaitOutDoubleClickTime();  // a user's click comes after the page shows
    }
    window.Click(button == Button::kQuickInstall ? kQuickInstallButton : kInstallNowButton);
  }

  RecordingWindow window;
};

// Answers the message boxes of this process titled "信息：" with OK, noting each one's
// text and whether it shows the error icon.
class MessageBoxWatcher {
 public:
  struct Box {
    Text text;
    bool errorIcon;
  };

  MessageBoxWatcher() {
    thread_ = std::thread([this] {
      while (!stop_) {
        HWND box = FindBox();
        if (!box) {
          Sleep(20);
          continue;
        }
        Sleep(100);
        Box seen{test::MessageBoxText(box), HasErrorIcon(box)};
        {
          std::lock_guard<std::mutex> lock(mutex_);
          boxes_.push_back(seen);
        }
        if (HWND ok = GetDlgItem(box, IDOK)) PostMessageA(ok, BM_CLICK, 0, 0);
        while (!stop_ && IsWindow(box)) Sleep(20);
      }
    });
  }
  ~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
  }

  std::vector<Box> Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }

 private:
  // A visible window of this process with the title. Nothing here sends a message to the
  // window's thread, which may be waiting for this thread to end.
  static HWND FindBox() {
    struct Search {
      wchar_t title[64];
      HWND found;
    } search{{}, nullptr};
    MultiByteToWideChar(CP_ACP, 0, texts::kMessageBoxTitle, -1, search.title, 64);
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD pid = 0;
          GetWindowThreadProcessId(window, &pid);
          wchar_t title[64] = {};
          if (pid != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
          InternalGetWindowText(window, title, 64);
          if (lstrcmpW(title, s->title) != 0) return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  static bool HasErrorIcon(HWND box) {
    struct Search {
      HICON wanted;
      bool found;
    } search{LoadIconA(nullptr, IDI_ERROR), false};
    EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
              reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) == s->wanted) {
            s->found = true;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Box> boxes_;
  std::thread thread_;
};

void ExpectOneFailureMessage(MessageBoxWatcher& boxes) {
  const auto seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, texts::kInstallFailedMessage);
  EXPECT_TRUE(seen[0].errorIcon);
}

// ---------------------------------------------------------------------------------------

TEST(PayloadInstall, QuickInstallIntoANewFolderUnpacksTheProductAndRemovesTheArchive) {
  test::ScratchFolder scratch("install");
  const Text folder = scratch / "Varnelo收款播报";
  Installer installer;
  std::string archiveAtFirstEvent;
  installer.window.OnProgress([&](int) {
    if (archiveAtFirstEvent.empty()) archiveAtFirstEvent = test::ReadFile(folder + "\\quendal.zip");
  });

  installer.Press(Button::kQuickInstall, folder);

  EXPECT_EQ(installer.window.Events(), kSixEntriesDone);
  EXPECT_TRUE(archiveAtFirstEvent == PayloadBytes()) << "the payload is unpacked from \\quendal.zip";
  const std::vector<Text> names = FolderFileNames(PayloadFilesDir());
  EXPECT_EQ(FolderFileNames(folder), names);  // no quendal.zip, no baocun.db
  for (const Text& name : names) {
    EXPECT_TRUE(test::ReadFile(folder + "\\" + name) == PayloadFile(name)) << name;
  }
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), ui::kFinishPage);
}

// The user's database across an install: set aside as baocun.db before the unpacking,
// handed back by the finish steps.
struct DatabaseCase {
  const char* label;
  Button button;
  bool earlierInstall;
  const char* sqlBefore;  // nullptr: no such file
  const char* baocunBefore;
  const char* baocunWhileUnpacking;
  const char* sqlAfter;  // nullptr: the payload's own sql.db
};

void PrintTo(const DatabaseCase& c, std::ostream* os) { *os << c.label; }

class DatabaseHandOver : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(DatabaseHandOver, KeepsTheUsersDatabase) {
  const DatabaseCase& c = GetParam();
  test::ScratchFolder scratch("install");
  const Text folder = scratch.path();
  if (c.earlierInstall) CopyProductFiles(folder);
  if (c.sqlBefore) test::WriteFile(folder + "\\sql.db", c.sqlBefore);
  if (c.baocunBefore) test::WriteFile(folder + "\\baocun.db", c.baocunBefore);
  Installer installer;
  bool firstEvent = true;
  bool baocunWhileUnpacking = false;
  std::string baocunContent;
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
  EXPECT_EQ(test::ReadFile(folder + "\\sql.db"), c.sqlAfter ? std::string(c.sqlAfter) : PayloadFile("sql.db"));
  EXPECT_FALSE(test::Exists(folder + "\\baocun.db"));
  // Install now leaves the archive to the launch button or the window's end.
  EXPECT_EQ(test::Exists(folder + "\\quendal.zip"), c.button == Button::kInstallNow);
  installer.window.Destroy();
  EXPECT_FALSE(test::Exists(folder + "\\quendal.zip"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseHandOver,
    ::testing::Values(
        DatabaseCase{"QuickInstallOverAnEarlierInstall", Button::kQuickInstall, true, "user's records", nullptr,
                     "user's records", "user's records"},
        DatabaseCase{"InstallNowWithDatabase", Button::kInstallNow, false, "user's records", nullptr,
                     "user's records", "user's records"},
        DatabaseCase{"InstallNowWithDatabaseAndSetAsideFile", Button::kInstallNow, false, "newer records",
                     "older records", "older records", "older records"},
        DatabaseCase{"InstallNowIntoAnEmptyFolder", Button::kInstallNow, false, nullptr, nullptr, nullptr,
                     nullptr}),
    [](const ::testing::TestParamInfo<DatabaseCase>& info) { return std::string(info.param.label); });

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
  RecordingWindow window;
  WriteUnitProperty(ui::kInstallFolder, scratch.path());

  window.Destroy();

  EXPECT_FALSE(test::Exists(scratch / "quendal.zip"));
  EXPECT_EQ(FolderFileNames(scratch.path()), std::vector<Text>{"sql.db"});
  EXPECT_EQ(test::ReadFile(scratch / "sql.db"), "user's records");
}

// ---------------------------------------------------------------------------------------
// A failed install: the message, the page it started from, nothing registered.

struct UnwritableFolder {
  const char* label;
  Button button;
  bool emptyText;  // otherwise a folder whose parent is missing
};

void PrintTo(const UnwritableFolder& c, std::ostream* os) { *os << c.label; }

class InstallWithoutAFolder : public ::testing::TestWithParam<UnwritableFolder> {};

TEST_P(InstallWithoutAFolder, ReportsTheFailureAndLeavesNothing) {
  const UnwritableFolder& c = GetParam();
  test::ScratchFolder scratch("install");
  const Text folder = c.emptyText ? Text() : scratch / "missing\\Varnelo收款播报";
  Installer installer;
  MessageBoxWatcher boxes;

  installer.Press(c.button, folder);

  ExpectOneFailureMessage(boxes);
  EXPECT_EQ(installer.window.Events(), std::vector<int>{0});
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), StartPage(c.button));
  EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), 0);
  EXPECT_FALSE(UninstallKeyExists());
  EXPECT_FALSE(test::Exists(scratch / "missing"));
  // An empty folder text puts the archive at the root of the current drive, then removes it.
  EXPECT_FALSE(test::Exists("\\quendal.zip"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallWithoutAFolder,
    ::testing::Values(UnwritableFolder{"QuickInstallMissingParent", Button::kQuickInstall, false},
                      UnwritableFolder{"InstallNowMissingParent", Button::kInstallNow, false},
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
  const test::Child product = test::StartProcess("\"" + folder + "\\" + texts::kProductExeName + "\"");
  ASSERT_NE(product.process, nullptr);
  struct EndProduct {
    HANDLE process;
    ~EndProduct() {
      TerminateProcess(process, 0);
      WaitForSingleObject(process, 10000);
      CloseHandle(process);
    }
  } endProduct{product.process};
  ASSERT_NE(test::WaitForWindow(texts::kProductName, 20000, product.id), nullptr);
  MessageBoxWatcher boxes;

  installer.Press(button, folder);

  ExpectOneFailureMessage(boxes);
  // The events of the entries unpacked before the executable, and no more.
  const std::vector<Text> entries = payload_test::ArchiveEntryNames(payload_test::PayloadZipPath());
  const auto held = std::find(entries.begin(), entries.end(), Text(texts::kProductExeName)) - entries.begin();
  EXPECT_EQ(installer.window.Events(), std::vector<int>(kSixEntriesDone.begin(), kSixEntriesDone.begin() + held));
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), StartPage(button));
  EXPECT_EQ(ReadUnitInteger(ui::kProgressPosition), 0);
  EXPECT_FALSE(UninstallKeyExists());
  EXPECT_EQ(test::ReadFile(folder + "\\sql.db"), "user's records");
  EXPECT_FALSE(test::Exists(folder + "\\baocun.db"));
  EXPECT_FALSE(test::Exists(folder + "\\quendal.zip"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, InstallOverARunningCopy,
                         ::testing::Values(Button::kQuickInstall, Button::kInstallNow),
                         [](const ::testing::TestParamInfo<Button>& info) { return std::string(ButtonName(info.param)); });

// ---------------------------------------------------------------------------------------
// The launch button ends the program, so a child process presses it.

class LaunchButton : public ::testing::TestWithParam<bool> {};

TEST_P(LaunchButton, RemovesTheArchiveStartsTheProductAndEndsWithZero) {
  const bool productThere = GetParam();
  test::ScratchFolder scratch("launch");
  const Text programFiles = scratch / "Program Files (x86)";
  const Text folder = programFiles + "\\Varnelo收款播报";
  ASSERT_TRUE(CreateDirectoryA(programFiles.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const Text exe = folder + "\\" + texts::kProductExeName;
  if (productThere) {
    ASSERT_TRUE(CopyFileA((PayloadFilesDir() + "\\" + texts::kProductExeName).c_str(), exe.c_str(), TRUE));
  }
  test::WriteFile(folder + "\\quendal.zip", "the install's archive");

  const DWORD exitCode =
      test::RunAndWait("\"" + test::TestBinaryDir() + "\\payload_launch_child.exe\" \"" + folder + "\"");

  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(test::Exists(folder + "\\quendal.zip"));
  if (!productThere) return;
  HWND window = test::WaitForWindow(texts::kProductName, 20000);
  ASSERT_NE(window, nullptr);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE started = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  ASSERT_NE(started, nullptr);
  char image[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  QueryFullProcessImageNameA(started, 0, image, &size);
  TerminateProcess(started, 0);
  WaitForSingleObject(started, 10000);
  CloseHandle(started);
  EXPECT_EQ(lstrcmpiA(image, exe.c_str()), 0) << image;
}

INSTANTIATE_TEST_SUITE_P(Product, LaunchButton, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Installed" : "Missing");
                         });

}  // namespace
