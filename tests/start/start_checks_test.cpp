// The start checks of the real setup program with administrator rights (Wine's IsNTAdmin
// answers 1): the install folder it pre-fills, and the question about a running copy.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "resources/texts.h"
#include "tests/start/setup_process.h"
#include "tests/start/start_fixtures.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_support.h"

namespace start_test {
namespace {

// The product's file name, used for running copies and for the file placed beside the setup.
const Text kProductExe = texts::kProductExeName;

// What is placed beside the setup copy under the product's file name: nothing, a file or a folder.
enum class Beside { Nothing, ProductFile, ProductFolder };
// Which of the three sources should fill the install folder.
enum class Expect { SetupFolder, Registered, Documents };
// How the setup is started: by the name it was copied as, by the short (8.3) form of its
// path, or by a second name of its file. Wine gives short names, but a program started by
// one sees its own path spelt out in full, which Windows does not do; a hard link under a
// short-looking name keeps its spelling, as a short name does on Windows.
enum class StartedBy { CopiedName, ShortPath, SecondName };
// A short-looking name for the hard link used with StartedBy::SecondName.
const Text kSecondName = "VARNEL~1.EXE";

// The folder and file name by which to start the setup copied into the folder as `name`.
void StartPath(const Text& folder, const Text& name, StartedBy startedBy, Text* startFolder, Text* startName) {
  *startFolder = folder;
  *startName = name;
  const Text copied = folder + "\\" + name;
  // The ASSERTs below only return from this function; the caller wraps it in
  // ASSERT_NO_FATAL_FAILURE to stop the case.
  if (startedBy == StartedBy::ShortPath) {
    char shortPath[MAX_PATH] = {};
    const DWORD n = GetShortPathNameA(copied.c_str(), shortPath, MAX_PATH);
    // The whole short path must fit in the buffer.
    ASSERT_TRUE(n > 0 && n < MAX_PATH) << "no short path for " << copied;
    const Text path(shortPath, n);
    // A short path spelt like the long one would not test starting by a short name.
    ASSERT_NE(path, copied) << "the short path is spelt as the long one";
    // Splits the short path into folder and name at its last backslash.
    const std::size_t sep = path.find_last_of('\\');
    *startFolder = path.substr(0, sep);
    *startName = path.substr(sep + 1);
  } else if (startedBy == StartedBy::SecondName) {
    // Gives the copied file a second name in the same folder; the setup is then started by that
    // name.
    ASSERT_TRUE(CreateHardLinkA((folder + "\\" + kSecondName).c_str(), copied.c_str(), nullptr));
    *startName = kSecondName;
  }
}

// Either a file holding only "MZ" or a directory, so only the name beside the setup counts.
void PutBeside(const Text& folder, Beside beside) {
  if (beside == Beside::ProductFile) {
    ASSERT_TRUE(test::WriteFile(folder + "\\" + kProductExe, "MZ"));
  } else if (beside == Beside::ProductFolder) {
    ASSERT_TRUE(CreateDirectoryA((folder + "\\" + kProductExe).c_str(), nullptr));
  }
}

TEST(StartChecks, InstallFolderIsPrefilledFromTheFirstCaseThatApplies) {
  struct Case {
    const char* what;
    Beside beside;
    std::optional<std::string> registered;
    DWORD type;
    Expect expect;
    const char* registeredFolder;  // for Expect::Registered
    const char* setupName = kSetupExe;
    StartedBy startedBy = StartedBy::CopiedName;
  };
  const Case cases[] = {
      {"product beside the setup, nothing registered", Beside::ProductFile, std::nullopt, REG_SZ,
       Expect::SetupFolder, nullptr},
      {"a folder named like the product beside the setup", Beside::ProductFolder, std::nullopt, REG_SZ,
       Expect::SetupFolder, nullptr},
      {"product beside the setup wins over a registered path", Beside::ProductFile,
       "C:\\Apps\\Varnelo收款播报\\Varnelo收款播报.exe", REG_SZ, Expect::SetupFolder, nullptr},
      {"registered product executable gives its folder", Beside::Nothing,
       "C:\\Apps\\Varnelo收款播报\\Varnelo收款播报.exe", REG_SZ, Expect::Registered, "C:\\Apps\\Varnelo收款播报"},
      {"registered path with another ending is taken whole", Beside::Nothing, "D:\\Tools\\quendal\\start.exe",
       REG_SZ, Expect::Registered, "D:\\Tools\\quendal\\start.exe"},
      {"registered path ending in the product name without a backslash is taken whole", Beside::Nothing,
       "C:\\AppsVarnelo收款播报.exe", REG_SZ, Expect::Registered, "C:\\AppsVarnelo收款播报.exe"},
      // 0x81 0x5C is one character whose second byte is a backslash.
      {"registered path whose ending begins inside a two-byte character is taken whole", Beside::Nothing,
       "C:\\Apps\\\x81\x5C" "Varnelo收款播报.exe", REG_SZ, Expect::Registered,
       "C:\\Apps\\\x81\x5C" "Varnelo收款播报.exe"},
      {"registered REG_EXPAND_SZ value is expanded", Beside::Nothing,
       "%SystemDrive%\\Apps\\Varnelo收款播报\\Varnelo收款播报.exe", REG_EXPAND_SZ, Expect::Registered,
       "C:\\Apps\\Varnelo收款播报"},
      {"registered empty value", Beside::Nothing, "", REG_SZ, Expect::Documents, nullptr},
      {"no registered value", Beside::Nothing, std::nullopt, REG_SZ, Expect::Documents, nullptr},
      {"registered value of another type", Beside::Nothing, std::string("\x01\x00\x00\x00", 4), REG_DWORD,
       Expect::Documents, nullptr},
      // A downloaded setup often carries the product's name: its own file is no product.
      {"setup saved under the product's name, nothing registered", Beside::Nothing, std::nullopt, REG_SZ,
       Expect::Documents, nullptr, texts::kProductExeName},
      {"setup saved under the product's name in other case, a path registered", Beside::Nothing,
       "C:\\Apps\\Varnelo收款播报\\Varnelo收款播报.exe", REG_SZ, Expect::Registered, "C:\\Apps\\Varnelo收款播报",
       "vARNELO收款播报.EXE"},
      {"setup saved under the product's name, started by its short path", Beside::Nothing, std::nullopt, REG_SZ,
       Expect::Documents, nullptr, texts::kProductExeName, StartedBy::ShortPath},
      {"setup saved under the product's name, started by a second name of its file", Beside::Nothing, std::nullopt,
       REG_SZ, Expect::Documents, nullptr, texts::kProductExeName, StartedBy::SecondName},
  };
  // The documents case: the documents folder with the product's name appended.
  const Text documents = DocumentsFolder() + texts::kProductName;
  // Empty text from DocumentsFolder would leave the bare product name, which is rejected here.
  ASSERT_NE(documents, texts::kProductName) << "no documents folder";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder folder("start-prefill");
    // Some cases copy the setup under the product's own name, so the setup's own file must not
    // count as the product beside it.
    ASSERT_TRUE(CopySetupInto(folder.path(), c.setupName));
    ASSERT_NO_FATAL_FAILURE(PutBeside(folder.path(), c.beside));
    Text startFolder;
    Text startName;
    ASSERT_NO_FATAL_FAILURE(StartPath(folder.path(), c.setupName, c.startedBy, &startFolder, &startName));
    RegisteredExePath registered(c.registered, c.type);
    // Picks the folder the case expects from the three sources.
    const Text expected = c.expect == Expect::SetupFolder ? folder.path()
                          : c.expect == Expect::Registered ? Text(c.registeredFolder)
                                                           : documents;

    SetupProcess setup(startFolder, startName);
    ASSERT_TRUE(setup.started());
    ASSERT_NE(setup.WaitWindow(), nullptr) << "the setup window did not show";
    // Returns what the box held last, so a mismatch shows what was actually pre-filled.
    EXPECT_EQ(setup.WaitInstallFolder(expected), expected);
    // Waits for the start handler to return before the box check below, so a late message is not
    // missed.
    setup.Settle();
    EXPECT_FALSE(test::MessageBoxShows(texts::kMessageBoxTitle, setup.id(), 500))
        << "with administrator rights and nothing running no message shows (the setup is no running copy)";
    EXPECT_TRUE(setup.WindowAlive());
  }
}

TEST(StartChecks, SetupInADriveRootWithTheProductBesideGivesTheDriveAlone) {
  test::ScratchFolder folder("start-drive");
  ASSERT_TRUE(CopySetupInto(folder.path()));
  ASSERT_NO_FATAL_FAILURE(PutBeside(folder.path(), Beside::ProductFile));
  RegisteredExePath registered(std::string("C:\\Apps\\Varnelo收款播报\\Varnelo收款播报.exe"));
  // Maps the folder as a drive so that the setup sits in a drive root.
  MappedDrive drive(folder.path());
  ASSERT_FALSE(drive.root().empty());
  ASSERT_TRUE(test::Exists(drive.root() + "\\VarneloSetup.exe")) << drive.root() << " does not show the folder";

  SetupProcess setup(drive.root());
  ASSERT_TRUE(setup.started());
  ASSERT_NE(setup.WaitWindow(), nullptr);
  // The folder is the drive root alone, and the product beside the setup wins over the registered
  // path.
  EXPECT_EQ(setup.WaitInstallFolder(drive.root()), drive.root());
}

// One answer to the running-copy question, and whether the copy with runningName must then end.
struct QuestionCase {
  const char* what;
  const char* runningName;
  int action;
  bool ended;
};

TEST(StartChecks, RunningCopyIsEndedOnlyWhenTheQuestionIsAnsweredWithOk) {
  const QuestionCase cases[] = {
      {"OK", "Varnelo收款播报.exe", IDOK, true},
      {"OK, running name differs in ASCII case", "vARNELO收款播报.EXE", IDOK, true},
      {"Cancel", "Varnelo收款播报.exe", IDCANCEL, false},
      {"Esc", "Varnelo收款播报.exe", test::kPressEscape, false},
      {"close button", "Varnelo收款播报.exe", test::kPressCloseButton, false},
  };
  // Nothing is registered and nothing is beside the setup, so the documents choice is expected in
  // the install folder.
  const Text documents = DocumentsFolder() + texts::kProductName;
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder folder("start-running");
    ASSERT_TRUE(CopySetupInto(folder.path()));
    RegisteredExePath registered(std::nullopt);
    RunningCopy copy(c.runningName);
    ASSERT_TRUE(copy.started());

    SetupProcess setup(folder.path());
    ASSERT_TRUE(setup.started());
    HWND box = test::WaitForWindow(texts::kMessageBoxTitle, 20000, setup.id());
    ASSERT_NE(box, nullptr) << "no question about the running copy";
    // Gives the box time to fill in its text before it is read.
    Sleep(100);
    const test::MessageBoxView view = test::ViewMessageBox(box);
    EXPECT_EQ(view.text, texts::kRunningCopyQuestion);
    EXPECT_TRUE(view.okButton);
    EXPECT_TRUE(view.cancelButton);
    EXPECT_TRUE(view.icon) << "the question carries the information icon";
    EXPECT_EQ(view.owner, nullptr);
    EXPECT_EQ(setup.InstallFolder(), documents) << "the folder is pre-filled before the question";
    test::AnswerMessageBox(box, c.action);
    // Settle only after the box is gone, so it waits for the handler that acts on the answer.
    ASSERT_TRUE(test::WaitMessageBoxClosed(box));
    setup.Settle();

    if (c.ended) {
      EXPECT_EQ(copy.WaitEnded(10000), 0u) << "the running copy is ended with exit code 0";
    } else {
      EXPECT_TRUE(copy.Running()) << "the running copy is left alone";
    }
    EXPECT_FALSE(test::MessageBoxShows(texts::kMessageBoxTitle, setup.id(), 500)) << "no further message";
    EXPECT_TRUE(setup.WindowAlive()) << "the setup goes on";
  }
}

