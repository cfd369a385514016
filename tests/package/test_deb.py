"""The Debian package this build made, checked for what a broken one would get wrong: its files,
its dependency on SDL 1.2, lintian's errors and warnings, the manual page, the desktop entry, the
icons and the AppStream metadata (valid, and naming each other and the executable), and the
executable it carries, started."""
import glob
import os
import re
import signal
import subprocess

import pytest

from program import PATIENCE, Process, output_ends_with
from texts import HELP_MOVE, RESET_X


def field(deb, name):
    return subprocess.run(['dpkg-deb', '-f', deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


@pytest.fixture(scope='module')
def deb(config):
    return config['deb']


@pytest.fixture(scope='module')
def root(deb, tmp_path_factory):
    """The package's files, unpacked."""
    into = tmp_path_factory.mktemp('deb')
    subprocess.run(['dpkg-deb', '-x', deb, into], check=True)
    return str(into)


def test_the_package_holds_exactly_its_files(deb):
    listed = subprocess.run(f'dpkg-deb --fsys-tarfile {deb} | tar -t', shell=True,
                            capture_output=True, text=True, check=True).stdout.split()
    # The lintian override for the missing homepage belongs in the package exactly where this
    # machine's lintian knows the tag it names (from Debian 13 on).
    override = os.path.exists('/usr/share/lintian/tags/a/appstream-metadata-validation-failed.tag')
    icons = [f'./usr/share/icons/hicolor/{size}x{size}/apps/orbitdots.png'
             for size in (128, 256, 48, 64)]
    assert sorted(name for name in listed if not name.endswith('/')) == sorted([
        './usr/games/orbitdots', './usr/share/applications/orbitdots.desktop',
        './usr/share/doc/orbitdots/changelog.gz', './usr/share/doc/orbitdots/copyright', *icons,
        './usr/share/icons/hicolor/scalable/apps/orbitdots.svg',
        *(['./usr/share/lintian/overrides/orbitdots'] if override else []),
        './usr/share/man/man6/orbitdots.6.gz',
        './usr/share/metainfo/org.orbitdots.orbitdots.metainfo.xml'])


def test_depends_names_sdl_1_2(deb):
    depends = field(deb, 'Depends')
    assert re.search(r'(^|, )libsdl1\.2debian( |,|$)', depends), depends


def test_lintian_finds_no_errors_and_no_warnings(deb):
    # The checks run as root on CI; lintian only asks to be told that this is meant.
    lintian = subprocess.run(['lintian', '--allow-root', '--fail-on', 'error,warning', deb],
                             capture_output=True, text=True)
    assert lintian.returncode == 0, lintian.stdout + lintian.stderr


def test_the_manual_page_renders_without_warnings(config):
    rendered = subprocess.run(['man', '--warnings', '-E', 'UTF-8', '-l', config['manual']],
                              capture_output=True, text=True,
                              env={**os.environ, 'LC_ALL': 'C.UTF-8', 'MANROFFSEQ': '',
                                   'MANWIDTH': '80'})
    assert rendered.stderr == ''


def desktop_key(entry, key):
    with open(entry) as file:
        return re.search(f'^{key}=(.*)$', file.read(), re.M).group(1)


def test_the_desktop_entry_starts_the_packaged_game_in_a_terminal_with_its_icon(root):
    entry = os.path.join(root, 'usr/share/applications/orbitdots.desktop')
    report = subprocess.run(['desktop-file-validate', entry], capture_output=True, text=True)
    assert (report.returncode, report.stdout + report.stderr) == (0, '')
    program = desktop_key(entry, 'Exec').split()[0]
    assert os.access(os.path.join(root, 'usr/games', program), os.X_OK)
    assert desktop_key(entry, 'Terminal') == 'true'
    icon = desktop_key(entry, 'Icon')
    for size in (48, 64, 128, 256):
        with open(os.path.join(root, f'usr/share/icons/hicolor/{size}x{size}/apps/{icon}.png'),
                  'rb') as png:
            header = png.read(24)
        assert (int.from_bytes(header[16:20], 'big'), int.from_bytes(header[20:24], 'big')) == \
            (size, size), f'the {size} x {size} icon'
    assert os.path.isfile(os.path.join(root, f'usr/share/icons/hicolor/scalable/apps/{icon}.svg'))


def metainfo_element(text, opening):
    return re.search(f'<{opening}>(.*?)</{opening.split()[0]}>', text).group(1)


def test_the_metadata_is_valid_and_names_the_entry_and_the_executable(root):
    [metainfo] = glob.glob(os.path.join(root, 'usr/share/metainfo/*.metainfo.xml'))
    # The project has no web address, so the one warning allowed is that there is no homepage
    # (appstreamcli from 1.0 on gives it, and fails on it).
    report = subprocess.run(['appstreamcli', 'validate', '--no-net', '--pedantic', metainfo],
                            capture_output=True, text=True).stdout
    assert 'Validation' in report
    assert [line for line in report.splitlines() if re.match('[EW]:', line) and
            not re.fullmatch(r'W: [^ ]+: url-homepage-missing', line)] == [], report
    with open(metainfo) as file:
        text = file.read()
    assert os.path.basename(metainfo) == metainfo_element(text, 'id') + '.metainfo.xml'
    launched = metainfo_element(text, 'launchable type="desktop-id"')
    assert os.path.isfile(os.path.join(root, 'usr/share/applications', launched))
    assert os.access(os.path.join(root, 'usr/games', metainfo_element(text, 'binary')), os.X_OK)


def test_the_packaged_executable_starts_shows_the_key_guide_and_ends_on_sigterm(deb, root):
    """On SDL's dummy video driver, with a start position off the field and 12 dots: SIGTERM
    once the frame loop has said that it moved the red dot back onto the field, by when the
    program catches it. Another architecture's package runs through qemu's user mode."""
    command = [os.path.join(root, 'usr/games/orbitdots')]
    architecture = field(deb, 'Architecture')
    if architecture != subprocess.run(['dpkg', '--print-architecture'], capture_output=True,
                                      text=True).stdout.strip():
        command.insert(0, 'qemu-' + subprocess.run(
            ['dpkg-architecture', '-a', architecture, '-q', 'DEB_HOST_GNU_CPU'],
            capture_output=True, text=True).stdout.strip())
    run = Process(command, {'SDL_VIDEODRIVER': 'dummy', 'LC_ALL': 'C.UTF-8'}, '793 300\nn\n12\n')
    try:
        assert output_ends_with(run, RESET_X + '\n', PATIENCE), run.errors()
        run.send_signal(signal.SIGTERM)
        assert run.wait() == 0
        assert run.output().splitlines()[0] == HELP_MOVE
    finally:
        run.end()
