#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "setup/process_lookup.h"
#include "tests/support/test_support.h"

namespace {

// The product's executable name; the source is compiled to GBK, so these are GBK bytes.
const Text kProduct = "Varnelo收款播报.exe";
const Text kProductOtherCase = "vARNELO收款播报.EXE";

struct Listed {
  DWORD id;
  Text name;
};

// The system's process list as the tool-help snapshot gives it, in its order.
std::vector<Listed> ProcessList() {
  std::vector<Listed> list;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return list;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    list.push_back({entry.th32ProcessID, entry.szExeFile});
  }
  CloseHandle(snapshot);
  return list;
}

std::optional<Text> ListedName(DWORD id) {
  for (const Listed& p : ProcessList()) {
    if (p.id == id) return p.name;
  }
  return std::nullopt;
}

Text AsciiLower(Text text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return text;
}

// The number of handles this process holds, from the system's handle table.
// (GetProcessHandleCount is no help here: Wine answers 0.)
long OwnHandleCount() {
  struct Entry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT backTrace;
    USHORT typeIndex;
    ULONG attributes;
    ULONG reserved;
  };
  struct Table {
    ULONG_PTR count;
    ULONG_PTR reserved;
    Entry entries[1];
  };
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  constexpr ULONG kExtendedHandleInformation = 64;
  constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004L);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  std::vector<char> buffer(1 << 16);
  LONG status;
  while ((status = query(kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), nullptr)) ==
         kLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return -1;
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  long count = 0;
  for (ULONG_PTR i = 0; i < table->count; ++i) {
    if (table->entries[i].processId == GetCurrentProcessId()) ++count;
  }
  return count;
}

bool StillRunning(HANDLE process) { return WaitForSingleObject(process, 300) == WAIT_TIMEOUT; }

// Starts copies of the waiting fixture under chosen file names, and ends every one of
// them when the test is over, whatever its outcome.
class ProcessTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const test::Child& child : children_) {
      TerminateProcess(child.process, 1);
      WaitForSingleObject(child.process, 10000);
      CloseHandle(child.process);
    }
    children_.clear();
  }

  // The waiter copied into the scratch folder as `fileName` (once per name).
  Text CopyOfWaiter(const Text& fileName) {
    const Text path = folder_ / fileName;
    if (!test::Exists(path)) {
      const Text waiter = test::TestBinaryDir() + "\\process_waiter.exe";
      EXPECT_TRUE(CopyFileA(waiter.c_str(), path.c_str(), TRUE)) << path;
    }
    return path;
  }

  // Starts the waiter as `fileName` and waits until the process list shows it under
  // exactly these bytes.
  test::Child Start(const Text& fileName) {
    const Text path = CopyOfWaiter(fileName);
    test::Child child = test::StartProcess("\"" + path + "\" " + std::to_string(GetCurrentProcessId()));
    EXPECT_NE(child.process, nullptr) << path;
    if (child.process == nullptr) return child;
    children_.push_back(child);
    std::optional<Text> listed;
    for (int i = 0; i < 500 && !(listed = ListedName(child.id)).has_value(); ++i) Sleep(20);
    EXPECT_EQ(listed.value_or("<not listed>"), fileName) << "the process list must report the name's own bytes";
    return child;
  }

  // Runs a copy of the self fixture in `mode`, named so that no other process shares its
  // name, and gives its exit code; one that hangs is ended. EndProcessById calls that could
  // end their caller run there, so that a wrong one cannot end this test with exit code 0.
  static Text SelfName() { return "varnelo-self-" + std::to_string(GetCurrentProcessId()) + ".exe"; }

  DWORD RunSelf(const char* mode, DWORD* id = nullptr) {
    const Text path = folder_ / SelfName();
    if (!test::Exists(path)) {
      const Text fixture = test::TestBinaryDir() + "\\process_self.exe";
      EXPECT_TRUE(CopyFileA(fixture.c_str(), path.c_str(), TRUE)) << path;
    }
    const test::Child child = test::StartProcess("\"" + path + "\" " + mode);
    EXPECT_NE(child.process, nullptr) << path;
    if (child.process == nullptr) return static_cast<DWORD>(-2);
    if (id != nullptr) *id = child.id;
    const DWORD code = test::WaitExitCode(child.process, 30000);
    if (code == STILL_ACTIVE) TerminateProcess(child.process, 1);
    CloseHandle(child.process);
    return code;
  }

  // No other process of the prefix may carry the name, whatever its case.
  static void ExpectNoneNamed(const Text& fileName) {
    for (const Listed& p : ProcessList()) {
      ASSERT_NE(AsciiLower(p.name), AsciiLower(fileName)) << "a process of that name runs already, id " << p.id;
    }
  }

  test::ScratchFolder folder_{"process"};
  std::vector<test::Child> children_;
};

