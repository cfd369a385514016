"""The release built twice: once by the presets beside this one (their downloads gathered with
SHA256SUMS), once more from the same commit in another folder, later, with umask 077, another
time zone and locale, and with the installer's tool slowed down, as on a busy machine (whatever
time passes while wixl runs, the installer is stamped with the source date all the same). Every
download must be byte for byte the same; on a difference, diffoscope shows it."""
import os
import shutil
import subprocess

from servers import environment_with


def test_every_download_is_the_same_when_built_again(config):
    source, dist = config['source'], config['dist']
    subprocess.run(['cmake', f'-DBUILDS={config["builds"]}', f'-DDIST={dist}', '-P',
                    os.path.join(source, 'cmake', 'dist.cmake')], check=True)
    work = os.path.join(source, 'build', 'reproduce')
    again = os.path.join(work, 'in', 'another', 'folder', 'orbitdots')
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(again)
    os.makedirs(os.path.join(work, 'slow'))
    # The commit comes along: the version names it.
    subprocess.run('{ git ls-files -co --exclude-standard && echo .git; } | tar -T - -c | '
                   f'tar -x -C {again}', shell=True, cwd=source, check=True)
    slow = os.path.join(work, 'slow', 'wixl')
    with open(slow, 'w') as script:
        script.write(f'#!/bin/sh\nsleep 2\nexec {shutil.which("wixl")} "$@"\n')
    os.chmod(slow, 0o755)
    subprocess.run(f'umask 077 && exec {again}/scripts/release --no-tests', shell=True, cwd='/',
                   stdout=subprocess.DEVNULL, check=True, env=environment_with(
                       {'TZ': 'Asia/Seoul', 'LC_ALL': 'ko_KR.EUC-KR',
                        'PATH': os.path.dirname(slow) + ':' + os.environ['PATH']}))
    assert subprocess.run(['sha256sum', '--quiet', '-c', 'SHA256SUMS'], cwd=dist).returncode == 0
    built_again = os.path.join(again, 'build', 'dist')
    differing = [name for name in sorted(os.listdir(dist)) if subprocess.run(
        ['cmp', '-s', os.path.join(dist, name), os.path.join(built_again, name)]).returncode]
    for name in differing:
        subprocess.run(['diffoscope', '--text', '-', '--max-report-size', '200000',
                        os.path.join(dist, name), os.path.join(built_again, name)])
    assert differing == [], 'the second build differs'
