#include <dirent.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/device_changes.h"
#include "platform/platform.h"

namespace {

volatile std::sig_atomic_t stopSignalled = 0;

// A setting of SDL's environment that the program makes unless the user has, and may take back.
struct DefaultSetting {
    const char* name;
    const char* value;
    bool madeHere;
};

DefaultSetting renderDriver{"SDL_RENDER_DRIVER", "software", false};
DefaultSetting framebufferAcceleration{"SDL_FRAMEBUFFER_ACCELERATION", "0", false};

void makeUnlessSet(DefaultSetting& setting) {
    setting.madeHere = std::getenv(setting.name) == nullptr;
    if (setting.madeHere) {
        setenv(setting.name, setting.value, 1);
    }
}

void takeBack(DefaultSetting& setting) {
    if (setting.madeHere) {
        unsetenv(setting.name);
        setting.madeHere = false;
    }
}

// Where it finds no display, SDL 1.2's own runtime falls back on drawing letters into the
// terminal through libcaca, a fallback the program refuses; but by then libcaca has taken the
// terminal over: set its title, switched to the alternate screen and turned mouse reporting on,
// and its tear-down does not give the title back. With no driver named, libcaca gets its null
// output, which touches nothing. A driver the user names (caca included) is left alone.
void keepTheTerminalFromTextDrivers() {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        setenv("CACA_DRIVER", "null", 1);
    }
}

extern "C" void onStopSignal(int /*signal*/) {
    stopSignalled = 1;
}

void setStopHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Where the Wayland client library looks for the compositor: WAYLAND_DISPLAY, a socket's path or
// its name in XDG_RUNTIME_DIR, "wayland-0" when it is unset or empty. Empty where it has no
// runtime folder to look in.
std::string waylandSocketPath() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    std::string path = name != nullptr && *name != '\0' ? name : "wayland-0";
    if (path.front() != '/') {
        if (runtimeFolder == nullptr) {
            return {};
        }
        path = std::string(runtimeFolder) + "/" + path;
    }
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

// Whether the file descriptor is a connection to the Unix socket at `path`.
bool connectedTo(int fd, const std::string& path) {
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path)) {
        return false;
    }
    const std::size_t named = length - offsetof(sockaddr_un, sun_path);
    return path.compare(0, std::string::npos, peer.sun_path, strnlen(peer.sun_path, named)) == 0;
}

// The Wayland client library's connection to the compositor at `path` in this process, or -1
// where it has none (as where its socket was handed over in WAYLAND_SOCKET). Looked for once;
// later asked only whether it still is that.
int waylandConnection(const std::string& path) {
    static int found = -1;
    if (found >= 0 && connectedTo(found, path)) {
        return found;
    }
    found = -1;
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(fds)) {
        const int fd = static_cast<int>(std::strtol(entry->d_name, nullptr, 10));
        if (fd != dirfd(fds) && entry->d_name[0] != '.' && connectedTo(fd, path)) {
            found = fd;
            break;
        }
    }
    closedir(fds);
    return found;
}

// What tells of a device that comes or goes, a node made, removed, renamed into place or made
// readable; -1 while nothing listens.
int deviceChanges = -1;
constexpr std::uint32_t kDeviceChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB;

// Where the kernel puts input devices, pads among them; false where it is not there yet.
bool watchInputDevices() {
    return inotify_add_watch(deviceChanges, "/dev/input", kDeviceChanges) >= 0;
}

// Whether the socket at `path` takes no connections, as once its compositor has gone.
bool socketRefuses(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    const bool refused =
        connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        (errno == ECONNREFUSED || errno == ENOENT);
    close(probe);
    return refused;
}

}  // namespace

std::string consoleCodeset() {
    // A locale the system does not know leaves the C locale in force, and with it UTF-8.
    static_cast<void>(std::setlocale(LC_ALL, ""));
    return nl_langinfo(CODESET);
}

