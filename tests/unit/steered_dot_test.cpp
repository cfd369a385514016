/*
 * These tests use the dummy video fixture to check how a Scene draws and steers a 2 x 2 red dot on
 * an 800 x 600 white surface. Each test builds a Scene from a start position and holds keys. It
 * then runs frames through framesShown, runFrame or runFrameLoop and inspects surface pixels and
 * the player's coordinates. A parameterized suite takes EdgeCase rows and runs one frame per row
 * to cover wrapping and saturation at each border. Console text printed when a start is corrected
 * is captured and compared with expected text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/scene.h"
#include "common/playfield.h"
#include "expected_texts.h"
#include "input/input.h"
#include "video_fixture.h"

namespace {

class SteeredDotTest : public DummyVideoTest {
  protected:
    // Checks the square at (x, y) and also the whole surface's red count, so a stray or doubled
    // dot fails too.
    static void expectRedDotAt(int x, int y) {
        EXPECT_TRUE(squareIs(x, y, 2, kRedPixel)) << "no red dot at " << x << "," << y;
        EXPECT_EQ(countPixels(kRedPixel), 4) << "the red dot is 2 x 2 and alone";
    }

    Input input;
};

TEST_F(SteeredDotTest, FirstFrameShowsTheRedDotAtTheStartOnWhite) {
    Scene scene(100, 200, 0);
    ASSERT_TRUE(framesShown(scene, input));
    expectRedDotAt(100, 200);
    // Every pixel except the dot's four is white: 800 * 600 - 4 = 479996.
    EXPECT_EQ(countPixels(kWhitePixel), 800 * 600 - 4);
}

TEST_F(SteeredDotTest, HeldRightMovesOnePixelPerFrameAtSpeedOne) {
    Scene scene(100, 200, 0);
    hold({SDLK_RIGHT});
    ASSERT_TRUE(framesShown(scene, input, 5));
    expectRedDotAt(105, 200);
    // Three more frames with no key held leave x at 105, so the dot moves only while the key is
    // held.
    releaseAll();
    ASSERT_TRUE(framesShown(scene, input, 3));
    expectRedDotAt(105, 200);
}

TEST_F(SteeredDotTest, InvalidStartIsCorrectedWithItsConsoleLines) {
    CoutCapture out;
    // x = 793 counts as invalid here, so the constructor prints the correction text, and the first
    // frame draws the dot at (0, 0).
    Scene scene(793, 0, 0);
    EXPECT_EQ(out.text(), kXCorrected);
    ASSERT_TRUE(framesShown(scene, input));
    expectRedDotAt(0, 0);
}

// One row of the edge table: start position, pixels moved per frame, keys held during the single
// frame, and the position expected after it.
struct EdgeCase {
    const char* name;
    int startX, startY;
    int frameSpeed;
    std::vector<SDLKey> keys;
    int endX, endY;
};

// Lets gtest show a row by its name in test output instead of as raw bytes.
void PrintTo(const EdgeCase& edge, std::ostream* out) {
    *out << edge.name;
}

class SteeredDotEdgeTest : public SteeredDotTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SteeredDotEdgeTest, OneFrameAcrossTheEdge) {
    const EdgeCase& c = GetParam();
    Scene scene(c.startX, c.startY, 0);
    // Overrides the fixture's per-frame speed so that one frame can cross a border by several
    // pixels.
    speed = c.frameSpeed;
    hold(c.keys);
    ASSERT_TRUE(framesShown(scene, input));
    // The stored position and the drawn dot must agree, so both are checked.
    EXPECT_EQ(scene.player.getX(), c.endX);
    EXPECT_EQ(scene.player.getY(), c.endY);
    expectRedDotAt(c.endX, c.endY);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SteeredDotEdgeTest,
    ::testing::Values(
        // 793 is not above 793: no saturation, and the wrap-around gives 0.
        EdgeCase{"RightFromTheLastColumn", 792, 100, 1, {SDLK_RIGHT}, 0, 100},
        // 795 saturates to 793 and wraps to 0: the overshoot is lost.
        EdgeCase{"RightLosesTheOvershoot", 790, 100, 5, {SDLK_RIGHT}, 0, 100},
        EdgeCase{"LeftKeepsTheOvershoot", 2, 100, 5, {SDLK_LEFT}, 790, 100},
        EdgeCase{"TopKeepsTheOvershoot", 100, 2, 5, {SDLK_UP}, 100, 590},
        EdgeCase{"BottomLosesTheOvershoot", 100, 590, 5, {SDLK_DOWN}, 100, 0},
        // Only x saturates: (793, 595) wraps to (0, 2).
        EdgeCase{"CornerSaturatesXOnly", 790, 590, 5, {SDLK_RIGHT, SDLK_DOWN}, 0, 2}),
    [](const auto& edge) { return std::string(edge.param.name); });

TEST_F(SteeredDotTest, AboveTheFieldTheDotIsCutOnlyForTheFrameItIsOutside) {
    // y goes unchecked when x is invalid: -700 wraps to -107, above the surface, for one frame.
    CoutCapture out;
    Scene scene(900, -700, 0);
    ASSERT_TRUE(framesShown(scene, input));
    EXPECT_EQ(scene.player.getY(), -107);
    // No red pixel at all, because the whole dot lies above row 0 during this frame.
    EXPECT_EQ(countPixels(kRedPixel), 0);
    ASSERT_TRUE(framesShown(scene, input));
    // -107 + 593 = 486, the same step that turns -3 into 590 in TopKeepsTheOvershoot.
    expectRedDotAt(0, 486);
}

TEST_F(SteeredDotTest, EscapeAtTheFirstFrameDrawsNothing) {
    Scene scene(100, 200, 3);
    constexpr Uint32 kUntouched = 0x00123456;
    // Fills the surface with a colour that no frame draws, so any drawing would lower the count
    // below.
    SDL_FillRect(screen, nullptr, kUntouched);
    hold({SDLK_ESCAPE, SDLK_RIGHT});
    EXPECT_EQ(runFrame(scene, input), FrameOutcome::RunEnded);
    EXPECT_EQ(countPixels(kUntouched), 800 * 600);
    // The escape frame ends the run before any movement or angle change is applied.
    EXPECT_EQ(scene.player.getX(), 100);
    EXPECT_EQ(scene.angle, 0);
}

TEST_F(SteeredDotTest, FrameLoopTellsThatEscapeEndedTheRun) {
    Scene scene(100, 200, 3);
    hold({SDLK_ESCAPE});
    EXPECT_EQ(runFrameLoop(scene, input), FrameOutcome::RunEnded);
    EXPECT_EQ(scene.angle, 0) << "the ending frame draws nothing";
}

}  // namespace
