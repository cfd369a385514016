"""What the checks of the downloads share: what the users of the first release have installed,
built from this commit's sources with that release's version."""
import glob
import os
import subprocess

import pytest

from servers import environment_with

FIRST_RELEASE = '1.0.0'


@pytest.fixture(scope='session')
def first_release(config):
    """Builds the preset's target (deb, msi) as the first release, only as far as the upgrade
    checks need it; gives the download and its version."""
    def build(preset, target):
        folder = os.path.join(config['build'], 'tests', 'first-release')
        environment = environment_with({'ORBITDOTS_VERSION': FIRST_RELEASE})
        subprocess.run(['cmake', '-S', config['source'], '--preset', preset, '-B', folder,
                        '-DORBITDOTS_TESTS=OFF', '--no-warn-unused-cli'], env=environment,
                       cwd=config['source'], stdout=subprocess.DEVNULL, check=True)
        subprocess.run(['cmake', '--build', folder, '--target', target], env=environment,
                       stdout=subprocess.DEVNULL, check=True)
        [download] = glob.glob(os.path.join(folder, 'downloads', f'*{FIRST_RELEASE}*.{target}'))
        return download, FIRST_RELEASE
    return build
