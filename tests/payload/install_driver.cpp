/*
 * Shared helpers for the payload tests: reading the packed product and the carried archive,
 * checking and removing the Uninstall registry key, seeding a folder with an earlier install,
 * keeping a product copy running, and pressing an install button. Installer clears the Uninstall
 * key when it is made and again when it goes, so each test starts and ends without one. Press
 * comes after construction: it writes the install folder, brings the button's page forward when
 * another page shows, then clicks.
 */
#include "tests/payload/install_driver.h"

#include <gtest/gtest.h>

#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/payload_archive.h"
#include "tests/payload/archive_listing.h"
#include "tests/support/test_support.h"

namespace payload_test {

// The progress values of a full install of the six-entry archive; each equals i*100/6 rounded
// down, so five entries give 83. Failed installs are checked against a prefix of it.
const std::vector<int> kSixEntriesDone = {0, 16, 33, 50, 66, 83, 100};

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
  // Opening the key for reading only tests that it exists; the handle is closed at once.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void DeleteUninstallKey() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath); }

void CopyProductFiles(const Text& folder) {
  for (const Text& name : FolderFileNames(PayloadFilesDir())) {
    CopyFileA((PayloadFilesDir() + "\\" + name).c_str(), (folder + "\\" + name).c_str(), FALSE);
  }
}

RunningProduct::RunningProduct(const Text& folder) {
  const test::Child child = test::StartProcess("\"" + folder + "\\" + texts::kProductExeName + "\"");
  process_ = child.process;
  EXPECT_NE(process_, nullptr);
  if (process_) {
    EXPECT_NE(test::WaitForWindow(texts::kProductName, 20000, child.id), nullptr);
  }
}

RunningProduct::~RunningProduct() {
  if (!process_) return;
  TerminateProcess(process_, 0);
  WaitForSingleObject(process_, 10000);
  CloseHandle(process_);
}

Installer::Installer(WindowOptions options) : window(options) {
  DeleteUninstallKey();
  WriteUnitProperty(ui::kDesktopIconChecked, std::int32_t{0});
  WriteUnitProperty(ui::kStartMenuChecked, std::int32_t{0});
  WriteUnitProperty(ui::kAutorunChecked, std::int32_t{0});
}

Installer::~Installer() { DeleteUninstallKey(); }

void Installer::Press(Button button, const Text& folder) {
  WriteUnitProperty(ui::kInstallFolder, folder);
  if (ReadUnitInteger(ui::kCurrentPage) != StartPage(button)) {
    WriteUnitProperty(ui::kCurrentPage, StartPage(button));
    test::WaitOutDoubleClickTime();  // a user's click comes after the page shows
  }
  window.Click(button == Button::kQuickInstall ? kQuickInstallButton : kInstallNowButton);
}

// A fatal ASSERT here returns from this helper only, so the calling test's later checks still run.
void ExpectOneFailureMessage(test::MessageBoxAnswerer& boxes) {
  const auto seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, texts::kInstallFailedMessage);
  EXPECT_EQ(seen[0].iconHandle, LoadIconA(nullptr, IDI_ERROR)) << "the error icon";
}

}  // namespace payload_test
