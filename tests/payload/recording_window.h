// The setup window in this process with the program's handlers, except that every
// progress event of the archive unit is recorded (and shown to an observer) on its way.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace payload_test {

enum class ProgressHandling {
  kProgram,      // recorded, then handled by the program (the bar; the finish steps at 100)
  kRecordOnly,   // recorded, nothing else
  kStopAtFirst,  // recorded; every event answers false, which asks the unpacking to stop
};

struct WindowOptions {
  ProgressHandling progress = ProgressHandling::kProgram;
  bool startChecks = false;  // the created handler's checks; off, it does nothing
  bool loadWindow = true;    // off: the handlers are bound, but no window exists
};

class RecordingWindow {
 public:
  explicit RecordingWindow(WindowOptions options = {});
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  // The percentages of the progress events so far, in order.
  std::vector<int> Events() const;
  // Called inside each progress event, after it was recorded.
  void OnProgress(std::function<void(int)> observer);

  HWND unit(std::uint32_t unit) const;
  // A mouse click in the middle of the unit's window.
  void Click(std::uint32_t unit) const;
  // Destroys the setup window as its close button does in the end.
  void Destroy();
};

}  // namespace payload_test
