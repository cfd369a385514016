"""The tests of the program as a user runs it: the console, the real windows, the page, the
downloads. A build folder (--build, made by CMake) says what there is to test: its
tests/pytest.json names the program, the oracle, the zips, ... Each case of the program runs on
the rows of matrix.py that run its groups (the marks of the same names); --row picks one row.

Servers are fixtures, one per kind, each started, waited for and ended whole in one place
(harness/servers.py): an X server and a Wayland compositor of each test's own, GNOME's, Wine's
desktop, a browser and a static web server for all the tests of a row."""
import json
import os
import subprocess
import sys
import zipfile

import pytest

sys.path[:0] = [os.path.join(os.path.dirname(__file__), 'support'),
                os.path.join(os.path.dirname(__file__), '..', 'harness')]

import matrix  # noqa: E402
import page  # noqa: E402
import sessions  # noqa: E402
import wine as wine_server  # noqa: E402
from browsers import Chromium, Firefox, WebKit  # noqa: E402
from game import Game  # noqa: E402
from oracle import Oracle  # noqa: E402
from program import Program  # noqa: E402
from servers import display_server, environment_with, web_server  # noqa: E402

GROUPS = ('console', 'posix_console', 'end_of_input', 'start_and_end', 'keys', 'pad', 'hotplug',
          'lost_display', 'close_request', 'sigterm', 'hidpi', 'fractional_scale', 'touch',
          'gnome', 'page', 'oracle')
# The touch screens a browser shows the page as: width, height and device pixels a pixel.
DEVICES = {'phone': (390, 844, 3), 'tablet': (1024, 768, 2)}


def pytest_addoption(parser):
    parser.addoption('--build', default='.', help='the build folder whose program is tested')
    parser.addoption('--row', help="the row of matrix.py to run (every row's by default)")


def pytest_configure(config):
    for group in GROUPS:
        config.addinivalue_line('markers', f'{group}: a case of the {group} group (matrix.py)')


def load_config(pytestconfig):
    path = os.path.join(pytestconfig.getoption('build'), 'tests', 'pytest.json')
    with open(path) as file:
        return json.load(file)


def pytest_generate_tests(metafunc):
    """A case that takes a row runs on each row, or the one --row names."""
    if 'row' in metafunc.fixturenames:
        wanted = metafunc.config.getoption('row')
        rows = [row for row in matrix.ROWS if not wanted or row.name == wanted]
        metafunc.parametrize('row', rows, ids=[row.name for row in rows], scope='session')


def pytest_collection_modifyitems(config, items):
    """Where a row does not run any of a case's groups, or the machine lacks what the row
    needs, the case is skipped there with the reason."""
    build = load_config(config)
    for item in items:
        row = getattr(item, 'callspec', None) and item.callspec.params.get('row')
        if row is None:
            continue
        groups = sorted({mark.name for mark in item.iter_markers() if mark.name in GROUPS})
        reason = (not set(groups) & set(row.groups) and
                  f'{row.name} runs no {" or ".join(groups)} cases' or matrix.lacking(row, build))
        if reason:
            item.add_marker(pytest.mark.skip(reason=reason))


@pytest.fixture(scope='session')
def config(pytestconfig):
    return load_config(pytestconfig)


def runtime_environment(row, config):
    """What the row's runtime needs: the SDL2-based one beside the classic one through the
    library path."""
    if row.runtime == 'compat' or (row.runtime == 'speaking-wayland' and
                                   not config['system_sdl_is_compat']):
        return {'LD_LIBRARY_PATH': config['compat_library_path']}
    return {}


def leak_checks(config):
    """Where the build is sanitized: the SDL runtimes and X libraries keep some allocations to the
    end of the process, and only leaks outside them count."""
    if not config['sanitize']:
        return {}
    return {'LSAN_OPTIONS': f'suppressions={config["lsan_suppressions"]}:print_suppressions=0'}


@pytest.fixture(scope='session')
def sdl2_based(row, config):
    """Whether the row's program runs on the SDL2-based runtime."""
    return row.runtime in ('compat', 'speaking-wayland') or (
        row.runtime == 'system' and config['system_sdl_is_compat'])


@pytest.fixture(scope='session')
def oracle(row, config):
    """The frames of the program's frame step, drawn on the row's runtime where it is a
    desktop's."""
    command = ([config['runner']] if config['runner'] else []) + [config['oracle']]
    return Oracle(command, {**runtime_environment(row, config), **leak_checks(config)})


@pytest.fixture(scope='session')
def unzipped(tmp_path_factory):
    """The folder of a download unzipped as a user would, each once."""
    folders = {}

    def unzip(archive, name):
        if archive not in folders:
            into = tmp_path_factory.mktemp('unzipped')
            with zipfile.ZipFile(archive) as file:
                file.extractall(into)
            folders[archive] = str(into / name)
        return folders[archive]
    return unzip


@pytest.fixture(scope='session')
def wine(config):
    """Wine's server for the prefix of the tests, with its desktop on an X server of its own."""
    with display_server('x') as desktop:
        environment = environment_with({**wine_server.ENVIRONMENT,
                                        'WINEPREFIX': config['wine_prefix'],
                                        **desktop.environment})
        wine_server.start(environment)
        try:
            yield desktop
        finally:
            wine_server.stop(environment)


@pytest.fixture(scope='session')
def page_folder(config, unzipped):
    return unzipped(config['web_zip'], f'orbitdots-{config["version"]}-web')


