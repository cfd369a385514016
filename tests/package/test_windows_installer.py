"""The Windows installer under Wine, as a user meets it: installed silently over the first
release's, it replaces that one (one entry in Apps & features, with its version), puts the
files into Program Files, a Start-menu shortcut to the installed program and an entry in Apps &
features; the installed program runs; a silent uninstall leaves none of them behind."""
import glob
import os
import re
import subprocess

import pytest

import wine
from servers import environment_with

UNINSTALL = r'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Wine would also copy the shortcut into this machine's own menus (winemenubuilder).
WINE = environment_with({**wine.ENVIRONMENT,
                         'WINEDLLOVERRIDES': 'mscoree,mshtml=;winemenubuilder.exe=d'})


def run(*command):
    return subprocess.run(command, env=WINE, capture_output=True, text=True)


def msi_property(msi, name):
    table = subprocess.run(['msiinfo', 'export', msi, 'Property'], capture_output=True,
                           text=True, check=True).stdout
    return re.search(f'^{name}\t(.*?)\r?$', table, re.M).group(1)


def uninstall_entries():
    """Every entry of Apps & features, read at once: {key name: {value name: data}}."""
    listing = run('wine', 'reg', 'query', UNINSTALL, '/s')
    assert listing.returncode == 0, f'reading the uninstall entries failed: {listing.stderr}'
    entries, values = {}, {}
    for line in listing.stdout.splitlines():
        if line.startswith('HKEY_'):
            values = entries.setdefault(line.rstrip('\r').rsplit('\\', 1)[1], {})
        elif found := re.match(r'\s+(\S+)\s+REG_\w+\s+(.*?)\r?$', line):
            values[found[1]] = found[2]
    return entries


def orbitdots_entries():
    """The uninstall entries named orbitdots, as (ProductCode, DisplayVersion)."""
    return [(key, values.get('DisplayVersion')) for key, values in uninstall_entries().items()
            if values.get('DisplayName') == 'orbitdots']


def shortcuts():
    """The shortcut, in the Start menu of all users or, where Wine puts it, of the user."""
    prefix = WINE['WINEPREFIX']
    return glob.glob(f'{prefix}/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/'
                     'orbitdots.lnk') + glob.glob(
        f'{prefix}/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/'
        'orbitdots.lnk')


def windows_path(path):
    return run('winepath', '-w', path).stdout.strip()


@pytest.fixture
def installed_over_the_first_release(config, first_release):
    older, _ = first_release('windows', 'msi')
    msi = config['windows_msi']
    version, older_version = msi_property(msi, 'ProductVersion'), msi_property(older,
                                                                              'ProductVersion')
    numbers = [tuple(map(int, given.split('.'))) for given in (older_version, version)]
    assert numbers[0] < numbers[1], f'{older_version} is not lower than {version}'
    # What a failed run left installed goes first, so that a repeat starts where a user does.
    for product, _ in orbitdots_entries():
        assert run('wine', 'msiexec', '/x', product, '/qn').returncode == 0
    assert run('wine', 'msiexec', '/i', windows_path(older), '/qn').returncode == 0
    assert orbitdots_entries() == [(msi_property(older, 'ProductCode'), older_version)]
    assert run('wine', 'msiexec', '/i', windows_path(msi), '/qn').returncode == 0, \
        'the silent install failed'
    yield msi, msi_property(msi, 'ProductCode'), version


def test_installed_it_runs_and_uninstalled_it_leaves_nothing(installed_over_the_first_release):
    msi, product, version = installed_over_the_first_release
    folder = os.path.join(WINE['WINEPREFIX'], 'drive_c/Program Files/orbitdots')
    assert sorted(os.listdir(folder)) == ['LICENSE.txt', 'README.txt', 'SDL-LICENSE.txt',
                                          'SDL.dll', 'orbitdots.exe']
    # The link keeps its target as a local path in the system's code page.
    [link] = shortcuts()
    target = 'C:\\Program Files\\orbitdots\\orbitdots.exe'.lower()
    assert target in subprocess.run(['strings', '-a', link], capture_output=True,
                                    text=True).stdout.lower().splitlines()
    entry = uninstall_entries()[product]
    assert [entry.get(name) for name in ('DisplayName', 'DisplayVersion', 'Publisher')] \
        == ['orbitdots', version, 'The orbitdots developers']
    assert product in entry['UninstallString']
    assert orbitdots_entries() == [(product, version)], 'one entry, this installer\'s'

    # At the end of its input the installed program says so and ends with status 1.
    program = subprocess.run(['wine', 'C:\\Program Files\\orbitdots\\orbitdots.exe'],
                             env={**WINE, 'LC_ALL': 'C.UTF-8'}, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True)
    assert (program.returncode, program.stderr) == (1, '입력이 끝나 프로그램을 종료합니다.\n')

    assert run('wine', 'msiexec', '/x', product, '/qn').returncode == 0, \
        'the silent uninstall failed'
    assert not os.path.exists(folder)
    assert shortcuts() == []
    for key in (rf'{UNINSTALL}\{product}', r'HKLM\Software\orbitdots'):
        assert run('wine', 'reg', 'query', key).returncode != 0, f'{key} is left behind'
