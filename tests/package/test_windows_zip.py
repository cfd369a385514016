"""The Windows zip, checked for what a broken one would get wrong: exactly its five files in one
folder; orbitdots.exe a 64-bit console program that needs nothing but SDL.dll and Windows' own
DLLs, and that carries the version and its manifest; SDL.dll a 64-bit DLL without debug
information, with its joystick; both licenses and the README there."""
import os
import re
import subprocess
import zipfile

import pytest

OBJDUMP = 'x86_64-w64-mingw32-objdump'


@pytest.fixture(scope='module')
def folder(config, tmp_path_factory):
    into = tmp_path_factory.mktemp('zip')
    with zipfile.ZipFile(config['windows_zip']) as file:
        file.extractall(into)
    return str(into / f'orbitdots-{config["version"]}-win64')


def objdump(*arguments):
    return subprocess.run([OBJDUMP, *arguments], capture_output=True, text=True,
                          check=True).stdout


def test_the_zip_holds_its_five_files_in_one_folder(config):
    with zipfile.ZipFile(config['windows_zip']) as file:
        files = sorted(name for name in file.namelist() if not name.endswith('/'))
    assert files == [f'orbitdots-{config["version"]}-win64/{name}' for name in
                     ('LICENSE.txt', 'README.txt', 'SDL-LICENSE.txt', 'SDL.dll', 'orbitdots.exe')]


def test_the_program_is_a_64_bit_console_program_that_needs_only_sdl(folder, config):
    headers = objdump('-p', os.path.join(folder, 'orbitdots.exe'))
    assert re.search(r'^Magic.*PE32\+', headers, re.M)
    assert re.search(r'^Subsystem.*Windows CUI', headers, re.M)
    assert sorted(name.lower() for name in re.findall(r'^\tDLL Name: (.*)$', headers, re.M)) == \
        ['kernel32.dll', 'msvcrt.dll', 'sdl.dll']
    # The version resource keeps its texts in UTF-16.
    strings = subprocess.run(['strings', '-e', 'l', os.path.join(folder, 'orbitdots.exe')],
                             capture_output=True, text=True).stdout.splitlines()
    assert config['version'] in strings


def test_the_manifest_runs_it_as_whoever_starts_it_on_windows_10_and_11(folder):
    """With the rights of whoever starts it, as a program for Windows 10 and 11, and with the
    system's code page left alone."""
    strings = subprocess.run(['strings', '-a', os.path.join(folder, 'orbitdots.exe')],
                             capture_output=True, text=True).stdout
    manifest = re.search(r'<assembly .*</assembly>', strings, re.S).group(0)
    assert '<requestedExecutionLevel level="asInvoker"' in manifest
    assert '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' in manifest
    assert 'activecodepage' not in manifest.lower()


def test_sdl_is_a_64_bit_dll_with_its_joystick_and_license_and_no_debug_sections(folder):
    dll = os.path.join(folder, 'SDL.dll')
    assert ' .debug_' not in objdump('-h', dll)
    headers = objdump('-p', dll)
    assert re.search(r'^Magic.*PE32\+', headers, re.M)
    assert 'joyGetPosEx' in headers, 'no joystick: SDL.dll imports no joyGetPosEx'
    with open(os.path.join(folder, 'SDL-LICENSE.txt')) as license_:
        text = license_.read()
    assert 'GNU LESSER GENERAL PUBLIC LICENSE' in text and 'Version 2.1' in text


def test_the_license_and_the_readme_with_windows_line_ends(folder, config):
    with open(os.path.join(folder, 'LICENSE.txt')) as license_:
        assert 'MIT License' in license_.read()
    with open(os.path.join(folder, 'README.txt'), newline='') as readme:
        text = readme.read()
    assert f'orbitdots {config["version"]}' in text
    assert text.endswith('\r\n') and '\n' not in text.replace('\r\n', '')
