// Shows the setup window on its finish page with the install folder given as the first
// argument and presses the launch button. The button's handler ends this process; the
// exit codes 2 and 3 say that it was not reached or did not end it.
#include <windows.h>

#include "platform/property.h"
#include "setup/controls.h"
#include "tests/payload/recording_window.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  payload_test::RecordingWindow window;
  WriteUnitProperty(ui::kInstallFolder, Text(argv[1]));
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{ui::kFinishPage});
  test::WaitOutDoubleClickTime();  // a user's click comes after the page shows
  constexpr std::uint32_t kLaunchButton = 369164346;  // 超级按钮EX1, "立即体验"
  if (!window.unit(kLaunchButton)) return 2;
  window.Click(kLaunchButton);
  return 3;
}
