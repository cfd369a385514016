"""The desktops that the real-window tests show the program in, find its window in, read it back
from and type into: an X server (keys through XTEST), a Wayland compositor (sway; keys through a
virtual keyboard), and the game pad faked below SDL. Keys are named as X names them ("Right",
"KP_Add", "Prior"); held, they do not repeat, so that a key held stays one press, as the frame
loop reads it. The browser's session is in page.py."""
import contextlib
import json
import os
import select
import struct
import subprocess
import tempfile

from Xlib import X, XK, Xatom, Xutil, display as xdisplay, error as xerror, protocol
from Xlib.ext import xtest

import pictures
from servers import environment_with, wait_until

WIDTH, HEIGHT = 800, 600


class XSession:
    """A connection to an X server with no window manager: the pointer moves into the window
    found, since the keyboard's input then goes where the pointer is. On a server that others
    share (Wine's desktop), the session leaves it as it found it: no key held, NumLock off and
    the game's window gone."""

    carries_icons = True

    def __init__(self, display, shared=False):
        self.server = display
        self.environment = display.environment
        self.shared = shared
        self.x = xdisplay.Display(display.environment['DISPLAY'])
        self.x.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
        self.x.sync()
        self.held = set()

    def close(self):
        if self.x is None:
            return
        if self.shared:
            for key in list(self.held):
                self.hold(key, False)
            if self.num_lock_on():
                self.hold('Num_Lock', True)
                self.hold('Num_Lock', False)
            # The window of a program that has ended goes once the server hears of it: the next
            # test must not take it for its own.
            wait_until(lambda: self.find_window() is None, 10)
        self.x.close()

    def find_window(self):
        root = self.x.screen().root
        for window in root.query_tree().children:
            with contextlib.suppress(xerror.XError):
                geometry = window.get_geometry()
                if (window.get_attributes().map_state == X.IsViewable and
                        (geometry.width, geometry.height) == (WIDTH, HEIGHT)):
                    place = root.translate_coords(window, WIDTH // 2, HEIGHT // 2)
                    xtest.fake_input(self.x, X.MotionNotify, x=place.x, y=place.y)
                    self.x.sync()
                    return window
        return None

    def pixels(self, window):
        """The window's pixels, 0xRRGGBB in an array of rows; None if it has gone."""
        with contextlib.suppress(xerror.XError):
            image = window.get_image(0, 0, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF)
            return pictures.pixels_of(image.data, WIDTH, HEIGHT, 4, (2, 1, 0))
        return None

    def hold(self, key, down):
        """Returns once the server has the key event; False if it has no such key."""
        code = self.x.keysym_to_keycode(XK.string_to_keysym(key))
        if code == 0:
            return False
        xtest.fake_input(self.x, X.KeyPress if down else X.KeyRelease, code)
        self.x.sync()
        (self.held.add if down else self.held.discard)(key)
        return True

    def num_lock_on(self):
        # The server's keymap puts NumLock on the second modifier.
        return bool(self.x.screen().root.query_pointer().mask & X.Mod2Mask)

    def labels(self, window):
        """The title, the icon's name and the colour at the centre of the window's icon: the
        first picture of its _NET_WM_ICON, else its icon pixmap."""
        return {'title': self.text(window, Xatom.WM_NAME),
                'icon name': self.text(window, Xatom.WM_ICON_NAME),
                'icon centre': self.net_wm_icon_centre(window) or self.icon_pixmap_centre(window)}

    @staticmethod
    def text(window, name):
        """A text property, of whichever type the runtime sets it as (STRING, UTF8_STRING)."""
        value = window.get_full_property(name, X.AnyPropertyType)
        return '' if value is None else bytes(value.value).decode()

    def net_wm_icon_centre(self, window):
        # Pictures one after the other, each as its width, its height, then its pixels as ARGB.
        icon = window.get_full_property(self.x.intern_atom('_NET_WM_ICON'), Xatom.CARDINAL)
        if icon is None or len(icon.value) < 2:
            return None
        width, height = icon.value[0], icon.value[1]
        return icon.value[2 + height // 2 * width + width // 2] & 0xFFFFFF

    def icon_pixmap_centre(self, window):
        hints = window.get_wm_hints()
        if hints is None or not hints.flags & Xutil.IconPixmapHint:
            return None
        pixmap = hints.icon_pixmap
        geometry = pixmap.get_geometry()
        pixel = pixmap.get_image(geometry.width // 2, geometry.height // 2, 1, 1, X.ZPixmap,
                                 0xFFFFFFFF)
        return int.from_bytes(pixel.data[:4], 'little') & 0xFFFFFF

    def request_close(self, window):
        """What a window manager's close button sends the window."""
        delete = self.x.intern_atom('WM_DELETE_WINDOW')
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=self.x.intern_atom('WM_PROTOCOLS'),
            data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        self.x.sync()

    def kill_server(self):
        """Ends the X server at once, as when a session crashes: only a server of its own."""
        if self.shared:
            return False
        # python-xlib would raise in this process too once the server goes: let go of it first.
        self.x.close()
        self.x = None
        self.server.kill()
        return True




# The evdev codes of the keys the tests press, by their X names.
EVDEV_CODES = {'Escape': 1, 'a': 30, 'equal': 13, 'minus': 12, 'KP_Subtract': 74, 'KP_Add': 78,
               'KP_1': 79, 'KP_2': 80, 'Num_Lock': 69, 'Up': 103, 'Prior': 104, 'Left': 105,
               'Right': 106, 'Down': 108, 'Next': 109}


class WaylandSession:
    """A headless sway with no X server beside it, so that a program can only show its windows
    as a native Wayland client. Keys come from one virtual keyboard for the whole session (the
    build's wayland_keyboard), windows are found in sway's tree and read back with grim."""

    carries_icons = False  # a Wayland window names its application instead

    def __init__(self, display, keyboard):
        self.server = display
        self.environment = display.environment
        self.keyboard = subprocess.Popen([keyboard], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE, text=True,
                                         env=environment_with(self.environment))
        self.commands = 0
        self.places = {}
        if self.answer(30) != 'ready':
            raise RuntimeError('the virtual keyboard did not start: ' + self.keyboard_errors())

    def keyboard_errors(self):
        self.keyboard.kill()
        return self.keyboard.communicate()[1]

    def close(self):
        self.keyboard.stdin.close()
        self.keyboard.wait()

    def answer(self, timeout):
        if not select.select([self.keyboard.stdout], [], [], timeout)[0]:
            return None
        return self.keyboard.stdout.readline().strip()

    def tell_keyboard(self, command):
        """The keyboard's answer, once the compositor has handled the command."""
        self.keyboard.stdin.write(command + '\n')
        self.keyboard.stdin.flush()
        self.commands += 1
        answer = self.answer(30) or ''
        return answer if answer.startswith(f'done {self.commands}') else None

    def windows(self):
        tree = json.loads(subprocess.run(['swaymsg', '-r', '-t', 'get_tree'], check=True,
                                         capture_output=True, env=environment_with(
                                             self.environment)).stdout)
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            nodes += node.get('nodes', []) + node.get('floating_nodes', [])
            yield node

    def find_window(self):
        # Only a native window: an X one would be Xwayland's, which is off.
        for node in self.windows():
            inner = node.get('window_rect', {})
            if (node.get('shell') == 'xdg_shell' and node.get('visible') and
                    (inner.get('width'), inner.get('height')) == (WIDTH, HEIGHT)):
                self.places[node['id']] = (node['rect']['x'] + inner['x'],
                                           node['rect']['y'] + inner['y'])
                return node['id']
        return None

    def pixels(self, window):
        """The window as the output shows it, in its pixels: at scale 2, twice its size."""
        x, y = self.places[window]
        shot = subprocess.run(['grim', '-t', 'ppm', '-g', f'{x},{y} {WIDTH}x{HEIGHT}', '-'],
                              capture_output=True, env=environment_with(self.environment))
        return pictures.pixels_of_ppm(shot.stdout)

    def hold(self, key, down):
        code = EVDEV_CODES.get(key)
        return code is not None and self.tell_keyboard(
            f"{'press' if down else 'release'} {code}") is not None

    def num_lock_on(self):
        return (self.tell_keyboard('numlock') or '').endswith(' on')

    def labels(self, window):
        node = next(node for node in self.windows() if node.get('id') == window)
        return {'title': node.get('name'), 'application id': node.get('app_id')}

    def request_close(self, window):
        """The close that sway's kill sends the window, as its close button would."""
        subprocess.run(['swaymsg', f'[con_id={window}]', 'kill'], check=True,
                       capture_output=True, env=environment_with(self.environment))

    def kill_server(self):
        self.server.kill()
        return True


class PipePad:
    """The desktops' game pad: a named pipe of the Linux joystick's js_event records, in place at
    the path that SDL_JOYSTICK_DEVICE names while the pad is plugged in. SDL 1.2's own runtime
    reads the pipe as a joystick device, its d-pad as the two axes after the stick's
    (SDL_LINUX_JOYSTICK); on the SDL2-based runtime, which reads no pipe, the build's pad preload
    gives SDL 2 a virtual pad fed from it. The preload also tells SDL how many buttons the pipe's
    pad has, which a pipe cannot."""

    AXIS, BUTTON = 2, 1
    CONTROLS = {'dpad-right': (AXIS, 2, 32767), 'stick-up': (AXIS, 1, -32767),
                'back': (BUTTON, 6, 1), 'a': (BUTTON, 0, 1)}

    def __init__(self, preload, sdl2_based):
        self.folder = tempfile.TemporaryDirectory(prefix='orbitdots-pad-')
        self.path = os.path.join(self.folder.name, 'js0')
        self.writer = None
        self.environment = {'LD_PRELOAD': preload, 'SDL_JOYSTICK_DEVICE': self.path}
        if sdl2_based:
            self.environment['ORBITDOTS_TEST_PAD'] = self.path
        else:
            self.environment['SDL_LINUX_JOYSTICK'] = f"'{self.path}' 2 1 0"

    def plug_in(self):
        """The pipe, its writer held (SDL's open waits for none), renamed into place: as a
        device node comes, whole."""
        coming = os.path.join(self.folder.name, 'coming')
        os.mkfifo(coming, 0o600)
        self.writer = os.open(coming, os.O_RDWR | os.O_CLOEXEC)
        os.rename(coming, self.path)

    def pull_out(self):
        os.unlink(self.path)
        os.close(self.writer)
        self.writer = None

    def hold(self, control, held):
        kind, number, value = self.CONTROLS[control]
        os.write(self.writer, struct.pack('=IhBB', 0, value if held else 0, kind, number))

    def close(self):
        if self.writer is not None:
            self.pull_out()
        self.folder.cleanup()
