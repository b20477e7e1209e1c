#include "setup/process_lookup.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/handles.h"
#include "platform/text_commands.h"
#include "setup/dll_commands.h"

namespace {

static_assert(std::is_same_v<decltype(PROCESSENTRY32::szExeFile), CHAR[MAX_PATH]>,
              "the process list is read in its ANSI form");
// The shipped 32-bit program hands the system this record; the tests only run the 64-bit one.
static_assert(sizeof(void*) != 4 || (sizeof(PROCESSENTRY32) == 296 && offsetof(PROCESSENTRY32, szExeFile) == 36),
              "the 32-bit process entry record");

void CloseThroughDll(HANDLE handle) { dll::CloseHandle(handle); }

// A snapshot that failed is INVALID_HANDLE_VALUE; a process that could not be opened is null.
using SnapshotHandle = UniqueHandleOf<HANDLE, CloseThroughDll, handles_detail::InvalidFileHandle>;
using ProcessHandle = UniqueHandleOf<HANDLE, CloseThroughDll, handles_detail::NullHandle>;

// The executable's file name up to its first zero byte, also when the record holds none.
Text EntryExeName(const PROCESSENTRY32& entry) {
  const char* name = entry.szExeFile;
  std::size_t length = 0;
  while (length < sizeof entry.szExeFile && name[length] != '\0') ++length;
  return Text(name, length);
}

// Equal when the bytes agree up to the terminating zero.
bool SameText(const Text& a, const Text& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

// One walk over the system's process list, in its order.
class ProcessWalk {
 public:
  explicit ProcessWalk(DWORD snapshotFlags) : snapshot_(dll::CreateToolhelp32Snapshot(snapshotFlags, 0)) {
    entry_.dwSize = sizeof entry_;
    listed_ = snapshot_ && dll::Process32First(snapshot_.get(), &entry_);
  }
  bool taken() const { return static_cast<bool>(snapshot_); }
  bool listed() const { return listed_; }
  const PROCESSENTRY32& entry() const { return entry_; }
  void Next() { listed_ = dll::Process32Next(snapshot_.get(), &entry_) != FALSE; }

 private:
  SnapshotHandle snapshot_;
  PROCESSENTRY32 entry_{};
  bool listed_ = false;
};

// Whether the listed process is another than the program's own and carries the name;
// without regard to case, `searched` comes lower-cased.
bool IsOtherProcessNamed(const PROCESSENTRY32& entry, const Text& searched, bool exact, std::uint32_t own) {
  if (entry.th32ProcessID == own) return false;
  return SameText(exact ? EntryExeName(entry) : ToLowerCase(EntryExeName(entry)), searched);
}

// The process opened with `access` and ended with exit code 0; empty when it could not be
// opened or ended.
ProcessHandle OpenAndEnd(std::uint32_t processId, DWORD access) {
  ProcessHandle process(dll::OpenProcess(access, FALSE, processId));
  if (process && dll::TerminateProcess(process.get(), 0) != TRUE) process.reset();
  return process;
}

}  // namespace

bool IsProcessRunning(Text& exeName, std::optional<bool> caseSensitive) {
  const bool exact = caseSensitive.value_or(false);
  ProcessWalk walk(TH32CS_SNAPALL);
  if (!walk.taken()) return false;
  if (!exact) exeName = ToLowerCase(exeName);
  const std::uint32_t own = CurrentProcessId();
  for (; walk.listed(); walk.Next()) {
    if (IsOtherProcessNamed(walk.entry(), exeName, exact, own)) return true;
  }
  return false;
}

std::uint32_t FindProcessId(const Text& exeName, std::optional<bool> caseSensitive) {
  const bool exact = caseSensitive.value_or(false);
  ProcessWalk walk(TH32CS_SNAPPROCESS);
  const Text searched = exact ? exeName : ToLowerCase(exeName);
  const std::uint32_t own = CurrentProcessId();
  for (; walk.listed(); walk.Next()) {
    if (IsOtherProcessNamed(walk.entry(), searched, exact, own)) return walk.entry().th32ProcessID;
  }
  return 0;
}

bool EndProcessById(std::optional<std::uint32_t> processId) {
  const std::uint32_t id = processId.has_value() ? *processId : CurrentProcessId();
  return static_cast<bool>(OpenAndEnd(id, PROCESS_TERMINATE));
}

void EndProcessesNamed(const Text& exeName, std::uint32_t timeoutMs) {
  const Text searched = ToLowerCase(exeName);
  const std::uint32_t own = CurrentProcessId();
  std::vector<ProcessHandle> ended;
  for (ProcessWalk walk(TH32CS_SNAPPROCESS); walk.listed(); walk.Next()) {
    if (!IsOtherProcessNamed(walk.entry(), searched, false, own)) continue;
    // Waited for on the handle that ended it: its id may name another process once it is gone.
    ProcessHandle process = OpenAndEnd(walk.entry().th32ProcessID, PROCESS_TERMINATE | SYNCHRONIZE);
    if (process) ended.push_back(std::move(process));
  }
  const DWORD start = dll::GetTickCount();
  for (const ProcessHandle& process : ended) {
    const DWORD spent = dll::GetTickCount() - start;
    dll::WaitForSingleObject(process.get(), spent < timeoutMs ? timeoutMs - spent : 0);
  }
}

std::uint32_t CurrentProcessId() { return dll::GetCurrentProcessId(); }
