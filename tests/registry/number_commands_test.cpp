#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/number_commands.h"

namespace {

TEST(RoundNumber, HalvesRoundAwayFromZero) {
  const struct {
    double value;
    std::optional<int> decimals;
    double expected;
  } cases[] = {
      {0.5, std::nullopt, 1},
      {1.5, std::nullopt, 2},
      {2.5, std::nullopt, 3},  // not to the even neighbour
      {-0.5, std::nullopt, -1},
      {-2.5, std::nullopt, -3},
      {2.4, std::nullopt, 2},
      {-2.6, std::nullopt, -3},
      {1535 / 1024.0, std::nullopt, 1},
      {1536 / 1024.0, std::nullopt, 2},
      {-1 / 1024.0, std::nullopt, 0},
      {3.0, 0, 3},
      // Stored a hair below the half: 2.675 is 2.67499999999999982...
      {2.675, 2, 2.68},
      {1.005, 2, 1.01},
      {-1.005, 2, -1.01},
      {0.125, 2, 0.13},
      {0.124, 2, 0.12},
      // 1e-12 added to the magnitude lifts what lies closer than that below a half.
      {2.5 - 1e-13, std::nullopt, 3},
      {2.5 - 1e-11, std::nullopt, 2},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundNumber(c.value, c.decimals), c.expected)
        << c.value << " at " << c.decimals.value_or(0) << " decimals";
  }
}

TEST(RoundNumber, ZeroComesBackUnchanged) {
  EXPECT_EQ(RoundNumber(0.0), 0.0);
  const double negativeZero = RoundNumber(-0.0);
  EXPECT_EQ(negativeZero, 0.0);
  EXPECT_TRUE(std::signbit(negativeZero));
}

}  // namespace
