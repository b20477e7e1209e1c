// Builds the setup window in this process, answers the boxes of the start checks with OK,
// and writes what it saw, one "name=value" line each, to the file named on the command line:
//   seen       the number of boxes titled "信息：" answered while the window was created
//   message    the text of the first of them
//   icon       of the last of them: "information" when it shows exactly the system's
//              information icon, "none" without an icon, "other" for any other icon
//   buttons    of the last of them: "ok", "okcancel", or "other"
//   alive      1 when the window still existed after its created handler had returned
//   folder     the install folder the handler left in the window
//   closed     1 when the window was gone after the queued messages had been handled
// A second argument "veto" keeps every dialog box of this thread from being created, so
// that a message box cannot show.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_support.h"

namespace {

const char* IconKind(const test::MessageBoxView& view) {
  if (!view.icon) return "none";
  return view.iconHandle == LoadIconA(nullptr, IDI_INFORMATION) ? "information" : "other";
}

const char* ButtonKind(const test::MessageBoxView& view) {
  if (view.otherButtons || !view.okButton) return "other";
  return view.cancelButton ? "okcancel" : "ok";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  const std::string reportPath = __argv[1];
  const bool veto = __argc > 2 && std::strcmp(__argv[2], "veto") == 0;
  HHOOK hook = veto ? SetWindowsHookExA(WH_CBT, &test::VetoDialogs, nullptr, GetCurrentThreadId()) : nullptr;
  if (veto && hook == nullptr) return 3;
  std::string report;
  {
    test::MessageBoxAnswerer answerer;
    test::SetupWindow window;
    if (hook) UnhookWindowsHookEx(hook);
    const std::vector<test::MessageBoxView> seen = answerer.Seen();
    report += "seen=" + std::to_string(seen.size()) + "\n";
    report += "message=" + (seen.empty() ? Text{} : seen.front().text) + "\n";
    if (!seen.empty()) {
      report += std::string("icon=") + IconKind(seen.back()) + "\n";
      report += std::string("buttons=") + ButtonKind(seen.back()) + "\n";
    }
    report += std::string("alive=") + (window.Alive() ? "1" : "0") + "\n";
    report += "folder=" + ReadUnitText(ui::kInstallFolder) + "\n";
    window.Pump(1000);
    report += std::string("closed=") + (window.Alive() ? "0" : "1") + "\n";
  }
  return test::WriteFile(reportPath, report) ? 0 : 1;
}
