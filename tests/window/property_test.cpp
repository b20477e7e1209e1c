/*
 * Checks that writing unit properties acts on the setup window directly. Out-of-range page numbers
 * are ignored, and the progress bar clamps its position. Each listed property write reads back,
 * redraws its unit at once and calls no handler. The folder text keeps its raw ANSI bytes. Each
 * test builds its own window, either a plain test::SetupWindow or a RecordingWindow that logs
 * handler calls.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/property.h"
#include "setup/controls.h"
#include "tests/support/test_support.h"
#include "tests/window/pixels.h"
#include "tests/window/recording_window.h"
#include "tests/window/units.h"

namespace {

using windowtest::RecordingWindow;
using windowtest::Snapshot;

TEST(UnitProperties, PageOutsideOneToFourChangesNothing) {
  test::SetupWindow w;
  ASSERT_TRUE(w.Alive());
  // Page 3 is set first, so each rejected value is checked against a known state: the page stays
  // 3, the progress unit stays visible and the quick-install unit stays hidden.
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{3});
  for (std::int32_t bad : {0, -1, 5, 100}) {
    WriteUnitProperty(ui::kCurrentPage, bad);
    EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), 3) << bad;
    EXPECT_TRUE(IsWindowVisible(w.unit(units::kProgress))) << bad;
    EXPECT_FALSE(IsWindowVisible(w.unit(units::kQuickInstall))) << bad;
  }
}

// What the bar shows: below 0 as 0, above the maximum as the maximum.
TEST(UnitProperties, ProgressIsShownClampedToTheRange) {
  test::SetupWindow w;
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{3});
  HWND bar = w.unit(units::kProgress);
  auto shown = [&](std::int32_t position) {
    WriteUnitProperty(ui::kProgressPosition, position);
    return Snapshot(bar);
  };
  // If 0, 50 and 100 drew the same picture, the clamping checks below would prove nothing, so the
  // three pictures must differ first.
  const Snapshot empty = shown(0), half = shown(50), full = shown(100);
  EXPECT_FALSE(empty == half);
  EXPECT_FALSE(half == full);
  // INT32_MIN and INT32_MAX check that the clamp also holds at the ends of the 32-bit range.
  for (std::int32_t below : {-1, -50, INT32_MIN}) EXPECT_TRUE(shown(below) == empty) << below;
  for (std::int32_t above : {101, 150, INT32_MAX}) EXPECT_TRUE(shown(above) == full) << above;
}

struct Write {
  const char* name;
  PropertyAddress address;
  PropertyValue value;
  friend void PrintTo(const Write& c, std::ostream* os) { *os << c.name; }
};

class PropertyWrites : public testing::TestWithParam<Write> {};

// A write takes effect at once, reads back, and raises no event, even where the same
// change made by the mouse would.
TEST_P(PropertyWrites, TakeEffectWithoutRaisingEvents) {
  const Write& c = GetParam();
  // These four handlers are passed through, so the program's own handling runs too, and any write
  // that reached them would appear in Calls.
  RecordingWindow w({"AgreementBoxClicked", "CustomBoxClicked", "BackButtonClicked", "CustomLabelClicked"});
  HWND unit = w.unit(c.address.unit);
  ASSERT_NE(unit, nullptr);
  // The page is set to that of the first paged unit, then to the page holding the written unit, so
  // that unit is visible when it is captured. A unit not in kPaged stays on the first listed page.
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{units::kPaged[0].page});
  for (const units::OnPage& p : units::kPaged) {
    if (p.unit == c.address.unit) WriteUnitProperty(ui::kCurrentPage, std::int32_t{p.page});
  }
  w.Pump();
  // Calls raised while the window was built and shown are dropped, so only what the write causes
  // is checked.
  w.ClearCalls();
  const Snapshot before(unit);

  WriteUnitProperty(c.address, c.value);

  EXPECT_TRUE(ReadUnitProperty(c.address) == c.value);
  if (c.address.unit != units::kPages) {
    EXPECT_FALSE(Snapshot(unit) == before) << "not redrawn at once";
  }
  w.Pump();
  // gtest evaluates the streamed message only when the expectation fails, that is when Calls has
  // an entry, so front() always has one to read.
  EXPECT_TRUE(w.Calls().empty()) << w.Calls().front().handler;
}

// The lambda turns each Write's name into the test's name suffix, and PrintTo shows the same name
// in failure output.
INSTANTIATE_TEST_SUITE_P(
    SetupWindow, PropertyWrites,
    testing::Values(Write{"PageToOptions", ui::kCurrentPage, std::int32_t{2}},
                    Write{"FolderText", ui::kInstallFolder, Text("E:\\Somewhere")},
                    Write{"ProgressPosition", ui::kProgressPosition, std::int32_t{40}},
                    Write{"AgreementUnticked", ui::kAgreementChecked, std::int32_t{0}},
                    Write{"CustomBoxTicked", units::kCustomBoxChecked, std::int32_t{1}},
                    Write{"DesktopIconUnticked", ui::kDesktopIconChecked, std::int32_t{0}},
                    Write{"QuickInstallDisabled", ui::kQuickInstallDisabled, std::int32_t{1}}),
    [](const testing::TestParamInfo<Write>& info) { return std::string(info.param.name); });

// The folder field holds ANSI bytes as they are, double-byte characters included.
TEST(UnitProperties, FolderTextKeepsItsAnsiBytes) {
  test::SetupWindow w;
  const Text gbk = "D:\\真誠\\Varnelo收款播报";
  // "D:\\" takes indexes 0 to 2, so index 3 is the first byte of the first double-byte character.
  // If the source were read in another encoding, this guard stops the test before it checks the
  // wrong bytes.
  ASSERT_EQ(static_cast<unsigned char>(gbk[3]), 0xD5);  // 真 is two bytes in code page 936
  WriteUnitProperty(ui::kInstallFolder, gbk);
  EXPECT_EQ(ReadUnitText(ui::kInstallFolder), gbk);
  char shown[256] = {};
  // The Edit child inside the folder unit is read with the ANSI call, so its bytes compare with
  // gbk without any conversion.
  GetWindowTextA(FindWindowExA(w.unit(units::kFolder), nullptr, "Edit", nullptr), shown, sizeof shown);
  EXPECT_EQ(Text(shown), gbk);
  WriteUnitProperty(ui::kInstallFolder, Text());
  EXPECT_EQ(ReadUnitText(ui::kInstallFolder), "");
}

}  // namespace
