#include <gtest/gtest.h>

#include "platform/property.h"
#include "setup/controls.h"
#include "tests/support/test_support.h"

namespace {

TEST(UnitProperties, PageOutsideOneToFourChangesNothing) {
  test::SetupWindow w;
  ASSERT_TRUE(w.Alive());
  WriteUnitProperty(ui::kCurrentPage, std::int32_t{3});
  for (std::int32_t bad : {0, -1, 5, 100}) {
    WriteUnitProperty(ui::kCurrentPage, bad);
    EXPECT_EQ(ReadUnitInteger(ui::kCurrentPage), 3) << bad;
  }
}

}  // namespace
