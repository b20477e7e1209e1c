/*
 * Provides scoped fixtures that the start-check tests build around a setup run. Each constructor
 * changes one piece of machine state (a registry value, the system advpack.dll, a Wine drive link,
 * a per-program DLL override, a running program), and its destructor puts that state back.
 * Problems are reported as gtest failures rather than exceptions, so a test continues and can
 * check placed(), started() or root(). Child processes come from test::StartProcess. Drive changes
 * are made by Linux commands that Wine starts, then confirmed by polling the drive type.
 * RunWindowHost and FirstProcessNamed run or find a process and read back what it left.
 */
#include "tests/start/start_fixtures.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <sstream>

#include "resources/texts.h"

namespace start_test {

namespace {

// Lowers only ASCII capitals. A byte of 0x80 or above is taken as the lead of a two-byte
// character, and its next byte is skipped so a trail byte in A..Z is never changed. Example:
// "Setup.EXE" becomes "setup.exe".
Text AsciiLower(Text t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0x80) {
      ++i;  // second byte of a two-byte character
    } else if (c >= 'A' && c <= 'Z') {
      t[i] = static_cast<char>(c + 0x20);
    }
  }
  return t;
}

// Returns empty when the variable is unset or longer than the buffer. When the value does not fit,
// GetEnvironmentVariableA returns the size it needs, which is at least sizeof buf, so the check
// rejects it instead of returning a truncated value.
std::string EnvironmentVariable(const char* name) {
  char buf[MAX_PATH * 2] = {};
  const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// Wine starts Linux programs too, but tells nothing of how they ended: the caller looks
// for the effect.
void StartLinuxCommand(const std::string& commandLine) {
  const test::Child child = test::StartProcess(commandLine);
  if (child.process) CloseHandle(child.process);
}

// Asked each time: the drive list that GetLogicalDrives keeps can lag behind the links.
bool DriveMapped(char letter) {
  // The root needs its trailing backslash; GetDriveTypeA answers DRIVE_NO_ROOT_DIR for a letter
  // with no mapping.
  const char root[] = {letter, ':', '\\', '\0'};
  return GetDriveTypeA(root) != DRIVE_NO_ROOT_DIR;
}

// Polls every 20 ms, 250 times, so it gives the mapping about 5 seconds to appear or disappear
// before returning false.
bool WaitUntil(bool wanted, char letter) {
  for (int i = 0; i < 250; ++i) {
    if (DriveMapped(letter) == wanted) return true;
    Sleep(20);
  }
  return false;
}

}  // namespace