TEST(StartChecks, OkEndsEveryRunningCopy) {
  test::ScratchFolder folder("start-two");
  ASSERT_TRUE(CopySetupInto(folder.path()));
  RegisteredExePath registered(std::nullopt);
  RunningCopy one(kProductExe);
  RunningCopy two(kProductExe);
  // The name in other ASCII case is also matched.
  RunningCopy three("vARNELO收款播报.EXE");
  ASSERT_TRUE(one.started() && two.started() && three.started());

  SetupProcess setup(folder.path());
  ASSERT_TRUE(setup.started());
  const auto view = test::AnswerNextMessageBox(texts::kMessageBoxTitle, IDOK, setup.id());
  ASSERT_TRUE(view.has_value()) << "no question about the running copy";
  setup.Settle();
  EXPECT_EQ(one.WaitEnded(10000), 0u);
  EXPECT_EQ(two.WaitEnded(10000), 0u);
  EXPECT_EQ(three.WaitEnded(10000), 0u);
  // No process of the product's name is left.
  EXPECT_EQ(FirstProcessNamed(kProductExe), 0u);
  // One question covers all three copies.
  EXPECT_FALSE(test::MessageBoxShows(texts::kMessageBoxTitle, setup.id(), 500)) << "one question only";
  EXPECT_TRUE(setup.WindowAlive());
}

