// The run-time that hosts the setup window: start, the window itself, event dispatch and
// the end of the window.
#include <gtest/gtest.h>

#include <objbase.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/property.h"
#include "platform/runtime.h"
#include "platform/unit_event.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "setup/handler_table.h"
#include "tests/support/test_support.h"
#include "tests/window/pixels.h"
#include "tests/window/recording_window.h"
#include "tests/window/units.h"

namespace {

using windowtest::HandlerCall;
using windowtest::RecordingWindow;
using windowtest::Snapshot;

TEST(Runtime, StartMakesTheProgramsFolderCurrentAndInitialisesCom) {
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  StartRuntime(kSetupHandlers, kSetupHandlerCount);
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  // COM is already initialised on this thread, as a single-threaded apartment.
  const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(again)) CoUninitialize();
  // Results are captured before shutdown and checked after it, so the run-time is always shut
  // down, even when a check fails.
  ShutdownRuntime();
  EXPECT_STRCASEEQ(current, test::TestBinaryDir().c_str());
  EXPECT_EQ(again, S_FALSE);
}

// The program's folder becomes current whatever folder the program was started in, also
// when the program lies in a drive's root, where its folder is the drive ("C:") alone.
TEST(Runtime, StartMakesTheProgramsFolderCurrentInADrivesRoot) {
  test::ScratchFolder scratch("start");
  const Text fixture = test::TestBinaryDir() + "\\window_start_fixture.exe";
  // The process id in the name keeps concurrent runs from writing the same file in the drive's
  // root.
  const Text inRoot = "C:\\varnelo_start_fixture_" + std::to_string(GetCurrentProcessId()) + ".exe";
  ASSERT_TRUE(CopyFileA(fixture.c_str(), inRoot.c_str(), FALSE));
  const struct {
    Text program;
    Text expected;
  } cases[] = {{fixture, test::TestBinaryDir()}, {inRoot, "C:\\"}};
  for (const auto& c : cases) {
    const Text report = scratch / "current.txt";
    // Each child starts in C:\windows and gets the report path as its argument; the file is read
    // back after the child exits with code 0.
    test::Child child = test::StartProcess("\"" + c.program + "\" \"" + report + "\"", "C:\\windows");
    ASSERT_NE(child.process, nullptr) << c.program;
    EXPECT_EQ(test::WaitExitCode(child.process), 0u) << c.program;
    CloseHandle(child.process);
    EXPECT_STRCASEEQ(test::ReadFile(report).c_str(), c.expected.c_str()) << c.program;
  }
  // The copy in the root is removed only if no ASSERT failed, since ASSERT_NE returns from the
  // test.
  DeleteFileA(inRoot.c_str());
}

// Event 0 of the window comes once, when the window shows and every control is there in
// its start state.
TEST(Runtime, WindowCreatedComesOnceWithEveryControlInPlace) {
  int createdCalls = 0;
  std::vector<std::uint32_t> missing;
  bool shown = false;
  std::int32_t page = 0, agreement = -1, customBox = -1, desktop = -1, startMenu = -1, autorun = -1, progress = -1,
               disabled = -1;
  Text folder;
  // The hook runs on the window's thread when the created handler is reached, so state is read as
  // it stands at that moment. The -1 starting values make a call that never came show up as a
  // mismatch.
  auto atCreation = [&](const HandlerCall& call) {
    if (call.handler != "SetupWindowCreated") return;
    ++createdCalls;
    for (const units::OnPage& u : units::kPaged) {
      if (!UnitHandle(ui::kSetupWindow, u.unit)) missing.push_back(u.unit);
    }
    // The logo is not in kPaged, so it is checked on its own.
    if (!UnitHandle(ui::kSetupWindow, units::kLogo)) missing.push_back(units::kLogo);
    shown = IsWindowVisible(WindowHandle(ui::kSetupWindow)) != FALSE;
    page = ReadUnitInteger(ui::kCurrentPage);
    agreement = ReadUnitInteger(ui::kAgreementChecked);
    customBox = ReadUnitInteger(units::kCustomBoxChecked);
    desktop = ReadUnitInteger(ui::kDesktopIconChecked);
    startMenu = ReadUnitInteger(ui::kStartMenuChecked);
    autorun = ReadUnitInteger(ui::kAutorunChecked);
    progress = ReadUnitInteger(ui::kProgressPosition);
    disabled = ReadUnitInteger(ui::kQuickInstallDisabled);
    folder = ReadUnitText(ui::kInstallFolder);
  };
  RecordingWindow w({}, {}, atCreation);
  w.Pump(200);
  EXPECT_EQ(createdCalls, 1);
  // front() is evaluated only on failure, when missing has an entry.
  EXPECT_TRUE(missing.empty()) << missing.front();
  EXPECT_TRUE(shown);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(agreement, 1);
  EXPECT_EQ(customBox, 0);
  EXPECT_EQ(desktop, 1);
  EXPECT_EQ(startMenu, 1);
  EXPECT_EQ(autorun, 1);
  EXPECT_EQ(progress, 0);
  EXPECT_EQ(disabled, 0);
  EXPECT_EQ(folder, "C:\\Program Files (x86)");
}