// ---- Name comparison ------------------------------------------------------------------

struct NameCase {
  const char* label;
  Text running;   // file name of the started process
  Text searched;  // the name the lookups are given
  std::optional<bool> caseSensitive;
  bool found;
  bool searchWithFolder = false;  // the searched name carries the process's folder
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class NameMatching : public ProcessTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameMatching, BothLookupsAgree) {
  const NameCase& c = GetParam();
  ExpectNoneNamed(c.running);
  ExpectNoneNamed(c.searched);
  if (HasFatalFailure()) return;
  const test::Child child = Start(c.running);
  ASSERT_NE(child.process, nullptr);

  const Text searched = c.searchWithFolder ? folder_ / c.searched : c.searched;
  Text forIsRunning = searched;
  EXPECT_EQ(IsProcessRunning(forIsRunning, c.caseSensitive), c.found);
  EXPECT_EQ(FindProcessId(searched, c.caseSensitive), c.found ? child.id : 0u);
  EXPECT_TRUE(StillRunning(child.process)) << "a lookup must not end anything";
}

INSTANTIATE_TEST_SUITE_P(
    ProcessLookup, NameMatching,
    ::testing::Values(
        NameCase{"SameBytesWithCase", kProduct, kProduct, true, true},
        NameCase{"OtherCaseWithoutRegard", kProductOtherCase, kProduct, false, true},
        NameCase{"OtherCaseLeftOutMeansWithoutRegard", kProductOtherCase, kProduct, std::nullopt, true},
        NameCase{"OtherCaseWithRegard", kProductOtherCase, kProduct, true, false},
        // The second byte of a two-byte character keeps its case.
        NameCase{"SecondByteNotFoldedWithoutRegard", "varnelo\x81\x41.exe", "varnelo\x81\x61.exe", false, false},
        NameCase{"SecondByteNotFoldedWithRegard", "varnelo\x81\x41.exe", "varnelo\x81\x61.exe", true, false},
        NameCase{"LettersAroundTwoByteCharacterFold", "VARNELO\x81\x41Q.EXE", "varnelo\x81\x41q.exe", false, true},
        // The whole name is compared.
        NameCase{"NameWithoutExtension", kProduct, "Varnelo收款播报", false, false},
        NameCase{"TailOfName", kProduct, "收款播报.exe", false, false},
        NameCase{"NameWithFolder", kProduct, kProduct, false, false, true}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// ---- Finding and ending ---------------------------------------------------------------

TEST_F(ProcessTest, RunningCopyIsFoundAndEndedWithoutRegardToCase) {
  ExpectNoneNamed(kProduct);
  if (HasFatalFailure()) return;
  const test::Child copy = Start(kProductOtherCase);
  ASSERT_NE(copy.process, nullptr);

  Text forIsRunning = kProduct;
  ASSERT_TRUE(IsProcessRunning(forIsRunning));
  EXPECT_EQ(forIsRunning, "varnelo收款播报.exe");
  const Text forFind = kProduct;
  const std::uint32_t id = FindProcessId(forFind);
  EXPECT_EQ(forFind, kProduct);
  ASSERT_EQ(id, copy.id);

  EXPECT_TRUE(EndProcessById(id));
  EXPECT_EQ(test::WaitExitCode(copy.process, 10000), 0u) << "ended with exit code 0";
  Text again = kProduct;
  EXPECT_FALSE(IsProcessRunning(again));
  EXPECT_EQ(FindProcessId(kProduct), 0u);
}

TEST_F(ProcessTest, OnlyTheFirstOfTwoCopiesIsEnded) {
  ExpectNoneNamed(kProduct);
  if (HasFatalFailure()) return;
  const test::Child a = Start(kProduct);
  const test::Child b = Start(kProduct);
  ASSERT_NE(a.process, nullptr);
  ASSERT_NE(b.process, nullptr);

  DWORD first = 0;
  for (const Listed& p : ProcessList()) {
    if (p.id == a.id || p.id == b.id) {
      first = p.id;
      break;
    }
  }
  ASSERT_NE(first, 0u);
  const test::Child& firstCopy = first == a.id ? a : b;
  const test::Child& secondCopy = first == a.id ? b : a;

  ASSERT_EQ(FindProcessId(kProduct), first);
  EXPECT_TRUE(EndProcessById(first));
  EXPECT_EQ(test::WaitExitCode(firstCopy.process, 10000), 0u);
  EXPECT_TRUE(StillRunning(secondCopy.process));
  Text name = kProduct;
  EXPECT_TRUE(IsProcessRunning(name));
  EXPECT_EQ(FindProcessId(kProduct), secondCopy.id);
}

TEST_F(ProcessTest, ProcessThatRefusesToBeEndedIsFoundButNotEnded) {
  ExpectNoneNamed(kProduct);
  if (HasFatalFailure()) return;
  const test::Child copy = test::StartProcessDenyingTerminate(
      "\"" + CopyOfWaiter(kProduct) + "\" " + std::to_string(GetCurrentProcessId()), folder_.path());
  ASSERT_NE(copy.process, nullptr);
  children_.push_back(copy);
  for (int i = 0; i < 500 && !ListedName(copy.id).has_value(); ++i) Sleep(20);

  ASSERT_EQ(FindProcessId(kProduct), copy.id);
  EXPECT_FALSE(EndProcessById(copy.id));
  EXPECT_TRUE(StillRunning(copy.process));
}

// The caller carries the name too, and a copy that refuses to be ended comes first.
TEST_F(ProcessTest, EndProcessesNamedEndsEveryOtherCopyPastOneThatRefuses) {
  const Text name = SelfName();
  const Text upperName = "VARNELO-SELF-" + std::to_string(GetCurrentProcessId()) + ".EXE";
  ExpectNoneNamed(name);
  if (HasFatalFailure()) return;
  // Each name in a folder of its own: the caller's file lies in folder_.
  test::ScratchFolder copies("process-copies");
  test::ScratchFolder otherCaseCopies("process-copies");
  const Text waiter = test::TestBinaryDir() + "\\process_waiter.exe";
  ASSERT_TRUE(CopyFileA(waiter.c_str(), (copies / name).c_str(), TRUE));
  ASSERT_TRUE(CopyFileA(waiter.c_str(), (otherCaseCopies / upperName).c_str(), TRUE));
  const Text parent = " " + std::to_string(GetCurrentProcessId());
  const test::Child refusing = test::StartProcessDenyingTerminate("\"" + copies / name + "\"" + parent);
  const test::Child endable = test::StartProcess("\"" + copies / name + "\"" + parent);
  const test::Child otherCase = test::StartProcess("\"" + otherCaseCopies / upperName + "\"" + parent);
  for (const test::Child& child : {refusing, endable, otherCase}) {
    ASSERT_NE(child.process, nullptr);
    children_.push_back(child);
    for (int i = 0; i < 500 && !ListedName(child.id).has_value(); ++i) Sleep(20);
  }
  const test::Child bystander = Start("varnelo-bystander.exe");
  ASSERT_NE(bystander.process, nullptr);
  std::vector<DWORD> order;
  for (const Listed& p : ProcessList()) {
    if (p.id == refusing.id || p.id == endable.id) order.push_back(p.id);
  }
  ASSERT_EQ(order, (std::vector<DWORD>{refusing.id, endable.id})) << "the refusing copy must be listed first";

  EXPECT_EQ(RunSelf("end-named"), 4u) << "the caller ended itself";
  EXPECT_EQ(test::WaitExitCode(endable.process, 10000), 0u);
  EXPECT_EQ(test::WaitExitCode(otherCase.process, 10000), 0u);
  EXPECT_TRUE(StillRunning(refusing.process));
  EXPECT_TRUE(StillRunning(bystander.process));
  for (const test::Child& child : {refusing, endable, otherCase}) {  // before their folder goes
    TerminateProcess(child.process, 1);
    WaitForSingleObject(child.process, 10000);
  }
}

TEST_F(ProcessTest, NoSuchProcessEndsNothing) {
  const Text absent = "varnelo-absent-" + std::to_string(GetCurrentProcessId()) + ".exe";
  ExpectNoneNamed(absent);
  if (HasFatalFailure()) return;
  const test::Child bystander = Start("varnelo-bystander.exe");
  ASSERT_NE(bystander.process, nullptr);

  Text name = absent;
  EXPECT_FALSE(IsProcessRunning(name));
  EXPECT_EQ(FindProcessId(absent), 0u);
  EXPECT_EQ(RunSelf("zero"), 9u) << "EndProcessById(0) must answer false and end nothing, its caller included";
  EXPECT_TRUE(StillRunning(bystander.process));
}

TEST_F(ProcessTest, CopyGoneBeforeTheIdIsLookedUpIsNotFound) {
  ExpectNoneNamed(kProduct);
  if (HasFatalFailure()) return;
  const test::Child copy = Start(kProduct);
  ASSERT_NE(copy.process, nullptr);

  Text name = kProduct;
  ASSERT_TRUE(IsProcessRunning(name));
  TerminateProcess(copy.process, 5);
  ASSERT_EQ(test::WaitExitCode(copy.process, 10000), 5u);

  EXPECT_EQ(FindProcessId(kProduct), 0u);
}

// ---- The caller's text ----------------------------------------------------------------

struct VariableCase {
  const char* label;
  Text given;
  std::optional<bool> caseSensitive;
  Text afterIsRunning;
};

void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.label; }

class CallerVariable : public ::testing::TestWithParam<VariableCase> {};

// No process carries these names, so the lookups walk the whole list.
TEST_P(CallerVariable, LowerCasedOnlyByIsProcessRunningWithoutRegardToCase) {
  const VariableCase& c = GetParam();
  Text forIsRunning = c.given;
  EXPECT_FALSE(IsProcessRunning(forIsRunning, c.caseSensitive));
  EXPECT_EQ(forIsRunning, c.afterIsRunning);

  const Text forFind = c.given;
  EXPECT_EQ(FindProcessId(forFind, c.caseSensitive), 0u);
  EXPECT_EQ(forFind, c.given);
}

INSTANTIATE_TEST_SUITE_P(
    ProcessLookup, CallerVariable,
    ::testing::Values(
        VariableCase{"LeftOut", "VARNELO-Absent收款播报.EXE", std::nullopt, "varnelo-absent收款播报.exe"},
        VariableCase{"WithoutRegard", "VARNELO-Absent收款播报.EXE", false, "varnelo-absent收款播报.exe"},
        VariableCase{"WithRegard", "VARNELO-Absent收款播报.EXE", true, "VARNELO-Absent收款播报.EXE"},
        // Neither byte of a two-byte character changes; a last lead byte stays as it is.
        VariableCase{"TwoByteCharacters", "ABSENT\x81\x41Z.EXE\xB0", false, "absent\x81\x41z.exe\xB0"}),
    [](const ::testing::TestParamInfo<VariableCase>& info) { return std::string(info.param.label); });

// ---- The program's own process --------------------------------------------------------

TEST_F(ProcessTest, LeftOutIdEndsTheCallingProcessWithExitCodeZero) {
  EXPECT_EQ(RunSelf("end"), 0u) << "7 means EndProcessById came back";
}

TEST_F(ProcessTest, CurrentProcessIdIsTheProcessOwnId) {
  DWORD id = 0;
  const DWORD code = RunSelf("id", &id);
  EXPECT_EQ(code, id);
}

// The caller is never a running copy of itself; another process of its file name is.
TEST_F(ProcessTest, LookupsPassOverTheCallingProcessButFindAnotherOfItsName) {
  EXPECT_EQ(RunSelf("find"), 0u) << "the lookups found the calling process itself";
  // The waiter under the same file name, from a folder of its own.
  test::ScratchFolder otherFolder("process-other");
  const Text otherPath = otherFolder / SelfName();
  ASSERT_TRUE(CopyFileA((test::TestBinaryDir() + "\\process_waiter.exe").c_str(), otherPath.c_str(), TRUE));
  const test::Child other = test::StartProcess("\"" + otherPath + "\" " + std::to_string(GetCurrentProcessId()));
  ASSERT_NE(other.process, nullptr);
  children_.push_back(other);
  for (int i = 0; i < 500 && !ListedName(other.id).has_value(); ++i) Sleep(20);
  EXPECT_EQ(RunSelf(("other " + std::to_string(other.id)).c_str()), 0u)
      << "the lookups did not find the other process of the same name";
  TerminateProcess(other.process, 1);  // before its folder goes
  WaitForSingleObject(other.process, 10000);
}

// ---- Handles --------------------------------------------------------------------------

TEST_F(ProcessTest, EveryPathClosesItsHandles) {
  ExpectNoneNamed(kProduct);
  if (HasFatalFailure()) return;
  const test::Child copy = Start(kProduct);
  ASSERT_NE(copy.process, nullptr);
  const Text absent = "varnelo-absent-" + std::to_string(GetCurrentProcessId()) + ".exe";

  // Ended, but held open here: it can still be opened, so every round opens a process handle.
  const test::Child ended = Start("varnelo-ended.exe");
  ASSERT_NE(ended.process, nullptr);
  TerminateProcess(ended.process, 5);
  ASSERT_EQ(test::WaitExitCode(ended.process, 10000), 5u);

  constexpr int kRounds = 40;
  auto run = [&] {
    for (int i = 0; i < kRounds; ++i) {
      Text found = kProduct;
      Text notFound = absent;
      IsProcessRunning(found);
      IsProcessRunning(notFound, true);
      FindProcessId(kProduct);
      FindProcessId(absent);
      EndProcessById(ended.id);
    }
  };
  run();  // binds the DLL commands
  const long before = OwnHandleCount();
  ASSERT_GT(before, 0);
  run();
  const long after = OwnHandleCount();
  EXPECT_LT(after, before + kRounds / 2) << "handles held grew from " << before << " to " << after;
  EXPECT_TRUE(StillRunning(copy.process));
}

}  // namespace
