// Preloaded into the program under test where a real-window test plugs in a desktop's pad
// (sessions.PipePad): a named pipe of the Linux joystick's js_event records, at the path that
// SDL_JOYSTICK_DEVICE names while the pad is in. It answers what a named pipe cannot: how many
// buttons and axes the joystick has, as for an Xbox-style pad. And where ORBITDOTS_TEST_PAD names
// that path (the SDL2-based runtime, which reads no pipe), it gives SDL 2 a virtual pad for it:
// attached as SDL 1.2 starts its joystick while the pipe is there (SDL 2 frees its virtual pads
// as its joystick ends), fed from the pipe each time SDL 1.2 reads its pads.
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <memory>

#include "virtual_pad.h"

namespace {

// The pad while it is in: SDL 2's virtual one, the pipe it is fed from, and the d-pad's two axes
// (after the stick's), which SDL 1.2 reads from the pipe as a hat.
struct PluggedPad {
    VirtualPad pad;
    int pipe = -1;
    int dpad[2] = {0, 0};
};
std::unique_ptr<PluggedPad> plugged;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void feed(PluggedPad& in) {
    js_event event{};
    while (read(in.pipe, &event, sizeof event) == sizeof event) {
        if (event.type == JS_EVENT_BUTTON) {
            in.pad.setButton(event.number, event.value != 0);
        } else if (event.number < 2) {
            in.pad.setAxis(event.number, event.value);
        } else {
            in.dpad[event.number % 2] = event.value;
            in.pad.setHat(static_cast<Uint8>(
                (in.dpad[0] > 0 ? SDL_HAT_RIGHT : 0) | (in.dpad[0] < 0 ? SDL_HAT_LEFT : 0) |
                (in.dpad[1] > 0 ? SDL_HAT_DOWN : 0) | (in.dpad[1] < 0 ? SDL_HAT_UP : 0)));
        }
    }
}

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    const char* path = std::getenv("ORBITDOTS_TEST_PAD");
    if ((flags & SDL_INIT_JOYSTICK) != 0 && path != nullptr && access(path, F_OK) == 0) {
        plugged = std::make_unique<PluggedPad>();
        plugged->pipe = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    static const auto init = next<int (*)(Uint32)>("SDL_InitSubSystem");
    return init(flags);
}

extern "C" void SDL_QuitSubSystem(Uint32 flags) {
    static const auto quit = next<void (*)(Uint32)>("SDL_QuitSubSystem");
    quit(flags);
    if ((flags & SDL_INIT_JOYSTICK) != 0 && plugged) {
        close(plugged->pipe);
        plugged.reset();
    }
}

extern "C" void SDL_JoystickUpdate() {
    if (plugged) {
        feed(*plugged);
    }
    static const auto update = next<void (*)()>("SDL_JoystickUpdate");
    update();
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    struct stat status {};
    if ((request == JSIOCGBUTTONS || request == JSIOCGAXES) && fstat(fd, &status) == 0 &&
        S_ISFIFO(status.st_mode)) {
        *static_cast<unsigned char*>(argument) = request == JSIOCGBUTTONS ? 11 : 2;
        return 0;
    }
    static const auto ioctlNext = next<int (*)(int, unsigned long, void*)>("ioctl");
    return ioctlNext(fd, request, argument);
}
