#!/usr/bin/python3
"""Servers that the program is shown or played in, for the tests, the benchmark and the
screenshot: a private X server, Wayland compositor or GNOME session with no user's settings, or
any command that says when it is ready. Each leads a process group of its own, which ends whole
with it, however the code that started it is left.

As a program:  servers.py KIND [SCALE] -- COMMAND [ARGUMENT...]
    runs COMMAND with the display server's variables in its environment, and with
    ORBITDOTS_DISPLAY_GROUP, the server's process group; then ends the server. Exits with
    COMMAND's status. KIND: x, wayland (its output at SCALE, 1 by default) or gnome."""
import contextlib
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def wait_until(condition, timeout, interval=0.02):
    """Asks `condition` again every `interval` seconds until its answer is true or `timeout`
    seconds have passed; returns its last answer."""
    deadline = time.monotonic() + timeout
    while True:
        answer = condition()
        if answer or time.monotonic() >= deadline:
            return answer
        time.sleep(interval)


def group_alive(group):
    try:
        os.killpg(group, 0)
    except ProcessLookupError:
        return False
    return True


def end_group(process, patience=10):
    """Ends the process group that `process` leads: SIGTERM, then SIGKILL to whatever is left of
    it after `patience` seconds."""
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    if not wait_until(lambda: process.poll() is not None and not group_alive(process.pid),
                      patience):
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)
        process.wait()


# Waits until its standard input ends, then ends the process group it is given.
WATCHER = '''import os, signal, sys
os.read(0, 1)
try:
    os.killpg(int(sys.argv[1]), signal.SIGKILL)
except ProcessLookupError:
    pass
'''


@contextlib.contextmanager
def ended_with_this_process(group):
    """The process group ends with this process, however this one ends (killed at a test's
    time-out, say): a watcher of its own waits on a pipe that only this process holds."""
    read, write = os.pipe()
    watcher = subprocess.Popen([sys.executable, '-c', WATCHER, str(group)], stdin=read,
                               start_new_session=True)
    os.close(read)
    try:
        yield
    finally:
        os.close(write)
        watcher.wait()


class NotReady(Exception):
    """A server that ended, or did not get ready in time, with what it said."""


@contextlib.contextmanager
def process_group(argv, ready, what, timeout=60, **options):
    """Runs `argv` as the leader of a process group of its own until `ready()` answers something
    true; the block then gets that answer and the group. The whole group ends as the block is
    left. NotReady if it ends first or takes longer than `timeout` seconds."""
    process = subprocess.Popen(argv, start_new_session=True, stdin=subprocess.DEVNULL, **options)
    with ended_with_this_process(process.pid):
        try:
            answer = wait_until(lambda: process.poll() is not None or ready(), timeout)
            if process.poll() is not None or not answer:
                raise NotReady(f'{what} did not get ready (status {process.poll()})')
            yield answer, process.pid
        finally:
            end_group(process)


class Display:
    """A display server that has started: what its clients need in their environment (a value
    of None removes the variable), its folder and its process group."""

    def __init__(self, kind, environment, folder, group):
        self.kind = kind
        self.environment = environment
        self.folder = folder
        self.group = group

    def kill(self):
        """Ends the server's whole group at once, as when a session crashes."""
        with contextlib.suppress(ProcessLookupError):
            os.killpg(self.group, signal.SIGKILL)


def log_of(folder):
    """A server's log, each line once and without its time: a broken output repeats its
    complaint every frame."""
    try:
        with open(os.path.join(folder, 'log'), errors='replace') as log:
            lines = [re.sub(r'^[^[]*\[', '[', line.rstrip()) for line in log]
    except OSError:
        return ''
    return '\n'.join(dict.fromkeys(lines))


@contextlib.contextmanager
def x_server(folder, _scale):
    """Xvfb, 1024 x 768 x 24, no TCP. -noreset: SDL 1.2 closes and reopens the display as it
    starts, and a server left with no client would reset."""
    read, write = os.pipe()
    argv = ['Xvfb', '-displayfd', str(write), '-screen', '0', '1024x768x24', '-nolisten', 'tcp',
            '-noreset']
    said = b''

    def display_number():
        nonlocal said
        if select.select([read], [], [], 0)[0]:
            said += os.read(read, 64)
        return said.endswith(b'\n') and said.decode().strip()

    try:
        with open(os.path.join(folder, 'log'), 'w') as log, \
                process_group(argv, display_number, 'Xvfb', pass_fds=[write], stderr=log) as (number, group):
            os.close(write)
            write = None
            yield {'DISPLAY': f':{number}', 'WAYLAND_DISPLAY': None}, group
    finally:
        os.close(read)
        if write is not None:
            os.close(write)


def as_nobody(folder):
    """What runs a command as nobody where this is root (sway before 1.8 refuses root); root's
    clients may still connect."""
    if os.getuid() != 0:
        return []
    shutil.chown(folder, 'nobody', 'nogroup')
    return ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups']


def files_named(folder, pattern):
    return [name for name in os.listdir(folder)
            if re.fullmatch(pattern, name) and not name.endswith('.lock')]


