// What the finish-step tests read back: registry values, shortcut files, folders.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/support/registry_values.h"

namespace finish_test {

using test::Dword;
using test::KeyExists;
using test::RawValue;
using test::ReadLocalMachineValue;
using test::Sz;

// A shell link file as IShellLinkA reads it back.
struct Shortcut {
  bool loaded = false;
  Text target;
  int showCommand = 0;  // as the file stores it
  Text description;
  Text arguments;
  Text workingFolder;
};
Shortcut ReadShortcut(const Text& linkFile);

// The names in a folder, sorted, without "." and "..".
std::vector<Text> FolderEntries(const Text& folder);

// The size of a file in bytes; -1 when it is missing.
long long SizeOf(const Text& path);

// Held while a test uses what all install tests share: the Uninstall entry, the autorun
// value and the shortcut files of the current user.
class SharedInstallStateLock {
 public:
  SharedInstallStateLock();
  ~SharedInstallStateLock();
  SharedInstallStateLock(const SharedInstallStateLock&) = delete;
  SharedInstallStateLock& operator=(const SharedInstallStateLock&) = delete;

 private:
  HANDLE mutex_;
};

// Points the current user's desktop folder elsewhere until it goes out of scope.
class DesktopRedirect {
 public:
  explicit DesktopRedirect(const Text& folder);
  ~DesktopRedirect();
  DesktopRedirect(const DesktopRedirect&) = delete;
  DesktopRedirect& operator=(const DesktopRedirect&) = delete;

 private:
  struct Saved {
    Text key;
    bool found = false;
    DWORD type = REG_NONE;
    std::string bytes;
  };
  std::vector<Saved> saved_;
};

}  // namespace finish_test
