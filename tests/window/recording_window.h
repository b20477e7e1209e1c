// The setup window built from its template in this process, with every handler that the
// template binds replaced by a recorder. Chosen handlers of the program still run after
// being recorded, so a test sees both which events reached the program and what the
// program's own handlers did with them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace windowtest {

struct HandlerCall {
  std::string handler;
  std::vector<std::intptr_t> args;
};

class RecordingWindow {
 public:
  // `passThrough`: names of the program's handlers that run after being recorded.
  // `results`: handlers (by name) that give the event this result instead of running.
  // `onCall`: called on the window's thread when a handler is reached, before it runs,
  // from the window's creation on.
  explicit RecordingWindow(std::set<std::string> passThrough = {}, std::map<std::string, std::intptr_t> results = {},
                           std::function<void(const HandlerCall&)> onCall = {});
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND window() const;
  HWND unit(std::uint32_t unit) const;
  std::vector<HandlerCall> Calls() const;
  int Count(const std::string& handler) const;
  void ClearCalls();
  void OnCall(std::function<void(const HandlerCall&)> hook);
  void Pump(DWORD ms = 50) const;
};

}  // namespace windowtest