@contextlib.contextmanager
def wayland_server(folder, scale):
    """Headless sway (wlroots, pixman) without Xwayland, its output at `scale`; windows float at
    their own size without borders, so that a window's rectangle is its picture."""
    with open(os.path.join(folder, 'config'), 'w') as config:
        config.write(f'output HEADLESS-1 resolution {round(1024 * scale)}x{round(768 * scale)} '
                     f'scale {scale}\nxwayland disable\ndefault_border none\n'
                     'default_floating_border none\nfor_window [app_id=".*"] floating enable\n')
    environment = {name: value for name, value in os.environ.items()
                   if name not in ('DISPLAY', 'WAYLAND_DISPLAY', 'SWAYSOCK')}
    environment.update(WLR_BACKENDS='headless', WLR_RENDERER='pixman', WLR_LIBINPUT_NO_DEVICES='1',
                       XDG_RUNTIME_DIR=folder, HOME=folder)
    argv = as_nobody(folder) + ['sway', '--config', os.path.join(folder, 'config')]

    def clients_environment():
        sockets = files_named(folder, r'wayland-\d+'), files_named(folder, r'sway-ipc\..*\.sock')
        if not all(sockets):
            return None
        return {'DISPLAY': None, 'WAYLAND_DISPLAY': os.path.join(folder, sockets[0][0]),
                'XDG_RUNTIME_DIR': folder, 'SWAYSOCK': os.path.join(folder, sockets[1][0])}

    with open(os.path.join(folder, 'log'), 'w') as log, \
            process_group(argv, clients_environment, 'sway', env=environment,
                          stdout=subprocess.DEVNULL, stderr=log) as (clients, group):
        # A compositor that cannot allocate its output's buffers still opens its sockets and
        # takes clients, but shows nothing: every wait for a window would run its full course.
        if not wait_until(lambda: grim_reads(clients), 10, 0.1):
            raise NotReady(f'grim cannot read sway\'s output; sway\'s log:\n{log_of(folder)}')
        yield clients, group


def grim_reads(clients):
    return subprocess.run(['grim', '-t', 'ppm', '-g', '0,0 1x1', '-'], env=environment_with(clients),
                          capture_output=True).returncode == 0


@contextlib.contextmanager
def gnome_server(folder, _scale):
    """Headless mutter with Xwayland, under a D-Bus session of its own, as a GNOME session runs
    it."""
    # Xwayland puts its sockets there, and wants it shared as an X server leaves it.
    os.makedirs('/tmp/.X11-unix', mode=0o1777, exist_ok=True)
    os.chmod('/tmp/.X11-unix', 0o1777)
    environment = environment_with({'DISPLAY': None, 'WAYLAND_DISPLAY': None,
                                    'XDG_RUNTIME_DIR': folder})
    argv = ['dbus-run-session', '--', 'mutter', '--headless', '--wayland', '--virtual-monitor',
            '1024x768']

    def x_display():
        found = re.search(r'Using public X11 display (:\d+)', log_of(folder))
        return found and found.group(1)

    with open(os.path.join(folder, 'log'), 'w') as log, \
            process_group(argv, x_display, 'mutter with Xwayland', env=environment,
                          stdout=log, stderr=subprocess.STDOUT) as (display, group):
        yield {'DISPLAY': display, 'WAYLAND_DISPLAY': 'wayland-0', 'XDG_RUNTIME_DIR': folder}, group


@contextlib.contextmanager
def web_server(folder):
    """A static web server on the loopback for the folder; the block gets the folder's
    address."""
    with tempfile.TemporaryFile('w+') as output:
        def address():
            output.seek(0)
            port = re.search(r' port (\d+) ', output.read())
            return port and f'http://127.0.0.1:{port.group(1)}/'
        with process_group([sys.executable, '-u', '-m', 'http.server', '0', '--bind',
                            '127.0.0.1', '--directory', folder], address, 'the web server',
                           stdout=output) as (served, _):
            yield served


SERVERS = {'x': x_server, 'wayland': wayland_server, 'gnome': gnome_server}


def environment_with(changes, base=None):
    """The environment (this process's, or `base`) with the changes made: a value of None
    removes the variable."""
    environment = dict(os.environ if base is None else base)
    for name, value in changes.items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    return environment


@contextlib.contextmanager
def display_server(kind, scale=1):
    """A private display server of the kind, until the block is left; the block gets its
    Display. NotReady, with the server's log, if it cannot start."""
    folder = tempfile.mkdtemp(prefix=f'orbitdots-{kind}-')
    try:
        with SERVERS[kind](folder, scale) as (environment, group):
            yield Display(kind, environment, folder, group)
    except NotReady as failure:
        raise NotReady(f'{kind} display server: {failure}\n{log_of(folder)}') from None
    finally:
        shutil.rmtree(folder, ignore_errors=True)



def main():
    if '--' not in sys.argv[2:4]:
        raise SystemExit('usage: servers.py x | wayland [SCALE] | gnome -- COMMAND [ARGUMENT...]')
    split = sys.argv.index('--')
    kind, scale = sys.argv[1], float(sys.argv[2]) if split == 3 else 1
    with display_server(kind, scale) as display:
        environment = environment_with(display.environment)
        environment['ORBITDOTS_DISPLAY_GROUP'] = str(display.group)
        return subprocess.run(sys.argv[split + 1:], env=environment).returncode


if __name__ == '__main__':
    sys.exit(main())
