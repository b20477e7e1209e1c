// Moving between the pages of the setup window with the mouse, what the welcome page's
// controls do, and which control the keys and presses reach after a page change.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "tests/support/test_support.h"
#include "tests/window/pixels.h"
#include "tests/window/recording_window.h"
#include "tests/window/units.h"

namespace {

using windowtest::Colour;
using windowtest::RecordingWindow;
using windowtest::Snapshot;

constexpr Colour kLinkBlue{0, 136, 255};
constexpr Colour kLinkHover{0, 96, 192};
constexpr Colour kLinkPressed{144, 0, 255};
// The skin's blue: the tick's fill and the install buttons' face.
constexpr Colour kSkinBlue{0, 136, 255};

std::int32_t Page() { return ReadUnitInteger(ui::kCurrentPage); }

HWND FieldOf(HWND editUnit) { return FindWindowExA(editUnit, nullptr, "Edit", nullptr); }

// Replaces the field's text by typing, key by key.
void Type(HWND editUnit, const std::string& text) {
  HWND field = FieldOf(editUnit);
  SendMessageA(field, EM_SETSEL, 0, -1);
  SendMessageA(field, WM_CHAR, VK_BACK, 0);
  for (char c : text) SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 0);
}

// Every page shows its own controls and hides the other pages' controls; the picture on
// the window itself stays whatever the page.
TEST(PageControl, ShowsOnlyTheCurrentPagesControls) {
  test::SetupWindow w;
  ASSERT_TRUE(w.Alive());
  for (std::int32_t page : {1, 2, 3, 4, 2, 1}) {
    WriteUnitProperty(ui::kCurrentPage, page);
    for (const units::OnPage& c : units::kPaged) {
      EXPECT_EQ(IsWindowVisible(w.unit(c.unit)) != FALSE, c.page == page) << "unit " << c.unit << " page " << page;
    }
    EXPECT_TRUE(IsWindowVisible(w.unit(units::kLogo))) << page;
  }
}

struct PageChange {
  const char* name;
  std::int32_t from;
  std::function<void(const test::SetupWindow&)> act;
  std::int32_t to;
  friend void PrintTo(const PageChange& c, std::ostream* os) { *os << c.name; }
};

class PageChanges : public testing::TestWithParam<PageChange> {};

