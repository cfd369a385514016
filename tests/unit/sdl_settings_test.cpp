// The settings the program makes in its environment before SDL starts, on every runtime: each
// only where the user has made none, the user's value kept; and, unless the user names a video
// driver, libcaca's output that touches no terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "platform/platform.h"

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

// The settings as the README lists them for users, a row of its table each: | `NAME` | `value` |.
Settings listedInTheReadme() {
    std::ifstream readme(ORBITDOTS_README);
    Settings listed;
    std::string row;
    while (std::getline(readme, row)) {
        const std::size_t nameEnd = row.rfind("| `", 0) == 0 ? row.find('`', 3) : std::string::npos;
        const std::size_t value = row.find("| `", nameEnd);
        if (nameEnd != std::string::npos && value != std::string::npos) {
            listed[row.substr(3, nameEnd - 3)] =
                row.substr(value + 3, row.find('`', value + 3) - value - 3);
        }
    }
    return listed;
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

TEST_F(SdlSettings, TheReadmeListsThemAllAsTheyAreMade) {
    EXPECT_EQ(listedInTheReadme(), madeBy(prepareSdlEnvironment));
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
