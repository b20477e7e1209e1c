/*
 * Tests GetFileVersionText on fixture DLLs built beside the test binary. The function refuses
 * paths that are not of drive form with a bad-name message, reads the FileVersion text, and, when
 * its two-part switch is on, cuts a four-part version to its first two parts. Each test puts
 * kEarlier into the error text first, so an unchanged value shows that no message was written.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "setup/file_version_text.h"
#include "setup/version_resource.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kEarlier[] = "earlier text";
constexpr char kBadFileName[] = "当前文件名不符合规范";
constexpr char kSizeFailed[] = "GetFileVersionInfoSize（获取信息长度）失败";

Text Fixture(const char* name) { return test::TestBinaryDir() + "\\version_fx_" + name + ".dll"; }

// Every occurrence of one byte is replaced by a text. The search resumes after the inserted text,
// so a replacement that contains that byte, such as three backslashes for one, is not replaced
// again.
Text Replaced(Text text, char from, const Text& to) {
  for (std::size_t at = text.find(from); at != Text::npos; at = text.find(from, at + to.size())) {
    text.replace(at, 1, to);
  }
  return text;
}

// Makes the test's own folder the current one for a while, so relative names reach files.
class CurrentDirectory {
 public:
  // The saved text takes the byte count the call returns, so the buffer needs no terminating zero.
  explicit CurrentDirectory(const Text& dir) {
    char buf[MAX_PATH];
    saved_.assign(buf, GetCurrentDirectoryA(MAX_PATH, buf));
    SetCurrentDirectoryA(dir.c_str());
  }
  ~CurrentDirectory() { SetCurrentDirectoryA(saved_.c_str()); }

 private:
  Text saved_;
};

TEST(FileVersionText, EmptyOrLeftOutPathReadsTheProgramItself) {
  Text error = kEarlier;
  EXPECT_EQ(GetFileVersionText(Text{}, &error, false), "7.5.3.1");
  EXPECT_EQ(GetFileVersionText(std::nullopt, &error, false), "7.5.3.1");
  EXPECT_EQ(error, kEarlier);
  // Everything left out: the two-part switch is on.
  EXPECT_EQ(GetFileVersionText(), "7.5");
}

TEST(FileVersionText, PathsOfTheWrongFormAreRefusedUnread) {
  const CurrentDirectory here(test::TestBinaryDir());
  const Text relative = "version_fx_us_english.dll";
  const Text unc = "\\\\?\\" + Fixture("us_english");
  // Both name a readable file, so an empty result below means it was not read.
  Text scratch;
  ASSERT_EQ(ReadFileVersionString(relative, scratch), "1.2.3.4");
  ASSERT_EQ(ReadFileVersionString(unc, scratch), "1.2.3.4");

  const Text paths[] = {relative, unc, "C:", " " + Fixture("us_english"), "版:\\x.exe", "1:\\x.exe"};
  for (const Text& path : paths) {
    SCOPED_TRACE(path);
    Text error = kEarlier;
    EXPECT_EQ(GetFileVersionText(path, &error, false), "");
    EXPECT_EQ(error, kBadFileName);
    EXPECT_EQ(GetFileVersionText(path), "") << "the error text left out";
  }
}

TEST(FileVersionText, AcceptedPathsAreReadAsGiven) {
  const Text path = Fixture("us_english");
  ASSERT_GE(path.size(), 3u);
  ASSERT_EQ(path.substr(1, 2), ":\\");
  Text lowerDrive = path;
  // OR with 0x20 turns an ASCII capital into its small letter: C, 0x43, becomes c, 0x63.
  lowerDrive[0] = static_cast<char>(lowerDrive[0] | 0x20);
  const Text paths[] = {
      lowerDrive,
      Replaced(path, '\\', "/"),
      Replaced(path, '\\', "\\\\\\"),
      Replaced(path, '\\', "////"),
  };
  for (const Text& given : paths) {
    SCOPED_TRACE(given);
    Text error = kEarlier;
    EXPECT_EQ(GetFileVersionText(given, &error, false), "1.2.3.4");
    EXPECT_EQ(error, kEarlier);
  }
}

// These paths pass the form check but fail when read, and the reading step's message comes
// through. The later_translation fixture fails without writing a message, so the earlier text
// stays.
TEST(FileVersionText, ReadFailuresReachTheErrorText) {
  test::ScratchFolder dir("version");
  struct Case {
    Text path;
    const char* error;
  };
  const Case cases[] = {
      {dir / "missing.exe", kSizeFailed},
      {"AB:\\x.exe", kSizeFailed},  // ":\" need not follow the letter: accepted, then read
      {"C:\\", kSizeFailed},        // a bare root passes the test without the strict switch
      {Fixture("no_translation"), "VerQueryValue（查询Version）失败"},
      {Fixture("later_translation"), kEarlier},  // no FileVersion: no message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Text error = kEarlier;
    EXPECT_EQ(GetFileVersionText(c.path, &error, false), "");
    EXPECT_EQ(error, c.error);
  }
}

// Only a version of exactly four parts is cut to two; three or five parts, commas and an empty
// version come back as stored. A trailing dot gives no empty fifth part, so 1.2.3.4. still has
// four parts and becomes 1.2.
TEST(FileVersionText, TwoPartSwitchShortensOnlyFourParts) {
  struct Case {
    const char* fixture;
    const char* stored;
    const char* shortened;
  };
  const Case cases[] = {
      {"us_english", "1.2.3.4", "1.2"},
      {"parts3", "1.2.3", "1.2.3"},
      {"parts5", "1.2.3.4.5", "1.2.3.4.5"},
      {"trailing_dot", "1.2.3.4.", "1.2"},  // no empty last part
      {"commas", "1, 0, 0, 1", "1, 0, 0, 1"},
      {"empty_version", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const Text path = Fixture(c.fixture);
    Text error = kEarlier;
    EXPECT_EQ(GetFileVersionText(path, &error, false), c.stored);
    EXPECT_EQ(GetFileVersionText(path, &error, true), c.shortened);
    EXPECT_EQ(GetFileVersionText(path, &error), c.shortened) << "left out, the switch is on";
    EXPECT_EQ(error, kEarlier);
  }
}

TEST(IsAbsoluteDrivePath, JudgesTheFormOfThePath) {
  struct Case {
    const char* path;
    std::optional<bool> strict;
    bool expected;
  };
  const Case cases[] = {
      {"C:\\x", std::nullopt, true},
      {"c:\\x", std::nullopt, true},
      {"C:/dir/x.exe", std::nullopt, true},
      {"AB:\\x", std::nullopt, true},
      {"C:\\\\\\x", std::nullopt, true},
      {"C:\\", std::nullopt, true},
      {"C:/", std::nullopt, true},
      {"C:\\", false, true},
      {"C:", std::nullopt, false},
      {"", std::nullopt, false},
      {"x.exe", std::nullopt, false},
      {"C:x\\y", std::nullopt, false},
      {" C:\\x", std::nullopt, false},
      {"1:\\x", std::nullopt, false},
      {"\\\\server\\share\\x.exe", std::nullopt, false},
      {"//server/share/x.exe", std::nullopt, false},
      {"版:\\x", std::nullopt, false},  // a two-byte first character
      {"C\x81:\\x", std::nullopt, false},  // the colon is the second byte of a character
      {"C:\\", true, false},
      {"C:/", true, false},
      {"C:\\x", true, true},
      {"C:\\\\\\", true, false},  // the run ends as one backslash: a bare root
      {"C:////", true, false},
      {"C:\\\\x", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " strict " << (c.strict ? (*c.strict ? "on" : "off") : "left out"));
    EXPECT_EQ(IsAbsoluteDrivePath(c.path, c.strict), c.expected);
  }
}

}  // namespace