Text DocumentsFolder() {
  char buf[MAX_PATH] = {};
  // Returns empty when the shell cannot give the folder, so callers can tell failure from a path.
  if (!SHGetSpecialFolderPathA(nullptr, buf, CSIDL_PERSONAL, FALSE)) return {};
  Text path = buf;
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

// The earlier DisplayIcon value is saved before it is overwritten, and the destructor restores it.
// keyExisted_ tells the destructor whether to delete the whole key or only restore the value.
RegisteredExePath::RegisteredExePath(const std::optional<std::string>& data, DWORD type) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot open the Uninstall key";
    return;
  }
  keyExisted_ = disposition == REG_OPENED_EXISTING_KEY;
  DWORD size = 0;
  // Reads in two passes: the first call with no buffer gets the type and size, and the second
  // fills the buffer. The resize afterwards keeps only the bytes the second call actually
  // returned.
  if (RegQueryValueExA(key, "DisplayIcon", nullptr, &oldType_, nullptr, &size) == ERROR_SUCCESS) {
    oldData_.resize(size);
    valueExisted_ = RegQueryValueExA(key, "DisplayIcon", nullptr, &oldType_,
                                     reinterpret_cast<BYTE*>(oldData_.data()), &size) == ERROR_SUCCESS;
    oldData_.resize(size);
  }
  if (data) {
    std::string bytes = *data;
    // String types get their terminating zero here, so callers pass plain text. Other types, such
    // as REG_DWORD bytes, are written exactly as given.
    if (type == REG_SZ || type == REG_EXPAND_SZ) bytes.push_back('\0');
    EXPECT_EQ(RegSetValueExA(key, "DisplayIcon", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  } else {
    // With nullopt the value is removed, so the test sees a key without DisplayIcon. A missing
    // value is not treated as an error.
    RegDeleteValueA(key, "DisplayIcon");
  }
  RegCloseKey(key);
}

RegisteredExePath::~RegisteredExePath() {
  // The key was created by this object, so deleting it leaves the registry as it was before.
  if (!keyExisted_) {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath);
    return;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, texts::kUninstallKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  if (valueExisted_) {
    RegSetValueExA(key, "DisplayIcon", 0, oldType_, reinterpret_cast<const BYTE*>(oldData_.data()),
                   static_cast<DWORD>(oldData_.size()));
  } else {
    RegDeleteValueA(key, "DisplayIcon");
  }
  RegCloseKey(key);
}

// Copies start_sleeper.exe under the given name so the running process has that executable name.
// The process is started with the scratch folder as its current directory. folder_ is a member, so
// it is constructed before this body runs and destroyed after the destructor has ended the
// process, when its files can be removed.
RunningCopy::RunningCopy(const Text& exeName, Guard guard) {
  const Text exe = folder_ / exeName;
  if (!CopyFileA((test::TestBinaryDir() + "\\start_sleeper.exe").c_str(), exe.c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy the waiting program";
    return;
  }
  const Text commandLine = "\"" + exe + "\"";
  // The command line is quoted because the scratch path can contain spaces.
  const test::Child child = guard == kDenyTerminate ? test::StartProcessDenyingTerminate(commandLine, folder_.path())
                                                    : test::StartProcess(commandLine, folder_.path());
  process_ = child.process;
  id_ = child.id;
  if (!process_) ADD_FAILURE() << "cannot start the waiting program";
}

RunningCopy::~RunningCopy() {
  if (!process_) return;
  End();
  CloseHandle(process_);
}

// A zero-timeout wait that times out means the process has not ended. Without a handle, the copy
// counts as not running.
bool RunningCopy::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

DWORD RunningCopy::WaitEnded(DWORD timeoutMs) const {
  return process_ ? test::WaitExitCode(process_, timeoutMs) : STILL_ACTIVE;
}

void RunningCopy::End() const {
  if (!Running()) return;
  // Exit code 99 marks a process ended here. The bounded 10-second wait lets the process finish
  // exiting before the handle is closed or the folder is removed.
  TerminateProcess(process_, 99);
  WaitForSingleObject(process_, 10000);
}

void RunningCopy::Vanish() {
  if (!process_) return;
  End();
  CloseHandle(process_);
  // Clearing the handle makes the destructor and Running() treat the copy as gone.
  process_ = nullptr;
}

SystemAdvpack::SystemAdvpack(const Text& fixtureName) {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  // saved_ sits beside the DLL in the system folder, so the move back is a rename on the same
  // volume.
  target_ = Text(system) + "\\advpack.dll";
  saved_ = target_ + ".start-saved";
  // A run that died with the stand-in in place left the original beside it.
  if (test::Exists(saved_)) MoveFileExA(saved_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!MoveFileExA(target_.c_str(), saved_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    ADD_FAILURE() << "cannot set aside " << target_;
    return;
  }
  // placed_ is false when the system DLL could not be set aside, because the constructor returns
  // before this line.
  placed_ = CopyFileA((test::TestBinaryDir() + "\\" + fixtureName).c_str(), target_.c_str(), FALSE) != FALSE;
  if (!placed_) ADD_FAILURE() << "cannot place " << fixtureName;
}

SystemAdvpack::~SystemAdvpack() {
  if (!test::Exists(saved_)) return;
  if (!MoveFileExA(saved_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    ADD_FAILURE() << "cannot restore " << target_;
  }
}

MappedDrive::MappedDrive(const Text& folder) {
  const std::string prefix = EnvironmentVariable("WINEPREFIX");
  // Only folders on drive C: can be mapped, since C: is taken to be the prefix's drive_c.
  if (prefix.empty() || folder.size() < 3 || (folder[0] != 'C' && folder[0] != 'c') || folder[1] != ':') {
    ADD_FAILURE() << "cannot tell where the folder lies on the Linux side";
    return;
  }
  // Example: prefix "/p" and folder "C:\tmp\a" give "/p/drive_c/tmp\a", which the next line turns
  // into "/p/drive_c/tmp/a".
  std::string target = prefix + "/drive_c/" + folder.substr(3);
  std::replace(target.begin(), target.end(), '\\', '/');
  // Tries letters from w down to m, skipping any letter already mapped. A letter whose link does
  // not show up within the wait is passed over for the next one.
  for (char letter = 'w'; letter >= 'm'; --letter) {
    if (DriveMapped(letter)) continue;
    const std::string link = prefix + "/dosdevices/" + letter + ":";
    StartLinuxCommand("/bin/ln -s \"" + target + "\" \"" + link + "\"");
    if (!WaitUntil(true, letter)) continue;
    link_ = link;
    letter_ = letter;
    // The lower-case letter names the dosdevices link; root_ uses the upper-case form, as in "W:".
    root_ = Text(1, static_cast<char>(letter - 'a' + 'A')) + ":";
    return;
  }
  ADD_FAILURE() << "no free drive letter could be mapped";
}

MappedDrive::~MappedDrive() {
  // link_ is empty only when no letter was mapped, and then nothing is removed.
  if (link_.empty()) return;
  StartLinuxCommand("/bin/rm -f \"" + link_ + "\"");
  if (!WaitUntil(false, letter_)) ADD_FAILURE() << "drive " << root_ << " is still mapped";
}

NativeAdvpackFor::NativeAdvpackFor(const Text& exeName)
    : key_("Software\\Wine\\AppDefaults\\" + exeName) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot write the override for " << exeName;
    return;
  }
  static const char kNative[] = "native";
  // sizeof kNative includes the terminating zero that REG_SZ data carries.
  RegSetValueExA(key, "advpack", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNative), sizeof kNative);
  RegCloseKey(key);
}

// Deletes the whole AppDefaults entry for the program, together with the DllOverrides subkey
// created above.
NativeAdvpackFor::~NativeAdvpackFor() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

std::map<std::string, std::string> RunWindowHost(const Text& folder, const Text& extra) {
  std::map<std::string, std::string> values;
  // The host is copied into the folder and run from there, so the run happens with the folder's
  // contents beside it.
  const Text host = folder + "\\" + kWindowHost;
  if (!CopyFileA((test::TestBinaryDir() + "\\" + kWindowHost).c_str(), host.c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy the window host";
    return values;
  }
  const Text report = folder + "\\report.txt";
  const test::Child child = test::StartProcess("\"" + host + "\" \"" + report + "\" " + extra);
  if (!child.process) {
    ADD_FAILURE() << "cannot start the window host";
    return values;
  }
  // Waits up to 60 seconds. A host that is still running is terminated, and STILL_ACTIVE is then
  // reported as a nonzero exit.
  const DWORD code = test::WaitExitCode(child.process, 60000);
  if (code == STILL_ACTIVE) TerminateProcess(child.process, 1);
  CloseHandle(child.process);
  if (code != 0) {
    ADD_FAILURE() << "the window host ended with " << code;
    return values;
  }
  std::istringstream lines(test::ReadFile(report));
  // Each line is split at its first '=', so a value may itself contain '='. Example:
  // "folder=C:\a=b" gives the key "folder" and the value "C:\a=b". Lines without '=' are skipped,
  // and a repeated name keeps its last value.
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

DWORD FirstProcessNamed(const Text& exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // Returns 0 when the snapshot cannot be taken, which reads the same as no process found.
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  // The loop stops once a match sets found, so the first entry in the snapshot's order wins.
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
    if (AsciiLower(entry.szExeFile) == AsciiLower(exeName)) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace start_test
