/*
 * Helpers for tests run on SDL's dummy video driver. The fixture starts the program's video,
 * asserts a 32-bit surface, clears every held key and sets speed back to 1 before each test, and
 * stops the video after it. Keys are held by writing straight into SDL's key-state array, which
 * the frame step then reads as keyboard input. Pixels are read through SurfacePixels, which keeps
 * the surface locked while it lives. framesShown drives the frame step and stops at the first
 * frame that is not shown.
 */
#include "video_fixture.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "app/video.h"
#include "common/playfield.h"
#include "input/input.h"

// rdbuf returns the buffer it replaces, and original keeps it for the destructor; the header
// declares captured before original, so captured exists before its buffer is taken here.
CoutCapture::CoutCapture() : original(std::cout.rdbuf(captured.rdbuf())) {}

CoutCapture::~CoutCapture() {
    std::cout.rdbuf(original);
}

::testing::AssertionResult framesShown(Scene& scene, Input& input, int frames) {
    for (int frame = 1; frame <= frames; ++frame) {
        // The failure names the frame, counted from 1, so a test reports where the run stopped.
        if (runFrame(scene, input) != FrameOutcome::Shown) {
            return ::testing::AssertionFailure()
                   << "frame " << frame << " of " << frames << " was not shown";
        }
    }
    return ::testing::AssertionSuccess();
}

void DummyVideoTest::SetUp() {
    // SDL's own putenv: the same call on every platform. The text stays, as putenv wants.
    SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
    std::ostringstream err;
    ASSERT_TRUE(startVideo(err)) << err.str();
    // at() reads four bytes per pixel, so any other depth would misread every pixel.
    ASSERT_EQ(screen->format->BitsPerPixel, 32);
    // Clears keys that an earlier test in the same process may have left held.
    releaseAll();
    speed = 1;
}

void DummyVideoTest::TearDown() {
    stopVideo();
}

void DummyVideoTest::hold(const std::vector<SDLKey>& keys) {
    releaseAll();
    Uint8* state = SDL_GetKeyState(nullptr);
    for (const SDLKey key : keys) {
        state[key] = 1;
    }
}

void DummyVideoTest::releaseAll() {
    int count = 0;
    Uint8* state = SDL_GetKeyState(&count);
    std::memset(state, 0, static_cast<size_t>(count));
}

SurfacePixels::SurfacePixels(SDL_Surface* read) : surface(read) {
    SDL_LockSurface(surface);
}

SurfacePixels::~SurfacePixels() {
    SDL_UnlockSurface(surface);
}

Uint32 SurfacePixels::at(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch;
    Uint32 value = 0;
    // Rows are found through pitch, which may be wider than w times 4; memcpy reads the pixel
    // without assuming alignment. For example, x = 3 starts at byte 12 of its row.
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * sizeof value, sizeof value);
    return value;
}

std::vector<Uint32> SurfacePixels::all() const {
    std::vector<Uint32> pixels;
    pixels.reserve(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            pixels.push_back(at(x, y));
        }
    }
    return pixels;
}

Uint32 DummyVideoTest::pixelAt(int x, int y) {
    // The lock lasts for this one read only.
    return SurfacePixels().at(x, y);
}

bool DummyVideoTest::squareIs(int x, int y, int side, Uint32 colour) {
    const SurfacePixels pixels;
    for (int py = y; py < y + side; ++py) {
        for (int px = x; px < x + side; ++px) {
            // Pixels off the surface are skipped, so a square cut by the border passes when its
            // visible part has the colour.
            const bool onSurface = px >= 0 && py >= 0 && px < screen->w && py < screen->h;
            if (onSurface && pixels.at(px, py) != colour) {
                return false;
            }
        }
    }
    return true;
}

int DummyVideoTest::countPixels(Uint32 colour) {
    const std::vector<Uint32> pixels = SurfacePixels().all();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}