TEST_P(PageChanges, GoToTheirPage) {
  const PageChange& c = GetParam();
  test::SetupWindow w;
  if (Page() != c.from) {
    WriteUnitProperty(ui::kCurrentPage, c.from);
    test::WaitOutDoubleClickTime();
  }
  c.act(w);
  EXPECT_EQ(Page(), c.to);
  for (const units::OnPage& u : units::kPaged) {
    EXPECT_EQ(IsWindowVisible(w.unit(u.unit)) != FALSE, u.page == c.to) << "unit " << u.unit;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, PageChanges,
    testing::Values(
        PageChange{"PressOnCustomLabel", 1, [](const test::SetupWindow& w) { w.Click(units::kCustomLabel); }, 2},
        PageChange{"ClickOnCustomBox", 1, [](const test::SetupWindow& w) { w.Click(units::kCustomBox); }, 2},
        PageChange{"ClickOnBack", 2, [](const test::SetupWindow& w) { w.Click(units::kBack); }, 1},
        // Half a click is no click: the box and the button wait for the release.
        PageChange{"PressOnlyOnCustomBox", 1, [](const test::SetupWindow& w) { test::Press(w.unit(units::kCustomBox)); }, 1},
        PageChange{"PressOnlyOnBack", 2, [](const test::SetupWindow& w) { test::Press(w.unit(units::kBack)); }, 2},
        // A release away from the control cancels the click.
        PageChange{"ReleaseOutsideBack", 2,
                   [](const test::SetupWindow& w) {
                     test::Press(w.unit(units::kBack));
                     SendMessageA(w.unit(units::kBack), WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
                   },
                   2}),
    [](const testing::TestParamInfo<PageChange>& info) { return std::string(info.param.name); });

TEST(PageControl, GoingBackAndForthKeepsTheFolderAndTheOptions) {
  test::SetupWindow w;
  w.Click(units::kCustomBox);
  ASSERT_EQ(Page(), 2);
  test::WaitOutDoubleClickTime();
  Type(w.unit(units::kFolder), "D:\\Apps\\Mine");
  w.Click(units::kDesktopIcon);
  w.Click(units::kAutorun);
  w.Click(units::kBack);
  ASSERT_EQ(Page(), 1);
  test::WaitOutDoubleClickTime();
  test::Press(w.unit(units::kCustomLabel));
  test::Release(w.unit(units::kCustomLabel));
  ASSERT_EQ(Page(), 2);

  EXPECT_EQ(ReadUnitText(ui::kInstallFolder), "D:\\Apps\\Mine");
  EXPECT_EQ(ReadUnitInteger(ui::kDesktopIconChecked), 0);
  EXPECT_EQ(ReadUnitInteger(ui::kStartMenuChecked), 1);
  EXPECT_EQ(ReadUnitInteger(ui::kAutorunChecked), 0);
  EXPECT_EQ(ReadUnitInteger(units::kCustomBoxChecked), 1);
  EXPECT_EQ(ReadUnitInteger(ui::kAgreementChecked), 1);
}

TEST(AgreementBox, GatesOnlyTheQuickInstallButton) {
  RecordingWindow w({"AgreementBoxClicked", "CustomBoxClicked", "BackButtonClicked", "CustomLabelClicked"});
  const Snapshot enabledLook(w.unit(units::kQuickInstall));

  test::Click(w.unit(units::kAgreement));
  EXPECT_EQ(ReadUnitInteger(ui::kAgreementChecked), 0);
  EXPECT_EQ(ReadUnitInteger(ui::kQuickInstallDisabled), 1);
  const Snapshot disabledLook(w.unit(units::kQuickInstall));
  EXPECT_GT(enabledLook.Count(kSkinBlue), 1000);
  EXPECT_EQ(disabledLook.Count(kSkinBlue), 0);

  test::Click(w.unit(units::kQuickInstall));
  test::Click(w.unit(units::kQuickInstall));
  EXPECT_EQ(w.Count("QuickInstallClicked"), 0);

  // The options stay reachable, and installing from them does not ask the agreement box.
  test::Click(w.unit(units::kCustomBox));
  EXPECT_EQ(Page(), 2);
  test::WaitOutDoubleClickTime();
  test::Click(w.unit(units::kBack));
  test::WaitOutDoubleClickTime();
  test::Press(w.unit(units::kCustomLabel));
  test::Release(w.unit(units::kCustomLabel));
  EXPECT_EQ(Page(), 2);
  test::WaitOutDoubleClickTime();
  test::Click(w.unit(units::kInstallNow));
  EXPECT_EQ(w.Count("InstallNowClicked"), 1);
  test::Click(w.unit(units::kBack));
  test::WaitOutDoubleClickTime();

  test::Click(w.unit(units::kAgreement));
  EXPECT_EQ(ReadUnitInteger(ui::kAgreementChecked), 1);
  EXPECT_EQ(ReadUnitInteger(ui::kQuickInstallDisabled), 0);
  EXPECT_TRUE(Snapshot(w.unit(units::kQuickInstall)) == enabledLook);
  test::Click(w.unit(units::kQuickInstall));
  EXPECT_EQ(w.Count("QuickInstallClicked"), 1);
}

// The box flips and redraws before the program hears of the click, so the handler sees
// the new state both in the property and on the screen.
TEST(CustomBox, EveryClickFlipsTheTickAndOpensTheOptions) {
  RecordingWindow w({"CustomBoxClicked", "BackButtonClicked"});
  HWND box = w.unit(units::kCustomBox);
  std::vector<std::int32_t> seenState;
  std::vector<bool> seenTick;
  w.OnCall([&](const windowtest::HandlerCall& call) {
    if (call.handler != "CustomBoxClicked") return;
    seenState.push_back(ReadUnitInteger(units::kCustomBoxChecked));
    seenTick.push_back(Snapshot(box).Count(kSkinBlue) > 0);
  });
  ASSERT_EQ(ReadUnitInteger(units::kCustomBoxChecked), 0);
  for (int click = 1; click <= 4; ++click) {
    test::Click(box);
    EXPECT_EQ(Page(), 2) << click;
    test::WaitOutDoubleClickTime();
    test::Click(w.unit(units::kBack));
    ASSERT_EQ(Page(), 1) << click;
    test::WaitOutDoubleClickTime();
    EXPECT_EQ(ReadUnitInteger(units::kCustomBoxChecked), click % 2) << click;
  }
  EXPECT_EQ(seenState, (std::vector<std::int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(seenTick, (std::vector<bool>{true, false, true, false}));
}

TEST(CustomLabel, EveryPressOpensTheOptionsBeforeTheRelease) {
  RecordingWindow w({"CustomLabelClicked"});
  HWND label = w.unit(units::kCustomLabel);
  RECT r;
  GetClientRect(label, &r);
  for (int press = 1; press <= 2; ++press) {
    if (Page() != 1) {
      WriteUnitProperty(ui::kCurrentPage, std::int32_t{1});
      test::WaitOutDoubleClickTime();
    }
    test::Press(label);
    EXPECT_EQ(Page(), 2) << press;
    ASSERT_EQ(w.Count("CustomLabelClicked"), press);
    const windowtest::HandlerCall last = w.Calls().back();
    // The pointer position (two 16-bit coordinates) and the button state.
    EXPECT_EQ(last.args, (std::vector<std::intptr_t>{MAKELPARAM(r.right / 2, r.bottom / 2), MK_LBUTTON}));
    test::Release(label);
    EXPECT_EQ(w.Count("CustomLabelClicked"), press);
  }
}

// The licence link has no handler: a press only changes its colour.
TEST(LicenceLink, PressOnlyChangesItsColour) {
  RecordingWindow w({"AgreementBoxClicked", "CustomBoxClicked", "BackButtonClicked", "CustomLabelClicked",
                     "BrowseButtonClicked"});
  w.ClearCalls();
  HWND link = w.unit(units::kLicenceLink);
  const std::string folder = ReadUnitText(ui::kInstallFolder);

  const Snapshot normal(link);
  EXPECT_GT(normal.Count(kLinkBlue), 0);
  EXPECT_EQ(normal.Count(kLinkPressed), 0);

  SendMessageA(link, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  const Snapshot hover(link);
  EXPECT_GT(hover.Count(kLinkHover), 0);
  EXPECT_EQ(hover.Count(kLinkBlue), 0);

  test::Press(link);
  const Snapshot pressed(link);
  EXPECT_GT(pressed.Count(kLinkPressed), 0);
  EXPECT_EQ(pressed.Count(kLinkBlue), 0);
  EXPECT_EQ(pressed.Count(kLinkHover), 0);
  test::Release(link);
  SendMessageA(link, WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(Snapshot(link) == normal);

  EXPECT_TRUE(w.Calls().empty());
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(ReadUnitInteger(ui::kAgreementChecked), 1);
  EXPECT_EQ(ReadUnitInteger(ui::kQuickInstallDisabled), 0);
  EXPECT_EQ(ReadUnitInteger(units::kCustomBoxChecked), 0);
  EXPECT_EQ(ReadUnitText(ui::kInstallFolder), folder);
}

// An install in this process writes the Uninstall entry; it goes before and after.
class UninstallEntryRemoved {
 public:
  UninstallEntryRemoved() { Remove(); }
  ~UninstallEntryRemoved() { Remove(); }

 private:
  static void Remove() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath); }
};

// Installs made here create no shortcut and no autorun value.
void UncheckOptions() {
  WriteUnitProperty(ui::kDesktopIconChecked, std::int32_t{0});
  WriteUnitProperty(ui::kStartMenuChecked, std::int32_t{0});
  WriteUnitProperty(ui::kAutorunChecked, std::int32_t{0});
}

// Types on the keyboard as a person does (the system sends the keys to the focus) and
// returns every window that a key message reached.
std::vector<HWND> TypeKeys(const std::vector<WORD>& keys) {
  std::vector<INPUT> input;
  for (WORD key : keys) {
    for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = key;
      i.ki.dwFlags = flags;
      input.push_back(i);
    }
  }
  SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
  std::vector<HWND> reached;
  const DWORD start = GetTickCount();
  MSG msg;
  do {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) reached.push_back(msg.hwnd);
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (GetTickCount() - start < 300);
  return reached;
}

struct FocusRoad {
  const char* name;
  std::function<void(RecordingWindow&)> changePage;
  std::int32_t to;
  friend void PrintTo(const FocusRoad& c, std::ostream* os) { *os << c.name; }
};

class KeysAfterAPageChange : public testing::TestWithParam<FocusRoad> {};

// The user clicks into the folder field, the page changes, the user types: no key reaches
// the hidden field (or any hidden control), and the folder stays as it was.
TEST_P(KeysAfterAPageChange, ReachNoHiddenControl) {
  const FocusRoad& c = GetParam();
  test::ScratchFolder scratch("keys");
  const Text folder = scratch / "Varnelo收款播报";
  UninstallEntryRemoved entry;
  RecordingWindow w({"BackButtonClicked", "InstallNowClicked", "UnzipProgressReported"});
  UncheckOptions();
  WriteUnitProperty(ui::kInstallFolder, folder);
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kOptionsPage});
  test::WaitOutDoubleClickTime();
  SetForegroundWindow(w.window());
  HWND field = FieldOf(w.unit(units::kFolder));
  test::Click(field);
  ASSERT_EQ(GetFocus(), field);

  c.changePage(w);
  ASSERT_EQ(Page(), c.to);
  const std::vector<HWND> reached = TypeKeys({'X', VK_SPACE, VK_BACK, VK_BACK, 'Y'});

  ASSERT_FALSE(reached.empty()) << "the keys reached no window of this thread";
  int hidden = 0;
  for (HWND h : reached) hidden += IsWindowVisible(h) ? 0 : 1;
  EXPECT_EQ(hidden, 0) << "key messages that reached a hidden window";
  EXPECT_EQ(ReadUnitText(ui::kInstallFolder), folder);
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kOptionsPage});
  char shown[MAX_PATH] = {};
  GetWindowTextA(field, shown, MAX_PATH);
  EXPECT_EQ(Text(shown), folder);
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, KeysAfterAPageChange,
    testing::Values(FocusRoad{"Back", [](RecordingWindow& w) { test::Click(w.unit(units::kBack)); }, ui::kWelcomePage},
                    FocusRoad{"InstallNow", [](RecordingWindow& w) { test::Click(w.unit(units::kInstallNow)); },
                              ui::kFinishPage},
                    FocusRoad{"WrittenWelcome",
                              [](RecordingWindow&) { WriteUnitProperty(ui::kCurrentPage, std::int32_t{1}); }, 1},
                    FocusRoad{"WrittenProgress",
                              [](RecordingWindow&) { WriteUnitProperty(ui::kCurrentPage, std::int32_t{3}); }, 3},
                    FocusRoad{"WrittenFinish",
                              [](RecordingWindow&) { WriteUnitProperty(ui::kCurrentPage, std::int32_t{4}); }, 4}),
    [](const testing::TestParamInfo<FocusRoad>& info) { return std::string(info.param.name); });

