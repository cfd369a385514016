// The judge of what a window may show: the program's own dialogue and frame step, run here on
// SDL's dummy driver with the answers that a test types and the keys it holds in each frame. The
// unit tests pin its pictures down pixel by pixel; a window is right when it shows one of them.
//
// Standard input: the three answers as they are typed, then a line for each frame with the keys
// held in it, named as SDL names them ("right", "page up", "[+]") and separated by ", ".
// Standard output: a line for each frame: the phase it shows, where the steered dot is, and its
// pixels that are not white, as runs of one colour along a row:
//     PHASE X,Y ROW,COLUMN,LENGTH,RRGGBB ...
// A frame in which Escape is held ends the run with the line "ended".
// Exit status: 0; 2 for a key SDL has no name for, or answers that end too soon; 1 if SDL's
// dummy video does not start.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "app/scene.h"
#include "app/video.h"
#include "common/playfield.h"
#include "input/input.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

std::map<std::string, SDLKey> keysByName() {
    std::map<std::string, SDLKey> keys;
    for (int key = SDLK_FIRST; key < SDLK_LAST; ++key) {
        keys.emplace(SDL_GetKeyName(static_cast<SDLKey>(key)), static_cast<SDLKey>(key));
    }
    return keys;
}

// Holds exactly the keys the line names, as if SDL had read them from the keyboard.
bool holdKeys(const std::string& line, const std::map<std::string, SDLKey>& keys) {
    int count = 0;
    Uint8* state = SDL_GetKeyState(&count);
    std::memset(state, 0, static_cast<std::size_t>(count));
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(", ", at);
        end = end == std::string::npos ? line.size() : end;
        const auto key = keys.find(line.substr(at, end - at));
        if (key == keys.end()) {
            std::cerr << "SDL has no key named \"" << line.substr(at, end - at) << "\"\n";
            return false;
        }
        state[key->second] = 1;
        at = end + 2;
    }
    return true;
}

// The surface's pixels other than white, a run of one colour at a time, row by row.
std::string runsOfColour() {
    std::ostringstream runs;
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = static_cast<const Uint8*>(screen->pixels) +
                          static_cast<std::ptrdiff_t>(y) * screen->pitch;
        std::uint32_t pixel = 0;
        for (int x = 0; x < screen->w;) {
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
            const std::uint32_t colour = pixel & kWhite;
            int length = 1;
            while (x + length < screen->w &&
                   (std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x + length) * 4,
                                sizeof pixel),
                    (pixel & kWhite) == colour)) {
                ++length;
            }
            if (colour != kWhite) {
                runs << ' ' << y << ',' << x << ',' << length << ',' << std::hex << colour
                     << std::dec;
            }
            x += length;
        }
    }
    SDL_UnlockSurface(screen);
    return runs.str();
}

// The dialogue, as the program holds it; what it and the start position's check write is not
// the oracle's output.
std::optional<Answers> readAnswers() {
    std::ostringstream unused;
    std::optional<Answers> answers = holdDialogue(std::cin, unused);
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return answers;
}

int runFrames(const Answers& answers) {
    std::ostringstream corrections;
    std::streambuf* const console = std::cout.rdbuf(corrections.rdbuf());
    Scene scene(answers.x1, answers.y1, answers.DotNum);
    std::cout.rdbuf(console);
    Input input;
    input.inertia = answers.inertia;
    const std::map<std::string, SDLKey> keys = keysByName();
    std::string held;
    while (std::getline(std::cin, held)) {
        if (!holdKeys(held, keys)) {
            return 2;
        }
        const int phase = scene.angle;
        if (runFrame(scene, input) != FrameOutcome::Shown) {
            std::cout << "ended\n";
            break;
        }
        std::cout << phase << ' ' << scene.player.getX() << ',' << scene.player.getY()
                  << runsOfColour() << '\n';
    }
    return 0;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::optional<Answers> answers = readAnswers();
    if (!answers) {
        std::cerr << "the answers end too soon\n";
        return 2;
    }
    if (!startVideo(std::cerr)) {
        return 1;
    }
    const int status = runFrames(*answers);
    stopVideo();
    return status;
}
