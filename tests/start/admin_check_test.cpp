// The start checks without administrator rights: stand-in advpack.dll files in the
// system folder, loaded by the programs under test alone.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "resources/texts.h"
#include "tests/start/setup_process.h"
#include "tests/start/start_fixtures.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_support.h"

namespace start_test {
namespace {

// The product's file name, used for the running copy that the setup must leave alone.
const Text kProductExe = texts::kProductExeName;
// The setup copy that loads the stand-in advpack.dll goes by a name of its own.
const Text kNoAdminSetup = "VarneloSetupNoAdmin.exe";
// The registered path whose folder, kRegisteredFolder, the prefill should show.
const Text kRegisteredExe = "C:\\Apps\\Varnelo收款播报\\Varnelo收款播报.exe";
const Text kRegisteredFolder = "C:\\Apps\\Varnelo收款播报";

// One answer of IsNTAdmin that does not mean administrator, with the library built to give it.
struct NotAdmin {
  const char* what;
  const char* fixture;
};
const NotAdmin kNotAdmin[] = {
    {"IsNTAdmin answers 0", "start_advpack_answer0.dll"},
    {"IsNTAdmin answers 2", "start_advpack_answer2.dll"},
};

TEST(AdminCheck, WithoutRightsTheMessageShowsAndThenTheSetupEnds) {
  // The scoped objects of each pass are destroyed at its end, so every case starts with a fresh
  // folder, library and setup process.
  for (const NotAdmin& c : kNotAdmin) {
    SCOPED_TRACE(c.what);
    SystemAdvpack advpack(c.fixture);
    ASSERT_TRUE(advpack.placed());
    NativeAdvpackFor override(kNoAdminSetup);
    test::ScratchFolder folder("start-admin");
    ASSERT_TRUE(CopySetupInto(folder.path(), kNoAdminSetup));
    RegisteredExePath registered(std::nullopt);

    SetupProcess setup(folder.path(), kNoAdminSetup);
    ASSERT_TRUE(setup.started());
    // Waits for the setup's box, records what it shows and answers it with OK.
    const auto view = test::AnswerNextMessageBox(texts::kMessageBoxTitle, IDOK, setup.id());
    ASSERT_TRUE(view.has_value()) << "no administrator message";
    EXPECT_EQ(view->text, texts::kAdminMessage);
    EXPECT_TRUE(view->okButton);
    EXPECT_FALSE(view->cancelButton);
    // A plain OK box: no icon and no owner window.
    EXPECT_FALSE(view->icon);
    EXPECT_EQ(view->owner, nullptr);
    // Exit code 0 within 20 s.
    EXPECT_EQ(setup.WaitExit(20000), 0u) << "the window closes and the setup ends, with no further message";
  }
}

TEST(AdminCheck, WithoutRightsThePrefillStillRunsAndTheWindowGoesOnlyAfterTheHandler) {
  for (const NotAdmin& c : kNotAdmin) {
    SCOPED_TRACE(c.what);
    SystemAdvpack advpack(c.fixture);
    ASSERT_TRUE(advpack.placed());
    NativeAdvpackFor override(kWindowHost);
    test::ScratchFolder folder("start-admin-host");
    RegisteredExePath registered(kRegisteredExe);

    // The host reports what it saw as a map from key to text.
    auto seen = RunWindowHost(folder.path());
    EXPECT_EQ(seen["seen"], "1");
    EXPECT_EQ(seen["message"], texts::kAdminMessage);
    EXPECT_EQ(seen["alive"], "1") << "the close is only queued while the handler runs";
    EXPECT_EQ(seen["folder"], kRegisteredFolder) << "the registered path is read and pre-fills the folder";
    EXPECT_EQ(seen["closed"], "1") << "the queued close is handled afterwards";
  }
}

// The window is going, no install follows: nothing of the user's may be ended.
TEST(AdminCheck, WithoutRightsARunningCopyIsNeitherOfferedNorEnded) {
  // One answer is enough here; this test is about the running copy, not about the answer's value.
  SystemAdvpack advpack("start_advpack_answer0.dll");
  ASSERT_TRUE(advpack.placed());
  NativeAdvpackFor override(kNoAdminSetup);
  test::ScratchFolder folder("start-admin-running");
  ASSERT_TRUE(CopySetupInto(folder.path(), kNoAdminSetup));
  RegisteredExePath registered(std::nullopt);
  RunningCopy copy(kProductExe);
  ASSERT_TRUE(copy.started());

  SetupProcess setup(folder.path(), kNoAdminSetup);
  ASSERT_TRUE(setup.started());
  std::vector<test::MessageBoxView> seen;
  {
    // Every box the setup shows until it ends; a question would be answered with Cancel.
    test::MessageBoxAnswerer person(texts::kMessageBoxTitle, setup.id(), {IDOK, IDCANCEL});
    EXPECT_EQ(setup.WaitExit(20000), 0u) << "the window goes and the setup ends";
    seen = person.Seen();
  }
  ASSERT_FALSE(seen.empty()) << "no administrator message";
  EXPECT_EQ(seen[0].text, texts::kAdminMessage);
  // Only the admin message was seen.
  EXPECT_EQ(seen.size(), 1u) << "no question";
  EXPECT_TRUE(copy.Running()) << "the running copy is left alone";
}

TEST(AdminCheck, MissingIsNTAdminEndsTheProgramBeforeAnyOtherCheck) {
  // A library with no IsNTAdmin, so the setup cannot find the function.
  SystemAdvpack advpack("start_advpack_without.dll");
  ASSERT_TRUE(advpack.placed());
  NativeAdvpackFor override(kNoAdminSetup);
  test::ScratchFolder folder("start-admin-missing");
  ASSERT_TRUE(CopySetupInto(folder.path(), kNoAdminSetup));
  RegisteredExePath registered(kRegisteredExe);
  RunningCopy copy(kProductExe);
  ASSERT_TRUE(copy.started());

  SetupProcess setup(folder.path(), kNoAdminSetup);
  ASSERT_TRUE(setup.started());
  // The run-time error box has a title of its own, so it is looked for under kRuntimeErrorTitle.
  HWND box = test::WaitForWindow(texts::kRuntimeErrorTitle, 20000, setup.id());
  ASSERT_NE(box, nullptr) << "no run-time error box";
  // Gives the box time to fill in its text before it is read.
  Sleep(100);
  EXPECT_NE(test::ViewMessageBox(box).text.find("IsNTAdmin"), Text::npos);
  // The edit box still holds the template folder, so the prefill never ran.
  EXPECT_EQ(setup.InstallFolder(), kTemplateInstallFolder) << "the install folder is not pre-filled";
  // No box with the usual title shows while the error box is open.
  EXPECT_FALSE(test::MessageBoxShows(texts::kMessageBoxTitle, setup.id(), 300));
  test::AnswerMessageBox(box, IDOK);

  // After OK the setup ends with exit code -1, that is 0xFFFFFFFF.
  EXPECT_EQ(setup.WaitExit(20000), static_cast<DWORD>(-1));
  EXPECT_TRUE(copy.Running()) << "the running-copy check does not run";
}

}  // namespace
}  // namespace start_test
