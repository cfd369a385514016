#!/usr/bin/python3
"""The server of the project's Wine prefix (WINEPREFIX), for what runs Windows programs: started
with the prefix's background services, so that each program's wine finds them running (the
prefix made where it is missing, without the Mono and Gecko installers); ended with every Windows
program of the prefix. Started here, with no output of a test's, its background processes hold
none open.
As a program (a CTest fixture): wine.py start | stop."""
import os
import subprocess
import sys

# What every Windows program of the tests runs with.
ENVIRONMENT = {'WINEDEBUG': '-all', 'WINEDLLOVERRIDES': 'mscoree,mshtml='}


QUIET = {'stdin': subprocess.DEVNULL, 'stdout': subprocess.DEVNULL, 'stderr': subprocess.DEVNULL}


def start(environment):
    os.makedirs(environment['WINEPREFIX'], exist_ok=True)
    # Fails where the prefix's server runs already, which is as good.
    subprocess.run(['wineserver', '-p'], env=environment, **QUIET)
    subprocess.run(['wine', 'wineboot', '--init'], env=environment, check=True, **QUIET)


def stop(environment):
    subprocess.run(['wineserver', '-k'], env=environment, **QUIET)


if __name__ == '__main__':
    if sys.argv[1:] not in (['start'], ['stop']) or 'WINEPREFIX' not in os.environ:
        raise SystemExit('usage: WINEPREFIX=PREFIX wine.py start | stop')
    (start if sys.argv[1] == 'start' else stop)({**os.environ, **ENVIRONMENT})
