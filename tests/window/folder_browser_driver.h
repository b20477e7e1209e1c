// Answers the shell's folder browser the way a person does, from another thread: waits
// for the browser that this process opens, chooses a folder in its tree (and types the
// path where the browser has an edit box) and presses OK, or presses Cancel.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/text.h"

namespace windowtest {

struct BrowserVisit {
  bool opened = false;
  HWND owner = nullptr;
  std::vector<Text> texts;          // the static texts the browser showed
  std::vector<bool> enabledWhileOpen;  // of each watched window
};

class FolderBrowserDriver {
 public:
  // One answer per browser opened: a folder to choose and confirm, or nullopt for Cancel.
  // The enabled state of each `watched` window is noted while the browser is open.
  FolderBrowserDriver(std::vector<HWND> watched, std::vector<std::optional<Text>> answers);
  ~FolderBrowserDriver();
  FolderBrowserDriver(const FolderBrowserDriver&) = delete;
  FolderBrowserDriver& operator=(const FolderBrowserDriver&) = delete;
  // Waits for the driver to finish its answers (or to give up) and returns what it saw.
  std::vector<BrowserVisit> Visits();

 private:
  void Run();
  std::vector<HWND> watched_;
  std::vector<std::optional<Text>> answers_;
  std::vector<BrowserVisit> visits_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace windowtest