// A press and its release at a point of a control, through the queue as the mouse's come.
void PostClick(HWND control, POINT at, UINT press) {
  PostMessageA(control, press, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

struct SecondPress {
  const char* name;
  bool wellApart;  // made after the double-click time, or at once
  UINT message;    // a window class that takes double-clicks gets WM_LBUTTONDBLCLK
  int installs;
  friend void PrintTo(const SecondPress& c, std::ostream* os) { *os << c.name; }
};

class DoubleClickOnCustomLabel : public testing::TestWithParam<SecondPress> {};

// The label changes the page on the first press; the second press of a double-click lands
// on "立即安装", which lies beneath the label on the options page.
TEST_P(DoubleClickOnCustomLabel, SecondPressInstallsOnlyWhenWellApart) {
  const SecondPress& c = GetParam();
  RecordingWindow w({"CustomLabelClicked"});
  HWND label = w.unit(units::kCustomLabel);
  HWND pages = w.unit(units::kPages);
  RECT r;
  GetClientRect(label, &r);
  POINT middle{r.right / 2, r.bottom / 2};
  MapWindowPoints(label, pages, &middle, 1);

  test::Click(label);
  ASSERT_EQ(Page(), ui::kOptionsPage);
  HWND beneath = ChildWindowFromPointEx(pages, middle, CWP_SKIPINVISIBLE);
  ASSERT_EQ(beneath, w.unit(units::kInstallNow));
  if (c.wellApart) test::WaitOutDoubleClickTime();
  POINT at = middle;
  MapWindowPoints(pages, beneath, &at, 1);
  PostClick(beneath, at, c.message);
  w.Pump();

  EXPECT_EQ(w.Count("CustomLabelClicked"), 1);
  EXPECT_EQ(w.Count("InstallNowClicked"), c.installs);
}

INSTANTIATE_TEST_SUITE_P(SetupWindow, DoubleClickOnCustomLabel,
                         testing::Values(SecondPress{"WithinTheDoubleClickTime", false, WM_LBUTTONDOWN, 0},
                                         SecondPress{"AsDoubleClickMessage", false, WM_LBUTTONDBLCLK, 0},
                                         SecondPress{"WellApart", true, WM_LBUTTONDOWN, 1}),
                         [](const testing::TestParamInfo<SecondPress>& info) { return std::string(info.param.name); });

// A click made while the install runs waits in the queue until the install handler
// returns; by then the finish page shows "立即体验" where the click was made.
TEST(LaunchButton, AClickQueuedDuringTheInstallStartsNothing) {
  test::ScratchFolder scratch("queued");
  UninstallEntryRemoved entry;
  RecordingWindow w({"QuickInstallClicked", "UnzipProgressReported"});
  UncheckOptions();
  WriteUnitProperty(ui::kInstallFolder, scratch / "Varnelo收款播报");
  HWND launch = w.unit(units::kLaunch);
  RECT r;
  GetClientRect(launch, &r);
  const POINT middle{r.right / 2, r.bottom / 2};
  bool queued = false;
  w.OnCall([&](const windowtest::HandlerCall& call) {
    if (call.handler != "UnzipProgressReported" || queued || call.args.at(0) == 100) return;
    PostClick(launch, middle, WM_LBUTTONDOWN);
    queued = true;
  });

  test::Click(w.unit(units::kQuickInstall));
  ASSERT_TRUE(queued);
  ASSERT_EQ(Page(), ui::kFinishPage);
  w.Pump();
  EXPECT_EQ(w.Count("LaunchButtonClicked"), 0);

  test::WaitOutDoubleClickTime();
  test::Click(launch);
  EXPECT_EQ(w.Count("LaunchButtonClicked"), 1);
}

}  // namespace
