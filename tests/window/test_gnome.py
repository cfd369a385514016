"""The program in GNOME's own compositor as a GNOME session runs it: headless mutter under its
own D-Bus session, with Xwayland, so that DISPLAY and WAYLAND_DISPLAY are both set. Where SDL 1.2
runs over SDL 3, SDL chooses Wayland there; the window must then open as a native Wayland window
and show frames. mutter offers no way to read windows nor a virtual keyboard: the run ends with
SIGTERM."""
import re
import signal

import pytest

from servers import wait_until

PATIENCE = 60


@pytest.mark.gnome
def test_the_window_is_a_native_wayland_one_and_sigterm_ends_the_run(row, gnome, program):
    # The Wayland client library shows each request the program makes.
    run = program.start({**gnome.environment, 'SDL_VIDEODRIVER': None, 'WAYLAND_DEBUG': 'client',
                         'LC_ALL': 'C.UTF-8'}, '100 200\nn\n12\n')

    # An xdg_toplevel, a native window, named after the game, and frames committed after that.
    def shown():
        # (The client library names objects interface@id, from 1.23 on interface#id.)
        named = re.search(r' xdg_toplevel[@#]\d+\.set_app_id\("orbitdots"\)', run.errors())
        return named and run.errors()[named.end():].count('.commit()') >= 10
    assert wait_until(lambda: shown() or not run.running(), PATIENCE, 0.05) and shown(), \
        'no native Wayland window named orbitdots with frames; the last of what it asked: ' + \
        run.errors()[-2000:]
    run.send_signal(signal.SIGTERM)
    assert run.wait() == 0
