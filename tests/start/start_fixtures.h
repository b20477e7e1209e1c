// What the start-check tests set up around a setup run: the registered product path, a
// running copy of the product, a stand-in advpack.dll, a drive letter, a setup copy.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "platform/text.h"
#include "tests/support/test_support.h"

namespace start_test {

// The documents folder of the current user, as the shell gives it, ending in a backslash.
Text DocumentsFolder();

// DisplayIcon of the product's Uninstall key, set for the life of the object (nullopt:
// no such value) and put back as it was afterwards.
class RegisteredExePath {
 public:
  explicit RegisteredExePath(const std::optional<std::string>& data, DWORD type = REG_SZ);
  ~RegisteredExePath();
  RegisteredExePath(const RegisteredExePath&) = delete;
  RegisteredExePath& operator=(const RegisteredExePath&) = delete;

 private:
  bool keyExisted_ = false;
  bool valueExisted_ = false;
  DWORD oldType_ = 0;
  std::string oldData_;
};

// A waiting program copied under `exeName` into a folder of its own and started; ended
// when the object goes. kDenyTerminate starts it so that no one else can open it to end it.
class RunningCopy {
 public:
  enum Guard { kEndable, kDenyTerminate };
  explicit RunningCopy(const Text& exeName, Guard guard = kEndable);
  ~RunningCopy();
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;
  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  bool Running() const;
  // The exit code once it has ended within the time; STILL_ACTIVE otherwise.
  DWORD WaitEnded(DWORD timeoutMs) const;
  void End() const;
  // Ends it and lets go of it, so that it leaves the process list.
  void Vanish();

 private:
  test::ScratchFolder folder_{"start-copy"};
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// One of the stand-in advpack.dll files put in the system folder in place of Wine's; the
// original comes back afterwards. Only programs told to load it (NativeAdvpackFor) do so.
class SystemAdvpack {
 public:
  explicit SystemAdvpack(const Text& fixtureName);
  ~SystemAdvpack();
  SystemAdvpack(const SystemAdvpack&) = delete;
  SystemAdvpack& operator=(const SystemAdvpack&) = delete;
  bool placed() const { return placed_; }

 private:
  Text target_;
  Text saved_;
  bool placed_ = false;
};

// Wine loads the advpack.dll file of the system folder for programs of this file name
// alone (an application override, the per-program form of WINEDLLOVERRIDES=advpack=n,
// which Wine does not take from a Windows parent's environment block).
class NativeAdvpackFor {
 public:
  explicit NativeAdvpackFor(const Text& exeName);
  ~NativeAdvpackFor();
  NativeAdvpackFor(const NativeAdvpackFor&) = delete;
  NativeAdvpackFor& operator=(const NativeAdvpackFor&) = delete;

 private:
  Text key_;
};

// A free drive letter mapped to a folder; unmapped when the object goes.
class MappedDrive {
 public:
  explicit MappedDrive(const Text& folder);
  ~MappedDrive();
  MappedDrive(const MappedDrive&) = delete;
  MappedDrive& operator=(const MappedDrive&) = delete;
  // "X:", or empty when no letter could be mapped.
  const Text& root() const { return root_; }

 private:
  Text root_;
  std::string link_;
  char letter_ = 0;
};

inline const char kWindowHost[] = "start_window_host.exe";

// Copies start_window_host.exe into the folder, runs it there with a report file and the
// extra arguments, and gives the values it reported (none when it failed; the test fails).
std::map<std::string, std::string> RunWindowHost(const Text& folder, const Text& extra = {});

// The id of the first process in the system's list whose executable name, compared
// without regard to ASCII case, is `exeName`; 0 when none.
DWORD FirstProcessNamed(const Text& exeName);

}  // namespace start_test
