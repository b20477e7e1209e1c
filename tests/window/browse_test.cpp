// Choosing the install folder with the browse button, in the shell's real folder browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "tests/support/test_support.h"
#include "tests/window/folder_browser_driver.h"
#include "tests/window/units.h"

namespace {

using windowtest::FolderBrowserDriver;

const Text kBefore = "C:\\before";

// A drive D: for the browser to offer, where the prefix has none.
class DriveD {
 public:
  explicit DriveD(const Text& target) {
    if (GetLogicalDrives() & (1u << 3)) return;
    defined_ = DefineDosDeviceA(0, "D:", target.c_str()) != FALSE;
  }
  ~DriveD() {
    if (defined_) DefineDosDeviceA(DDD_REMOVE_DEFINITION, "D:", nullptr);
  }

 private:
  bool defined_ = false;
};

// Clicks the browse button on the options page while `answers` are given to the browser;
// returns what the browsers showed.
std::vector<windowtest::BrowserVisit> Browse(const test::SetupWindow& w, std::vector<std::optional<Text>> answers) {
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{2});
  test::WaitOutDoubleClickTime();
  const std::size_t count = answers.size();
  FolderBrowserDriver driver({w.window()}, std::move(answers));
  for (std::size_t i = 0; i < count; ++i) w.Click(units::kBrowse);
  return driver.Visits();
}

struct Choice {
  const char* name;
  std::optional<Text> folder;  // under the scratch folder unless it is a drive root; nullopt: cancel
  bool driveRoot;
  Text expected;               // under the scratch folder, or absolute for a drive root
  friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }
};

class BrowseChoices : public testing::TestWithParam<Choice> {};

TEST_P(BrowseChoices, SetTheFolderField) {
  const Choice& c = GetParam();
  test::ScratchFolder scratch("browse");
  std::optional<DriveD> drive;
  if (c.driveRoot) drive.emplace(scratch.path());
  std::optional<Text> chosen;
  if (c.folder && c.driveRoot) chosen = *c.folder;
  if (c.folder && !c.driveRoot) {
    chosen = scratch / *c.folder;
    ASSERT_TRUE(CreateDirectoryA(chosen->c_str(), nullptr)) << *chosen;
  }
  test::SetupWindow w;
  WriteUnitProperty(ui::kInstallFolder, kBefore);

  const auto visits = Browse(w, {chosen});

  ASSERT_EQ(visits.size(), 1u);
  const Text expected = !c.folder ? kBefore : c.driveRoot ? c.expected : scratch.path() + c.expected;
  EXPECT_EQ(ReadUnitText(ui::kInstallFolder), expected);
  // The browser belongs to the setup window, shows the program's title and keeps the
  // window disabled while it is open; afterwards the window takes input again.
  EXPECT_EQ(visits[0].owner, w.window());
  EXPECT_EQ(visits[0].enabledWhileOpen, std::vector<bool>{false});
  EXPECT_NE(std::find(visits[0].texts.begin(), visits[0].texts.end(), Text(texts::kBrowseTitle)), visits[0].texts.end());
  EXPECT_TRUE(IsWindowEnabled(w.window()));
  EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), 2);
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, BrowseChoices,
    testing::Values(Choice{"Cancelled", std::nullopt, false, ""},
                    Choice{"DriveRoot", Text("D:\\"), true, "D:\\Varnelo收款播报"},
                    Choice{"Folder", Text("Apps"), false, "\\Apps\\Varnelo收款播报"},
                    // 誠 ends in the byte 0x5C; the last byte alone decides.
                    Choice{"LastByteIsBackslash", Text("真誠"), false, "\\真誠Varnelo收款播报"}),
    [](const testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST(BrowseChoices, TheTestFolderEndsInByte5C) {
  const Text name = "真誠";
  ASSERT_EQ(name.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(name.back()), 0x5C);
}

TEST(BrowseChoices, BrowsingAgainReplacesTheEarlierChoice) {
  test::ScratchFolder scratch("browse");
  const Text first = scratch / "First", second = scratch / "Second";
  ASSERT_TRUE(CreateDirectoryA(first.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(second.c_str(), nullptr));
  test::SetupWindow w;

  const auto visits = Browse(w, {first, std::nullopt, second});

  EXPECT_EQ(visits.size(), 3u);
  EXPECT_EQ(ReadUnitText(ui::kInstallFolder), second + "\\Varnelo收款播报");
}

// While the browser is open every window of the program is disabled; afterwards each
// has its former state again.
TEST(BrowseChoices, BrowserDisablesEveryWindowOfTheProgramWhileOpen) {
  test::SetupWindow w;
  auto extraWindow = [](bool enabled) {
    HWND h = CreateWindowExA(0, "STATIC", "extra", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    EnableWindow(h, enabled ? TRUE : FALSE);
    return h;
  };
  HWND enabled = extraWindow(true), disabled = extraWindow(false);
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{2});
  test::WaitOutDoubleClickTime();
  SetActiveWindow(w.window());
  std::vector<windowtest::BrowserVisit> visits;
  {
    FolderBrowserDriver driver({w.window(), enabled, disabled}, {std::nullopt});
    w.Click(units::kBrowse);
    visits = driver.Visits();
  }
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(visits[0].enabledWhileOpen, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(IsWindowEnabled(w.window()));
  EXPECT_TRUE(IsWindowEnabled(enabled));
  EXPECT_FALSE(IsWindowEnabled(disabled));
  DestroyWindow(enabled);
  DestroyWindow(disabled);
}

}  // namespace
