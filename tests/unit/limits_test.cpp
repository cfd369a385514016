/*
 * Tests the saturating and truncating conversions at the 32-bit limits, the 16-bit rectangle
 * fields, and Coord sums and differences that saturate. Scenes placed at those limits must still
 * run and show frames.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/scene.h"
#include "common/playfield.h"
#include "geometry/coord.h"
#include "input/input.h"
#include "video_fixture.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(Limits, ClampingStopsAtThe32BitLimits) {
    // The arguments are 64-bit, so adding 1 or subtracting 50 cannot overflow before the clamp
    // sees the value.
    EXPECT_EQ(clampToInt(std::int64_t{kIntMax} + 1), kIntMax);
    EXPECT_EQ(clampToInt(std::int64_t{kIntMin} - 50), kIntMin);
    EXPECT_EQ(clampToInt(-12), -12);
}

TEST(Limits, TruncationStopsAtThe32BitLimits) {
    EXPECT_EQ(truncateToInt(-2.7), -2);
    EXPECT_EQ(truncateToInt(2.7), 2);
    // 2147483647.9 truncates to kIntMax itself, while 2147483648.0 is past it and is clamped
    // there.
    EXPECT_EQ(truncateToInt(2147483647.9), kIntMax);
    EXPECT_EQ(truncateToInt(2147483648.0), kIntMax);
    EXPECT_EQ(truncateToInt(-2147483648.9), kIntMin);
    EXPECT_EQ(truncateToInt(-2147483849.0), kIntMin);
    EXPECT_EQ(truncateToInt(1e300), kIntMax);
}

TEST(Limits, RectangleFieldsKeepTheLow16Bits) {
    EXPECT_EQ(toRectField(-33), -33);
    // The low 16 bits are read as signed, so 32768 becomes -32768 and 65541 becomes 5. kIntMin has
    // all of its low 16 bits clear, so kIntMin + 593 keeps 593.
    EXPECT_EQ(toRectField(32768), -32768);
    EXPECT_EQ(toRectField(65536 + 5), 5);
    EXPECT_EQ(toRectField(kIntMin + 593), 593);
}

class LimitsOnScreen : public DummyVideoTest {
  protected:
    Input input;
    // Whatever the scene writes to std::cout stays out of the test's output.
    CoutCapture out;
};

TEST_F(LimitsOnScreen, SumsBelowTheLowerLimitSaturateThere) {
    Scene scene(900, kIntMin, 12);
    hold({SDLK_UP});
    ASSERT_TRUE(framesShown(scene, input));
    EXPECT_EQ(scene.player.getY(), kIntMin + 593);
    ASSERT_TRUE(framesShown(scene, input));
    EXPECT_EQ(scene.player.getY(), kIntMin + 592 + 593);
}

TEST_F(LimitsOnScreen, SumsAboveTheUpperLimitSaturateThere) {
    Coord top(-1, kIntMax);
    Coord down;
    down.setY(50);
    down.setX(800);
    const Coord sum = top + down;  // x saturates, so y is left unsaturated
    EXPECT_EQ(sum.getX(), 793);
    EXPECT_EQ(sum.getY(), kIntMax);

    Scene scene(-1, kIntMax, 12);
    hold({SDLK_DOWN, SDLK_RIGHT});
    ASSERT_TRUE(framesShown(scene, input));
    EXPECT_EQ(scene.player.getX(), 1);
    EXPECT_EQ(scene.player.getY(), 0);
}

TEST_F(LimitsOnScreen, DifferencesSaturateAtThe32BitLimits) {
    Coord low(-1, kIntMin);
    Coord up;
    up.setX(-5);
    up.setY(10);
    EXPECT_EQ((low - up).getY(), 0) << "dx is 5, dy below the limit is negative";
    Coord high;
    high.setX(kIntMax);
    Coord negative;
    negative.setX(-10);
    EXPECT_EQ((high - negative).getX(), kIntMax);
}

TEST_F(LimitsOnScreen, WideOrbitAtTheLowerLimitRunsClean) {
    Scene scene(900, kIntMin + 10, 12);
    hold({SDLK_PAGEUP, SDLK_UP});
    ASSERT_TRUE(framesShown(scene, input, 200));
    // Ten frames of Page Up take the radius from 30 to 40, so 200 frames would pass 200. This
    // checks that the radius stops at 200.
    EXPECT_EQ(input.radius, 200);
    hold({SDLK_ESCAPE});
    // With Escape held, the frame step ends the run instead of showing the frame.
    EXPECT_EQ(runFrame(scene, input), FrameOutcome::RunEnded);
}

}  // namespace
