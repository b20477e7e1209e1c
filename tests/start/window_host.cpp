// Builds the setup window in this process, answers the boxes of the start checks with OK,
// and writes what it saw, one "name=value" line each, to the file named on the command line:
//   seen       the number of boxes titled "信息：" answered while the window was created
//   message    the text of the first of them
//   alive      1 when the window still existed after its created handler had returned
//   folder     the install folder the handler left in the window
//   closed     1 when the window was gone after the queued messages had been handled
#include <windows.h>

#include <string>

#include "platform/property.h"
#include "resources/texts.h"
#include "setup/controls.h"
#include "tests/support/test_support.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const std::string reportPath = commandLine;
  std::string report;
  {
    test::MessageBoxAnswerer answerer(texts::kMessageBoxTitle, {IDOK, IDOK});
    test::SetupWindow window;
    const std::vector<Text> seen = answerer.Seen();
    report += "seen=" + std::to_string(seen.size()) + "\n";
    report += "message=" + (seen.empty() ? Text{} : seen.front()) + "\n";
    report += std::string("alive=") + (window.Alive() ? "1" : "0") + "\n";
    report += "folder=" + ReadUnitText(ui::kInstallFolder) + "\n";
    window.Pump(1000);
    report += std::string("closed=") + (window.Alive() ? "0" : "1") + "\n";
  }
  return test::WriteFile(reportPath, report) ? 0 : 1;
}