// Started with a security descriptor that denies ending it: OK cannot end it, and the
// setup goes on without hanging on it.
TEST(StartChecks, CopyThatRefusesToEndKeepsRunningAndTheSetupGoesOn) {
  test::ScratchFolder folder("start-refusing");
  ASSERT_TRUE(CopySetupInto(folder.path()));
  RegisteredExePath registered(std::nullopt);
  // kDenyTerminate starts the copy with a security descriptor that denies ending it.
  RunningCopy copy(kProductExe, RunningCopy::kDenyTerminate);
  ASSERT_TRUE(copy.started());

  SetupProcess setup(folder.path());
  ASSERT_TRUE(setup.started());
  const auto view = test::AnswerNextMessageBox(texts::kMessageBoxTitle, IDOK, setup.id());
  ASSERT_TRUE(view.has_value()) << "no question about the running copy";
  setup.Settle();
  // One second is enough to see it still running after the handler has returned.
  EXPECT_EQ(copy.WaitEnded(1000), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_FALSE(test::MessageBoxShows(texts::kMessageBoxTitle, setup.id(), 500)) << "no further message";
  EXPECT_TRUE(setup.WindowAlive()) << "the setup goes on";
}

// The copy that refuses comes first in the system's list: passing over it, OK still ends
// the copy behind it, and waits for it no longer than the one bound for all copies.
TEST(StartChecks, OkEndsTheCopyBehindOneThatRefuses) {
  test::ScratchFolder folder("start-refusing-first");
  ASSERT_TRUE(CopySetupInto(folder.path()));
  RegisteredExePath registered(std::nullopt);
  RunningCopy refusing(kProductExe, RunningCopy::kDenyTerminate);
  ASSERT_TRUE(refusing.started());
  RunningCopy endable(kProductExe);
  ASSERT_TRUE(endable.started());
  // The case depends on the list order, so it stops when the refusing copy is not first.
  ASSERT_EQ(FirstProcessNamed(kProductExe), refusing.id()) << "the refusing copy must be listed first";

  SetupProcess setup(folder.path());
  ASSERT_TRUE(setup.started());
  HWND box = test::WaitForWindow(texts::kMessageBoxTitle, 20000, setup.id());
  ASSERT_NE(box, nullptr) << "no question about the running copies";
  Sleep(100);
  // Timed from the answer to the handler's return.
  const DWORD answered = GetTickCount();
  test::AnswerMessageBox(box, IDOK);
  ASSERT_TRUE(test::WaitMessageBoxClosed(box));
  setup.Settle();
  const DWORD handled = GetTickCount() - answered;

  EXPECT_EQ(endable.WaitEnded(10000), 0u) << "the copy behind the refusing one is ended";
  EXPECT_TRUE(refusing.Running());
  // About 5 s for all copies together; waiting per copy would take up to 10 s here.
  EXPECT_LT(handled, 7500u) << "the handler held the window for " << handled << " ms";
  EXPECT_FALSE(test::MessageBoxShows(texts::kMessageBoxTitle, setup.id(), 500)) << "no further message";
  EXPECT_TRUE(setup.WindowAlive()) << "the setup goes on";
}

// The real handler in a host process that can see the question's icon handle, and can keep
// a box from showing at all.
TEST(StartChecks, QuestionHasExactlyOkCancelAndTheInformationIcon) {
  test::ScratchFolder folder("start-question");
  RegisteredExePath registered(std::nullopt);
  RunningCopy copy(kProductExe);
  ASSERT_TRUE(copy.started());

  // The host process runs the real handler and reports what it saw as a map from key to text.
  auto seen = RunWindowHost(folder.path());
  EXPECT_EQ(seen["seen"], "1");
  EXPECT_EQ(seen["message"], texts::kRunningCopyQuestion);
  EXPECT_EQ(seen["buttons"], "okcancel");
  EXPECT_EQ(seen["icon"], "information");
  EXPECT_EQ(copy.WaitEnded(10000), 0u) << "answered with OK";
}

TEST(StartChecks, QuestionThatCannotShowEndsNothing) {
  test::ScratchFolder folder("start-unshown");
  RegisteredExePath registered(std::nullopt);
  RunningCopy copy(kProductExe);
  ASSERT_TRUE(copy.started());

  // "veto" asks the host to keep the box from showing.
  auto seen = RunWindowHost(folder.path(), "veto");
  EXPECT_EQ(seen["seen"], "0") << "the box was to be kept from showing";
  EXPECT_EQ(seen["alive"], "1");
  EXPECT_TRUE(copy.Running()) << "a box that never showed is no consent";
}

TEST(StartChecks, CopyThatEndsBeforeTheAnswerLeavesTheSetupRunning) {
  test::ScratchFolder folder("start-gone");
  ASSERT_TRUE(CopySetupInto(folder.path()));
  RegisteredExePath registered(std::nullopt);
  RunningCopy copy(kProductExe);
  ASSERT_TRUE(copy.started());

  SetupProcess setup(folder.path());
  ASSERT_TRUE(setup.started());
  HWND box = test::WaitForWindow(texts::kMessageBoxTitle, 20000, setup.id());
  ASSERT_NE(box, nullptr);
  // The copy ends after the question has shown and before it is answered.
  copy.Vanish();
  // The lookup now finds nothing, so the handler gets process id 0.
  ASSERT_EQ(FirstProcessNamed(kProductExe), 0u) << "the copy is still listed";
  test::AnswerMessageBox(box, IDOK);
  ASSERT_TRUE(test::WaitMessageBoxClosed(box));

  // Nothing is found to end: the id 0 that the lookup gives must not end the setup itself.
  setup.Settle();
  // The setup is still running half a second later.
  EXPECT_EQ(setup.WaitExit(500), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(setup.WindowAlive());
}

}  // namespace
}  // namespace start_test