std::optional<std::string> utf8ToCp949(std::string_view utf8) {
    iconv_t converter = iconv_open("CP949", "UTF-8");
    // iconv_open reports failure with the address -1.
    if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        return std::nullopt;
    }
    std::string input(utf8);
    std::string output(input.size() * 2 + 1, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

void prepareConsoleStreams(TextEncoding /*texts*/) {}

void installStopHandlers() {
    stopSignalled = 0;
    setStopHandler(onStopSignal);
}

void restoreDefaultStopHandlers() {
    setStopHandler(SIG_DFL);
}

bool stopRequested() {
    return stopSignalled != 0;
}

bool waylandCompositorGone() {
    const std::string path = waylandSocketPath();
    if (path.empty()) {
        return false;
    }
    const int connection = waylandConnection(path);
    if (connection < 0) {
        return socketRefuses(path);
    }
    // The compositor closes its end as it ends: the program's end then hangs up.
    pollfd watched{connection, POLLRDHUP, 0};
    return poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0;
}

void listenForDeviceChanges() {
    deviceChanges = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (deviceChanges < 0) {
        return;
    }
    // Where /dev/input is not there yet (a machine that has had no input device), /dev tells of
    // it once it comes.
    if (!watchInputDevices()) {
        inotify_add_watch(deviceChanges, "/dev", IN_CREATE);
    }
    // The devices SDL is told of besides, by their paths, colon-separated.
    const char* named = std::getenv("SDL_JOYSTICK_DEVICE");
    for (std::string_view paths = named != nullptr ? named : ""; !paths.empty();) {
        const std::string_view path = paths.substr(0, paths.find(':'));
        paths.remove_prefix(std::min(paths.size(), path.size() + 1));
        const std::size_t slash = path.rfind('/');
        const std::string folder(slash == std::string_view::npos ? "." : path.substr(0, slash + 1));
        inotify_add_watch(deviceChanges, folder.c_str(), kDeviceChanges);
    }
}

void stopListeningForDeviceChanges() {
    if (deviceChanges >= 0) {
        close(deviceChanges);
        deviceChanges = -1;
    }
}

bool devicesChanged() {
    alignas(inotify_event) std::array<char, 4096> events{};
    bool changed = false;
    while (deviceChanges >= 0 && read(deviceChanges, events.data(), events.size()) > 0) {
        changed = true;
    }
    if (changed) {
        watchInputDevices();
    }
    return changed;
}

bool prepareSdlEnvironment() {
    // On a desktop that scales windows up (HiDPI), the SDL2-based runtime would smooth the
    // picture and grey the dots' edges: every pixel of the game stays a sharp block instead.
    // And the window keeps its 800 x 600 as the desktop counts it: over SDL 3, Wayland windows
    // would otherwise be sized in the display's pixels, half as large at scale 2.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    setenv("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY", "0", 0);
    // A pad's buttons keep the numbers the Linux joystick driver gives them, as in SDL 1.2's own
    // runtime: SDL 2's and SDL 3's drivers for pads they know (HIDAPI) and sdl12-compat's
    // game-controller mode would renumber them.
    setenv("SDL_JOYSTICK_HIDAPI", "0", 0);
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 0);
    // The SDL2-based SDL 1.2 runtime shows every frame through an SDL2 renderer, and by default
    // both that renderer and the window's framebuffer go through OpenGL; without a GPU that
    // OpenGL is rasterised on the CPU and costs more than the whole frame step. Copying the
    // surface into the X server's shared-memory framebuffer is all this program needs. Debian's
    // own SDL 1.2 reads none of these variables.
    makeUnlessSet(renderDriver);
    makeUnlessSet(framebufferAcceleration);
    keepTheTerminalFromTextDrivers();
    return renderDriver.madeHere || framebufferAcceleration.madeHere;
}

void leaveFramePresentationToSdl() {
    takeBack(renderDriver);
    takeBack(framebufferAcceleration);
}
