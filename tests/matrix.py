#!/usr/bin/python3
"""Where the tests of the program as a user runs it go: a row each, with the SDL 1.2 runtime the
program runs on, the session that shows its window, the program that runs, the cases the row
runs (CASES: groups, which each case names with marks of the same names, conftest.py) and the
labels its CTest test gets. The rows a machine lacks something for are listed by pytest all the
same, and skipped with the reason.

  runtime  system: the system's SDL 1.2; compat: the SDL2-based one beside the classic one
           (Debian 12); speaking-wayland: the system's where it speaks Wayland, else compat;
           windows: SDL.dll of the Windows zip; emscripten: the page's SDL
  session  x: an Xvfb of the test's own; wayland: a headless sway of the test's own; gnome:
           GNOME's mutter with Xwayland; wine-desktop: Wine's desktop on one Xvfb for all;
           BROWSER, BROWSER-phone, BROWSER-tablet, chromium-at-scale-2: a browser for all of
           the row's tests, on that screen
  program  build: this build's orbitdots; installed: /usr/games/orbitdots of the package
           installed; windows-zip: orbitdots.exe of the Windows zip, under Wine; page-file,
           page-http: the page from its file, from a static web server

As a program, `matrix.py ctest CONFIG` writes the CTest test of each row this machine runs:
`pytest --row NAME` with the row's labels."""
import collections
import json
import os
import shutil
import sys

TABLE = '''
name             runtime           session              program      cases        labels
x                system            x                    build        desktop      program,e2e
compat           compat            x                    build        desktop      program,e2e,compat
wayland          speaking-wayland  wayland              build        wayland      wayland
gnome            system            gnome                build        gnome        wayland
wine             windows           wine-desktop         windows-zip  wine         windows
installed        system            x                    installed    installed    installed
chromium         emscripten        chromium             page-file    page         web,web-start
chromium-keys    emscripten        chromium             page-file    page-keys    web
chromium-http    emscripten        chromium             page-http    page-served  web
firefox          emscripten        firefox              page-file    page         web,web-start
firefox-keys     emscripten        firefox              page-file    page-keys    web
firefox-http     emscripten        firefox              page-http    page-served  web
webkit           emscripten        webkit               page-file    page         web,web-start
webkit-keys      emscripten        webkit               page-file    page-keys    web
webkit-http      emscripten        webkit               page-http    page-served  web
chromium-phone   emscripten        chromium-phone       page-file    touch        web,touch
chromium-tablet  emscripten        chromium-tablet      page-file    touch        web,touch
firefox-phone    emscripten        firefox-phone        page-file    touch        web,touch
firefox-tablet   emscripten        firefox-tablet       page-file    touch        web,touch
chromium-scale-2 emscripten        chromium-at-scale-2  page-file    hidpi        web
chromium-pages   emscripten        chromium             page-file    page-itself  web
'''
# The cases of each row, as the groups they name (conftest.GROUPS): the console's, and the real
# window's on every session; what holds only where POSIX signals are sent and the session's
# server can be killed; the pad where it is faked, and where it comes and goes; at a screen's
# scale of 2 where a session has one, and at 1.5 in Wayland; the start and end, which the other
# releases run, and the page from a web server; by touch, those that keys cover; the page itself.
CASES = {
    'desktop': 'console posix_console end_of_input start_and_end keys pad hotplug lost_display '
               'close_request sigterm oracle',
    'wayland': 'start_and_end keys lost_display close_request sigterm hidpi fractional_scale',
    'gnome': 'gnome',
    'wine': 'console end_of_input start_and_end keys',
    'installed': 'start_and_end sigterm',
    'page': 'end_of_input start_and_end pad',
    'page-keys': 'keys',
    'page-served': 'start_and_end pad',
    'touch': 'touch',
    'hidpi': 'hidpi',
    'page-itself': 'page',
}

Row = collections.namedtuple('Row', 'name runtime session program groups labels')

ROWS = [Row(*line[:4], CASES[line[4]].split(), line[5].split(','))
        for line in map(str.split, TABLE.strip().splitlines()[1:])]


def lacking(row, config):
    """What this machine or build lacks for the row, or None where it has everything."""
    runtimes = {
        'system': None,
        'compat': not config['compat_library_path'] and 'no SDL2-based runtime beside the classic',
        'speaking-wayland': not (config['system_sdl_is_compat'] or
                                 config['compat_library_path']) and 'no SDL 1.2 that speaks Wayland',
        'windows': not config['windows_zip'] and 'no Windows build to test',
        'emscripten': not config['web_zip'] and 'no web build to test',
    }
    browsers = {'chromium': shutil.which('chromedriver'), 'firefox': shutil.which('firefox-esr'),
                'webkit': shutil.which('WebKitWebDriver')}
    sessions = {
        'x': None,
        'wayland': not config['wayland_keyboard'] and 'no sway, grim or Wayland keyboard here',
        'gnome': not config['gnome'] and 'no mutter with SDL 3 here',
        'wine-desktop': not shutil.which('wine') and 'no Wine',
    }
    if row.session not in sessions:
        browser = row.session.split('-')[0]
        sessions[row.session] = not browsers[browser] and f'no {browser} driver here'
    programs = {'installed': not config['install_package'] and 'no package to install',
                'windows-zip': runtimes['windows'], 'page-file': None, 'page-http': None,
                'build': None}
    return runtimes[row.runtime] or sessions[row.session] or programs[row.program] or None


def ctest(config_path):
    """The CTest tests of the rows this build can run, as CTest reads them."""
    with open(config_path) as file:
        config = json.load(file)
    tests = os.path.dirname(os.path.abspath(__file__))
    for row in ROWS:
        if lacking(row, config):
            continue
        name = f'run:{row.name}'
        command = ['/usr/bin/python3', '-m', 'pytest', '-q',
                   f'--build={config["build"]}', f'--row={row.name}',
                   *(os.path.join(tests, kind) for kind in ('program', 'window', 'page'))]
        properties = [f'LABELS "{";".join(row.labels)}"', 'TIMEOUT 1200']
        if row.session == 'wine-desktop':
            properties.append('RESOURCE_LOCK wine')
        if row.program == 'installed':
            properties.append('RESOURCE_LOCK dpkg')
        print(f'add_test([==[{name}]==] {" ".join(f"[==[{word}]==]" for word in command)})')
        print(f'set_tests_properties([==[{name}]==] PROPERTIES {" ".join(properties)})')


if __name__ == '__main__':
    if sys.argv[1:2] != ['ctest'] or len(sys.argv) != 3:
        raise SystemExit('usage: matrix.py ctest CONFIG')
    ctest(sys.argv[2])
