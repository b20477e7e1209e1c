// The run-time's own errors end the program: its error box, then exit code -1.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "resources/texts.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_support.h"

namespace {

// Gives the fixture's failure mode as its command-line argument, with the full text the error box
// must show for it.
struct RuntimeError {
  const char* mode;
  Text message;  // what the box says
  friend void PrintTo(const RuntimeError& c, std::ostream* os) { *os << c.mode; }
};

class RuntimeErrors : public testing::TestWithParam<RuntimeError> {};

TEST_P(RuntimeErrors, ShowTheErrorBoxAndExitWithMinusOne) {
  const RuntimeError& c = GetParam();
  test::Child child =
      test::StartProcess("\"" + test::TestBinaryDir() + "\\window_runtime_error_fixture.exe\" " + c.mode);
  ASSERT_NE(child.process, nullptr);
  // The answerer is set up before the wait, so the box the child shows during the wait is caught;
  // Seen lists the boxes afterwards.
  test::MessageBoxAnswerer answerer(texts::kRuntimeErrorTitle, child.id);
  const DWORD code = test::WaitExitCode(child.process);
  // A child still running when the wait gives up is ended, so none is left behind, and the
  // exit-code check below then fails.
  if (code == STILL_ACTIVE) TerminateProcess(child.process, 1);
  CloseHandle(child.process);
  // Exit code -1, read as an unsigned DWORD, is 0xFFFFFFFF.
  EXPECT_EQ(code, 0xFFFFFFFFu);
  const std::vector<test::MessageBoxView> seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    DllCommands, RuntimeErrors,
    testing::Values(
        RuntimeError{"missing-function", Text(texts::kDllFunctionNotFound) + "kernel32.dll VarneloNoSuchFunction"},
        RuntimeError{"missing-library", Text(texts::kDllNotFound) + "varnelo_no_such_library.dll"},
        RuntimeError{"unbound-handler", Text(texts::kHandlerNotFound) + "SetupWindowCreated"}),
    [](const testing::TestParamInfo<RuntimeError>& info) {
      std::string name = info.param.mode;
      // gtest names take only letters, digits and underscores, so "missing-function" becomes
      // "missing_function".
      for (char& ch : name) ch = ch == '-' ? '_' : ch;
      return name;
    });

}  // namespace
