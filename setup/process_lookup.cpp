#include "setup/process_lookup.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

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

PROCESSENTRY32 NewEntry() {
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  return entry;
}

}  // namespace

bool IsProcessRunning(Text& exeName, std::optional<bool> caseSensitive) {
  const bool exact = caseSensitive.value_or(false);
  SnapshotHandle snapshot(dll::CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0));
  if (!snapshot) return false;

  const std::uint32_t own = CurrentProcessId();
  PROCESSENTRY32 entry = NewEntry();
  BOOL listed = dll::Process32First(snapshot.get(), &entry);
  if (!exact) exeName = ToLowerCase(exeName);
  while (listed) {
    const Text name = exact ? EntryExeName(entry) : ToLowerCase(EntryExeName(entry));
    if (entry.th32ProcessID != own && SameText(name, exeName)) return true;
    listed = dll::Process32Next(snapshot.get(), &entry);
  }
  return false;
}

std::uint32_t FindProcessId(const Text& exeName, std::optional<bool> caseSensitive) {
  const bool exact = caseSensitive.value_or(false);
  SnapshotHandle snapshot(dll::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;

  const std::uint32_t own = CurrentProcessId();
  PROCESSENTRY32 entry = NewEntry();
  BOOL listed = dll::Process32First(snapshot.get(), &entry);
  while (listed) {
    const bool same = exact ? SameText(EntryExeName(entry), exeName)
                            : SameText(ToLowerCase(EntryExeName(entry)), ToLowerCase(exeName));
    if (same && entry.th32ProcessID != own) return entry.th32ProcessID;
    listed = dll::Process32Next(snapshot.get(), &entry);
  }
  return 0;
}

bool EndProcessById(std::optional<std::uint32_t> processId) {
  const std::uint32_t id = processId.has_value() ? *processId : CurrentProcessId();
  ProcessHandle process(dll::OpenProcess(PROCESS_TERMINATE, FALSE, id));
  if (!process) return false;
  const BOOL ended = dll::TerminateProcess(process.get(), 0);
  return ended == TRUE;
}

bool WaitProcessEnded(std::uint32_t processId, std::uint32_t timeoutMs) {
  ProcessHandle process(dll::OpenProcess(SYNCHRONIZE, FALSE, processId));
  if (!process) return true;
  return dll::WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
}

std::uint32_t CurrentProcessId() { return dll::GetCurrentProcessId(); }