@pytest.fixture(scope='session')
def page_address(row, page_folder):
    """The page's address: its file, or a web server's for the row's tests."""
    if row.program != 'page-http':
        yield 'file://' + page_folder + '/index.html'
        return
    with web_server(page_folder) as served:
        yield served + 'index.html'


@pytest.fixture(scope='session')
def browser(row):
    """The browser of the row's session, for all its tests, on the row's screen."""
    kind, _, screen = row.session.partition('-')
    if kind == 'webkit':
        with display_server('x') as display:
            started = WebKit(environment_with(display.environment))
            yield from until_quit(started)
        return
    started = {'chromium': Chromium, 'firefox': Firefox}[kind]()
    if screen in DEVICES:
        started.show(*DEVICES[screen], True)
    elif screen == 'at-scale-2':
        # The page as large as the canvas at 800 x 600 with the console beside it, on a screen
        # of twice the density: each of its pixels a block of four of the screen's.
        started.show(1366, 616, 2, False)
    yield from until_quit(started)


def until_quit(browser):
    try:
        yield browser
    finally:
        browser.quit()


@pytest.fixture(scope='session')
def installed(config):
    """The package that another release's CI installs (built on Debian 12), installed with apt
    as a user would, its Depends from the machine's archive; purged again at the end."""
    quiet = {'env': environment_with({'DEBIAN_FRONTEND': 'noninteractive'}),
             'stdout': subprocess.DEVNULL, 'check': True}
    subprocess.run(['apt-get', 'update', '-qq'], **quiet)
    subprocess.run(['apt-get', 'install', '-y', '-qq', '--no-install-recommends',
                    config['install_package']], **quiet)
    try:
        yield '/usr/games/orbitdots'
    finally:
        subprocess.run(['apt-get', 'purge', '-y', '-qq', '--autoremove', 'orbitdots'], **quiet)


@pytest.fixture
def program(row, config, request):
    """The row's program, as the row starts it; for a browser's row, the page in its browser."""
    if row.runtime == 'emscripten':
        yield page.PageProgram(request.getfixturevalue('session'))
        return
    environment = {**runtime_environment(row, config), **leak_checks(config)}
    if row.program == 'windows-zip':
        folder = request.getfixturevalue('unzipped')(config['windows_zip'],
                                                    f'orbitdots-{config["version"]}-win64')
        request.getfixturevalue('wine')
        command = ['wine', os.path.join(folder, 'orbitdots.exe')]
        environment.update(wine_server.ENVIRONMENT, WINEPREFIX=config['wine_prefix'])
    elif row.program == 'installed':
        command = [request.getfixturevalue('installed')]
    else:
        command = ([config['runner']] if config['runner'] else []) + [config['program']]
    started = Program(command, environment)
    yield started
    started.end()


@pytest.fixture
def session(row, config, request):
    """The desktop that the row shows the program's window in: private, or Wine's shared one; a
    browser's page."""
    if row.runtime == 'emscripten':
        screen = row.session.partition('-')[2]
        started = page.PageSession(request.getfixturevalue('browser'),
                                   request.getfixturevalue('page_address'),
                                   2 if screen == 'at-scale-2' else 1, screen in DEVICES)
        yield started
        started.close()
        return
    if row.session == 'wine-desktop':
        started = sessions.XSession(request.getfixturevalue('wine'), shared=True)
        yield started
        started.close()
        return
    fractional = request.node.get_closest_marker('fractional_scale')
    scale = 2 if request.node.get_closest_marker('hidpi') else (
        fractional.args[0] if fractional else 1)
    with display_server(row.session, scale) as display:
        started = (sessions.XSession(display) if row.session == 'x' else
                   sessions.WaylandSession(display, config['wayland_keyboard']))
        yield started
        started.close()


@pytest.fixture
def game(row, config, session, program, oracle):
    """The game of the row's program in the row's session, judged by the oracle."""
    if config['sanitize']:
        # In a real window the SDL2-based runtime loads and unloads display and OpenGL
        # libraries whose leaks can no longer be attributed: leak checking is off there. A
        # test's pad comes in a library preloaded ahead of the sanitizers' runtime.
        program.environment['ASAN_OPTIONS'] = 'detect_leaks=0:verify_asan_link_order=0'
    return Game(session, program, oracle, under_wine=row.program == 'windows-zip')


@pytest.fixture
def pad(row, config, session, game, sdl2_based):
    """A game pad for the program, faked in the page or below SDL; plugged in (plug_in) before
    the program starts, or while it runs."""
    faked = (page.PagePad(session.browser) if row.runtime == 'emscripten' else
             sessions.PipePad(config['pad_preload'], sdl2_based))
    game.pad = faked
    yield faked
    faked.close()


@pytest.fixture
def gnome(row):
    """GNOME's own compositor as a GNOME session runs it, of the test's own."""
    with display_server('gnome') as display:
        yield display


@pytest.fixture(scope='session')
def korean_locales():
    """The Korean code-page locales, made with localedef where missing (which takes root)."""
    for charmap in ('CP949', 'EUC-KR'):
        listed = 'ko_KR.' + charmap.replace('-', '').lower()
        if listed not in subprocess.run(['locale', '-a'], capture_output=True,
                                        text=True).stdout.split():
            subprocess.run(['localedef', '-i', 'ko_KR', '-f', charmap, f'ko_KR.{charmap}'],
                           check=True)
