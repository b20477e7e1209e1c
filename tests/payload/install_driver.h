// Drives the install buttons of the setup window in this process the way a click does,
// and watches the message boxes an install shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/payload/recording_window.h"
#include "tests/support/message_box_probe.h"

namespace payload_test {

constexpr std::uint32_t kQuickInstallButton = 369164317;  // an, "快速安装"
constexpr std::uint32_t kInstallNowButton = 369164331;    // anz, "立即安装"

extern const std::vector<int> kSixEntriesDone;

enum class Button { kQuickInstall, kInstallNow };

const char* ButtonName(Button b);
void PrintTo(Button b, std::ostream* os);
// The page each button lies on, where a failed install returns to.
std::int32_t StartPage(Button b);

// A file of the packed product, and the payload archive's bytes.
std::string PayloadFile(const Text& name);
std::string PayloadBytes();

bool UninstallKeyExists();
void DeleteUninstallKey();
// Places an earlier install's product files in the folder.
void CopyProductFiles(const Text& folder);

// A copy of the product started from the folder and shown, so that its executable is held;
// ended when this goes.
class RunningProduct {
 public:
  explicit RunningProduct(const Text& folder);
  ~RunningProduct();
  RunningProduct(const RunningProduct&) = delete;
  RunningProduct& operator=(const RunningProduct&) = delete;

 private:
  HANDLE process_ = nullptr;
};

// The setup window with the three option boxes cleared, so that an install makes no
// shortcut and no autorun value; the Uninstall entry it writes is removed afterwards.
class Installer {
 public:
  explicit Installer(WindowOptions options = {});
  ~Installer();
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;

  void Press(Button button, const Text& folder);

  RecordingWindow window;
};

// Exactly one box was shown: the install's failure message with the error icon.
void ExpectOneFailureMessage(test::MessageBoxAnswerer& boxes);

}  // namespace payload_test
