/*
 * Checks the setup's path rules on code page 936 text. The cases cover which full file paths
 * IsValidFilePath accepts, with and without its extension flag, which characters
 * HasIllegalNameChar finds, and how PathFileName and PathExtension split the last component. They
 * also cover how RenameChecked refuses some targets while leaving both files as they were, and
 * which forms IsAbsoluteDriveOrUncPath takes. The two-byte constants put a backslash or bar byte
 * in second-byte position, so a routine that steps by bytes instead of by characters fails those
 * rows.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "setup/path_checks.h"
#include "tests/support/test_support.h"

namespace {

// Code-page-936 characters whose second byte equals "\" and "|".
const Text kBackslashTail = "\xD5\x5C";
const Text kBarTail = "\xD5\x7C";

// The D5 and two-byte first-character rows in this file rely on this code page. Under another one,
// those bytes may be separate one-byte characters and the expected results no longer hold.
TEST(PathChecks, TestPrefixUsesCodePage936) { ASSERT_EQ(GetACP(), 936u); }

// One row: a label for the failure output, the path, the extension flag passed on as given
// (nullopt means the argument is left out), and the expected result.
struct ValidCase {
  const char* what;
  Text path;
  std::optional<bool> flag;
  bool expected;
};

// The rows show the steps in order. The first byte must be an ASCII letter, so a digit, a space or
// a lead byte refuses. A colon and a separator must come later, though not directly after the
// letter. The last byte must not be a backslash. Only the last component is searched for illegal
// characters. With the flag false, that component must also hold a dot that is neither its first
// nor its last byte, and only its last dot counts.
TEST(IsValidFilePath, RefusesAndPassesByEachStep) {
  const ValidCase cases[] = {
      {"plain full path", "C:\\data\\sql.db", std::nullopt, true},
      {"lower-case drive letter", "c:\\data\\sql.db", std::nullopt, true},
      {"forward slash after the colon", "C:/data/sql.db", std::nullopt, true},
      {"network path", "\\\\server\\share\\sql.db", std::nullopt, false},
      {"digit first", "1:\\data\\sql.db", std::nullopt, false},
      {"two-byte first character", "\xCA\xD5:\\data\\sql.db", std::nullopt, false},
      {"space first", " C:\\data\\sql.db", std::nullopt, false},
      {"empty", "", std::nullopt, false},
      {"drive alone", "C:", std::nullopt, false},
      {"drive-relative name", "C:sql.db", std::nullopt, false},
      {"bare name", "sql.db", std::nullopt, false},
      {"colon and backslash later on", "Cx:\\data\\sql.db", std::nullopt, true},
      {"folder with trailing backslash", "C:\\data\\", std::nullopt, false},
      {"drive root", "C:\\", std::nullopt, false},
      {"name without extension", "C:\\data\\sqldb", std::nullopt, true},
      {"question mark in name", "C:\\data\\sql?.db", std::nullopt, false},
      {"less-than in name", "C:\\data\\sql<.db", std::nullopt, false},
      {"greater-than in name", "C:\\data\\sql>.db", std::nullopt, false},
      {"asterisk in name", "C:\\data\\sql*.db", std::nullopt, false},
      {"bar in name", "C:\\data\\sql|.db", std::nullopt, false},
      {"double quote in name", "C:\\data\\sql\".db", std::nullopt, false},
      {"illegal characters in the folder only", "C:\\a*b\\c?d|e\\sql.db", std::nullopt, true},
      {"second byte 5C in the name", "C:\\data\\" + kBackslashTail + ".db", std::nullopt, true},
      {"second byte 7C in the name", "C:\\data\\" + kBarTail + ".db", std::nullopt, true},
      // The trailing-backslash test looks at the last byte alone.
      {"name ending in second byte 5C", "C:\\data\\" + kBackslashTail, std::nullopt, false},
      {"flag given true, no extension", "C:\\data\\sqldb", true, true},
      {"flag false, extension", "C:\\data\\sql.db", false, true},
      {"flag false, no extension", "C:\\data\\sqldb", false, false},
      {"flag false, dot only in the folder", "C:\\d.x\\sqldb", false, false},
      {"flag false, dot first", "C:\\data\\.db", false, false},
      {"flag false, dot last", "C:\\data\\sql.", false, false},
      {"flag false, last of several dots", "C:\\data\\a.b.c", false, true},
      {"flag false, earlier steps still refuse", "C:\\data\\sql?.db", false, false},
  };
  for (const ValidCase& c : cases) {
    EXPECT_EQ(IsValidFilePath(c.path, c.flag), c.expected) << c.what << ": " << c.path;
  }
}

// Each listed character, including both separators and the colon, is found between other bytes and
// alone. The negative names show that an empty name, a backslash or bar byte in second position,
// and other punctuation such as brackets and the single quote are not found.
TEST(HasIllegalNameChar, FindsEachListedCharacterButNoSecondByte) {
  for (const char* c : {"?", "/", "\\", "<", ">", "*", "|", ":", "\""}) {
    EXPECT_TRUE(HasIllegalNameChar(Text("a") + c + "b")) << c;
    EXPECT_TRUE(HasIllegalNameChar(c)) << c;
  }
  for (const Text& name : {Text("sql.db"), Text(), kBackslashTail + ".db", kBarTail, Text("a b'[]{}().txt")}) {
    EXPECT_FALSE(HasIllegalNameChar(name)) << name;
  }
}

struct FileNameCase {
  Text path;
  Text withExtension;
  Text withoutExtension;
  Text extension;
};

// With true the extension is kept; with false the name is cut at the last dot of the last
// component. In C:\data\a.b.c the last dot gives a.b and .c. A dot in a folder gives no extension,
// and a trailing backslash gives three empty results. The 5C second byte in the last row is not
// taken as the end of the folder part.
TEST(PathFileName, GivesTheLastComponentWithOrWithoutItsExtension) {
  const FileNameCase cases[] = {
      {"C:\\data\\sql.db", "sql.db", "sql", ".db"},
      {"C:\\data\\sqldb", "sqldb", "sqldb", ""},
      {"C:\\d.x\\sqldb", "sqldb", "sqldb", ""},
      {"C:\\data\\a.b.c", "a.b.c", "a.b", ".c"},
      {"sql.db", "sql.db", "sql", ".db"},
      {"C:\\data\\", "", "", ""},
      {"C:\\", "", "", ""},
      {"", "", "", ""},
      {"C:\\data\\" + kBackslashTail + ".db", kBackslashTail + ".db", kBackslashTail, ".db"},
  };
  for (const FileNameCase& c : cases) {
    EXPECT_EQ(PathFileName(c.path, true), c.withExtension) << c.path;
    EXPECT_EQ(PathFileName(c.path, false), c.withoutExtension) << c.path;
    EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
  }
}

// Makes the scratch folder the current directory for the life of the object.
class CurrentDirectory {
 public:
  // The old directory is saved so the destructor can put it back. The bare names in the test below
  // resolve against the scratch folder only while this object lives, so a wrongly accepted rename
  // would put the file where the test checks for it.
  explicit CurrentDirectory(const Text& dir) {
    char buf[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, buf);
    old_ = buf;
    SetCurrentDirectoryA(dir.c_str());
  }
  ~CurrentDirectory() { SetCurrentDirectoryA(old_.c_str()); }

 private:
  Text old_;
};

// A bare name and a drive-relative name would both land in the scratch folder if the rename ran.
// So the missing baocun.db and the unchanged content of sql.db show that the call refused before
// touching any file.
TEST(RenameChecked, BareNewNameIsRefusedAndNothingIsRenamed) {
  test::ScratchFolder dir("rename");
  CurrentDirectory here(dir.path());
  ASSERT_TRUE(test::WriteFile(dir / "sql.db", "old"));
  for (const char* bare : {"baocun.db", "C:baocun.db"}) {
    EXPECT_FALSE(RenameChecked(dir / "sql.db", bare)) << bare;
    EXPECT_EQ(test::ReadFile(dir / "sql.db"), "old") << bare;
    EXPECT_FALSE(test::Exists(dir / "baocun.db")) << bare;
  }
}

TEST(RenameChecked, RenamesToAValidNewName) {
  test::ScratchFolder dir("rename");
  ASSERT_TRUE(test::WriteFile(dir / "sql.db", "user data"));
  EXPECT_TRUE(RenameChecked(dir / "sql.db", dir / "baocun.db"));
  EXPECT_FALSE(test::Exists(dir / "sql.db"));
  EXPECT_EQ(test::ReadFile(dir / "baocun.db"), "user data");
}

// The target lies in a sub-folder and its name holds a 5C second byte. Success shows that this
// byte is not read as a separator when the new name is checked.
TEST(RenameChecked, RenamesIntoAnotherFolderAndUnderATwoByteName) {
  test::ScratchFolder dir("rename");
  ASSERT_TRUE(CreateDirectoryA((dir / "kept").c_str(), nullptr));
  ASSERT_TRUE(test::WriteFile(dir / "sql.db", "user data"));
  const Text target = dir / ("kept\\" + kBackslashTail + ".db");
  EXPECT_TRUE(RenameChecked(dir / "sql.db", target));
  EXPECT_EQ(test::ReadFile(target), "user data");
}

// An existing file and an existing folder as the target both make the call fail, and the source
// keeps its content each time.
TEST(RenameChecked, NeverReplacesAnExistingFileOrFolder) {
  test::ScratchFolder dir("rename");
  ASSERT_TRUE(test::WriteFile(dir / "sql.db", "new"));
  ASSERT_TRUE(test::WriteFile(dir / "baocun.db", "set aside"));
  EXPECT_FALSE(RenameChecked(dir / "sql.db", dir / "baocun.db"));
  EXPECT_EQ(test::ReadFile(dir / "sql.db"), "new");
  EXPECT_EQ(test::ReadFile(dir / "baocun.db"), "set aside");

  ASSERT_TRUE(CreateDirectoryA((dir / "folder.db").c_str(), nullptr));
  EXPECT_FALSE(RenameChecked(dir / "sql.db", dir / "folder.db"));
  EXPECT_EQ(test::ReadFile(dir / "sql.db"), "new");
}

// With no source, the call fails and neither name is created.
TEST(RenameChecked, MissingOldFileChangesNothing) {
  test::ScratchFolder dir("rename");
  EXPECT_FALSE(RenameChecked(dir / "sql.db", dir / "baocun.db"));
  EXPECT_FALSE(test::Exists(dir / "sql.db"));
  EXPECT_FALSE(test::Exists(dir / "baocun.db"));
}

// Unlike IsValidFilePath, network paths pass here. A drive root passes. Exactly two leading
// separators of either kind mark a network path, while three do not. A drive needs an ASCII
// letter, a colon and then a separator.
TEST(IsAbsoluteDriveOrUncPath, AcceptsDrivePathsAndNetworkPathsOnly) {
  const struct {
    const char* what;
    Text path;
    bool expected;
  } cases[] = {
      {"drive path", "C:\\Apps\\Varnelo", true},
      {"lower-case drive, forward slash", "d:/apps", true},
      {"drive root", "D:\\", true},
      {"network path", "\\\\server\\share\\Varnelo", true},
      {"network path with forward slashes", "//server/share", true},
      {"empty", "", false},
      {"relative", "abc", false},
      {"relative with a sub-folder", "abc\\def", false},
      {"drive-relative", "C:abc", false},
      {"drive alone", "C:", false},
      {"rooted", "\\Inst", false},
      {"three separators", "\\\\\\server", false},
      {"two-byte character first", "\xCA\xD5:\\abc", false},
      {"digit as drive", "1:\\abc", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsoluteDriveOrUncPath(c.path), c.expected) << c.what;
  }
}

}  // namespace