TEST(Runtime, WindowHasTheSkinsShapeAndIsCentred) {
  RecordingWindow w;
  HWND window = w.window();
  RECT r;
  GetWindowRect(window, &r);
  // The outer size is 560 by 419, centred as (screen - size) / 2. On a 1920 by 1080 screen that
  // puts the left edge at 680 and the top at 661 / 2 = 330.
  EXPECT_EQ(r.right - r.left, 560);
  EXPECT_EQ(r.bottom - r.top, 419);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 560) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 419) / 2);
  char text[64] = {};
  GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ(text, "Lorv");
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0) << "the skin draws the title area";
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // Both the large and the small icon must be set.
  EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST(Runtime, LogoShowsItsPicture) {
  RecordingWindow w;
  const Snapshot logo(w.unit(units::kLogo));
  ASSERT_EQ(logo.width(), 177);
  ASSERT_EQ(logo.height(), 152);
  // The monitor fills most of the control.
  EXPECT_GT(logo.Ink(), 177 * 152 / 3);
}

// Where the skin puts its title-area buttons: 40 pixels each at the right of the title.
void ClickSkin(HWND window, int x, int y) {
  // The messages are sent, not posted, so the skin handles the press and release before this
  // returns. lParam holds client coordinates.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST(Runtime, SkinMinimizesAndTakesItsTitleAreaForTheCaption) {
  RecordingWindow w;
  HWND window = w.window();
  auto hit = [&](int x, int y) {
    RECT r;
    GetWindowRect(window, &r);
    // WM_NCHITTEST takes screen coordinates, so the offsets are added to the window's top-left
    // corner.
    return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y));
  };
  EXPECT_EQ(hit(200, 15), HTCAPTION);
  EXPECT_EQ(hit(200, 100), HTCLIENT);
  // With 40-pixel buttons at the right of a 560-pixel title, x = 540 falls in the close button and
  // x = 500 in the minimise button.
  EXPECT_NE(hit(560 - 20, 15), HTCAPTION);  // close
  EXPECT_NE(hit(560 - 60, 15), HTCAPTION);  // minimize
  ClickSkin(window, 560 - 60, 15);
  w.Pump(100);
  EXPECT_TRUE(IsIconic(window));
  // Minimising must not raise the closing event.
  EXPECT_EQ(w.Count("SetupWindowClosing"), 0);
}

struct Closing {
  const char* name;
  std::function<void(HWND)> close;
  friend void PrintTo(const Closing& c, std::ostream* os) { *os << c.name; }
};

class WindowCloses : public testing::TestWithParam<Closing> {};

// However the window goes, event 2 comes once and the message loop returns.
TEST_P(WindowCloses, RaiseClosingOnceAndEndTheLoop) {
  RecordingWindow w;
  HWND window = w.window();
  GetParam().close(window);
  EXPECT_EQ(w.Count("SetupWindowClosing"), 0) << "the close is only posted";
  EXPECT_TRUE(IsWindow(window));
  // Each way of closing leaves the window alive until the loop dispatches the close, and the loop
  // must return once the window is gone.
  RunMessageLoop();
  EXPECT_EQ(w.Count("SetupWindowClosing"), 1);
  EXPECT_FALSE(IsWindow(window));
  // The run-time must forget the handle once the window is destroyed.
  EXPECT_EQ(WindowHandle(ui::kSetupWindow), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, WindowCloses,
    testing::Values(Closing{"ByTheProgram", [](HWND) { DestroyUnitWindow(ui::kSetupWindow); }},
                    Closing{"BySkinCloseButton", [](HWND window) { ClickSkin(window, 560 - 20, 15); }},
                    Closing{"BySystemCommand",
                            [](HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

TEST(Runtime, EventsReachTheirBoundHandlerWithArgumentsAndResult) {
  // UnzipProgressReported gets the canned result 7 and does not run. Nothing is passed through, so
  // BackButtonClicked is only recorded.
  RecordingWindow w({}, {{"UnzipProgressReported", 7}});
  w.ClearCalls();

  UnitEvent progress{ui::kSetupWindow, ui::kArchiveUnit, 1, {33}};
  // Event 1 of the archive unit is bound, so it returns true and carries back 7; its single
  // argument 33 is recorded.
  EXPECT_TRUE(RaiseUnitEvent(progress));
  EXPECT_TRUE(progress.hasResult);
  EXPECT_EQ(progress.result, 7);

  UnitEvent click{ui::kSetupWindow, units::kBack, 0, {}};
  // The handler is reached and recorded as the second call, yet the call returns false because no
  // result was given.
  EXPECT_FALSE(RaiseUnitEvent(click));
  EXPECT_FALSE(click.hasResult);

  // Events that the template does not bind: another event of a bound unit, an unbound
  // unit, another window.
  for (UnitEvent unbound : {UnitEvent{ui::kSetupWindow, ui::kArchiveUnit, 2, {1}},
                            UnitEvent{ui::kSetupWindow, units::kLicenceLink, 4, {1, 1}},
                            UnitEvent{ui::kSetupWindow + 1, units::kBack, 0, {}}}) {
    EXPECT_FALSE(RaiseUnitEvent(unbound));
  }

  const auto calls = w.Calls();
  // Only the two bound events reach the recorder; the three unbound ones add nothing.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].handler, "UnzipProgressReported");
  EXPECT_EQ(calls[0].args, std::vector<std::intptr_t>{33});
  EXPECT_EQ(calls[1].handler, "BackButtonClicked");
}

}  // namespace
