/*
 * Checks the shell helpers the finish steps use: SpecialFolderPath for three folder ids, and
 * CreateShortcut, whose links are read back with ReadShortcut. Each test runs with
 * apartment-threaded COM set up on its thread and writes into its own scratch folder.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <optional>

#include "platform/shell_commands.h"
#include "tests/finish/finish_support.h"
#include "tests/support/test_support.h"

namespace {

using finish_test::ReadShortcut;

class ShellCommands : public ::testing::Test {
 protected:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(ShellCommands, SpecialFoldersOfTheCurrentUserEndInOneBackslash) {
  // Each id's path must end in the given folder names plus one backslash and name an existing
  // directory.
  const struct {
    int id;
    const char* ending;  // the prefix's folder names
  } cases[] = {{1, "\\Documents\\"}, {3, "\\Desktop\\"}, {6, "\\Start Menu\\Programs\\"}};
  for (const auto& c : cases) {
    const Text path = SpecialFolderPath(c.id);
    const Text ending = c.ending;
    ASSERT_GT(path.size(), ending.size()) << c.id;
    EXPECT_EQ(path.substr(path.size() - ending.size()), ending) << path;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << path;
  }
}

TEST_F(ShellCommands, ShortcutIsSavedUnderTheLinkPathWithLnkAppended) {
  test::ScratchFolder dir("finish");
  const Text target = dir / "Varnelo收款播报.exe";
  ASSERT_TRUE(test::WriteFile(target, "MZ"));
  ASSERT_TRUE(CreateDirectoryA((dir / "a.b").c_str(), nullptr));

  // A dot in the folder or in the name is no extension to replace.
  for (const Text& linkPath : {dir / "Varnelo收款播报", dir / "a.b\\Varnelo收款播报", dir / "v1.2"}) {
    EXPECT_TRUE(CreateShortcut(linkPath, target)) << linkPath;
    const auto link = ReadShortcut(linkPath + ".lnk");
    ASSERT_TRUE(link.loaded) << linkPath;
    EXPECT_EQ(link.target, target);
    EXPECT_EQ(link.showCommand, SW_SHOW);
    EXPECT_EQ(link.description, "");
    EXPECT_EQ(link.arguments, "");
    EXPECT_EQ(link.workingFolder, "");
    EXPECT_FALSE(test::Exists(linkPath)) << "no file without the extension";
  }
}

TEST_F(ShellCommands, ShortcutTakesTheOptionalPartsThatAreGiven) {
  test::ScratchFolder dir("finish");
  const Text target = dir / "app.exe";
  ASSERT_TRUE(test::WriteFile(target, "MZ"));
  // Description, arguments and working folder are passed as the optional arguments and must come
  // back unchanged.
  ASSERT_TRUE(CreateShortcut(dir / "full", target, Text("收款播报"), Text("--quiet"), dir.path()));
  const auto link = ReadShortcut(dir / "full.lnk");
  ASSERT_TRUE(link.loaded);
  EXPECT_EQ(link.target, target);
  EXPECT_EQ(link.description, "收款播报");
  EXPECT_EQ(link.arguments, "--quiet");
  EXPECT_EQ(link.workingFolder, dir.path());
}

TEST_F(ShellCommands, ShortcutReplacesAFileOfTheSameName) {
  test::ScratchFolder dir("finish");
  const Text target = dir / "app.exe";
  ASSERT_TRUE(test::WriteFile(target, "MZ"));
  // A non-link file already at app.lnk must be overwritten by a loadable link.
  ASSERT_TRUE(test::WriteFile(dir / "app.lnk", "not a shell link"));
  EXPECT_TRUE(CreateShortcut(dir / "app", target));
  const auto link = ReadShortcut(dir / "app.lnk");
  ASSERT_TRUE(link.loaded);
  EXPECT_EQ(link.target, target);
}

TEST_F(ShellCommands, ShortcutIntoAMissingFolderFails) {
  test::ScratchFolder dir("finish");
  const Text target = dir / "app.exe";
  ASSERT_TRUE(test::WriteFile(target, "MZ"));
  // Creation fails, and the missing folder is not made along the way.
  EXPECT_FALSE(CreateShortcut(dir / "missing\\app", target));
  EXPECT_FALSE(test::Exists(dir / "missing"));
}

}  // namespace
