// The settings the program makes in its environment before SDL starts, on every runtime: each
// only where the user has made none, the user's value kept; and, unless the user names a video
// driver, libcaca's output that touches no terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/platform.h"

extern char** environ;

namespace {

using Settings = std::map<std::string, std::string>;

// What the program sets, unless the user has, where no video driver is named.
const Settings kSettings = {
    {"CACA_DRIVER", "null"},
    {"SDL12COMPAT_SCALE_METHOD", "nearest"},
    {"SDL12COMPAT_USE_GAME_CONTROLLERS", "0"},
    {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
    {"SDL_JOYSTICK_HIDAPI", "0"},
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY", "0"},
};

Settings environment() {
    Settings variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        variables[text.substr(0, text.find('='))] = text.substr(text.find('=') + 1);
    }
    return variables;
}

// What `prepare` changed in the environment.
template <typename Prepare>
Settings madeBy(Prepare prepare) {
    const Settings before = environment();
    prepare();
    Settings made;
    for (const auto& [name, value] : environment()) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != value) {
            made[name] = value;
        }
    }
    return made;
}

class SdlSettings : public ::testing::Test {
  protected:
    void SetUp() override { clear(); }
    void TearDown() override {
        leaveFramePresentationToSdl();
        clear();
    }
    static void clear() {
        for (const auto& setting : kSettings) {
            unsetenv(setting.first.c_str());
        }
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(SdlSettings, EachIsMadeWhereTheUserHasMadeNone) {
    EXPECT_EQ(madeBy(prepareSdlEnvironment), kSettings);
    // Where frames cannot be shown that way, the way to show them is SDL's again.
    leaveFramePresentationToSdl();
    EXPECT_EQ(std::getenv("SDL_RENDER_DRIVER"), nullptr);
    EXPECT_EQ(std::getenv("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
}

TEST_F(SdlSettings, TheUsersOwnStayAndADriverTheyNameKeepsTheTerminalDriversAsTheyAre) {
    for (const auto& setting : kSettings) {
        setenv(setting.first.c_str(), "the user's", 1);
    }
    EXPECT_EQ(madeBy(prepareSdlEnvironment), (Settings{{"CACA_DRIVER", "null"}}));
    EXPECT_FALSE(prepareSdlEnvironment()) << "the way to show frames is the user's";
    leaveFramePresentationToSdl();
    EXPECT_STREQ(std::getenv("SDL_RENDER_DRIVER"), "the user's");
    setenv("CACA_DRIVER", "the user's", 1);
    setenv("SDL_VIDEODRIVER", "caca", 1);
    EXPECT_EQ(madeBy(prepareSdlEnvironment), Settings{});
}

}  // namespace
