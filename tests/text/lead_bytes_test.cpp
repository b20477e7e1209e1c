// One rule for two-byte characters in every text routine of the run-time: a byte of 0x80
// or more begins one, also where the code page has a character of one byte.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/ansi_text.h"
#include "platform/archive_paths.h"
#include "platform/text_commands.h"

namespace {

TEST(LeadBytes, EveryByteFrom0x80TakesTheNextByteWithIt) {
  for (const char lead : {'\x80', '\xFF'}) {
    SCOPED_TRACE(testing::Message() << "lead byte 0x" << std::hex << (static_cast<unsigned char>(lead) + 0));
    ASSERT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(lead))) << "the code page of the tests takes it as one byte";
    // The backslash and the slash behind it are its second bytes, no separators.
    const Text backslashHidden = Text("a") + lead + "\\b";
    const Text slashHidden = Text("a") + lead + "/b";
    EXPECT_EQ(LastBackslash(backslashHidden), Text::npos);
    EXPECT_EQ(FindText(backslashHidden, "\\"), -1);
    EXPECT_EQ(ParentFolderOf(backslashHidden), "");
    EXPECT_EQ(ParentFolderOf(slashHidden), "");
    EXPECT_FALSE(IsFolderEntryName(Text("a") + lead + "/"));
    EXPECT_EQ(EntryTargetPath("C:\\f", slashHidden), "C:\\f\\" + slashHidden);
  }
}

}  // namespace
