"""This build's package upgrades the first release's as apt sees it: the versions sort as
releases and development builds must (the older one, then the newer one, then, for a development
build, the release it leads to), and installing the newer package over the older one leaves only
the newer one installed. Run as root; the package is removed again."""
import subprocess

from servers import environment_with

APT = environment_with({'DEBIAN_FRONTEND': 'noninteractive'})


def apt_get(*arguments):
    subprocess.run(['apt-get', '-y', '-qq', *arguments], env=APT, stdout=subprocess.DEVNULL,
                   check=True)


def test_apt_upgrades_the_first_release_to_this_one(config, first_release):
    newer = config['deb']
    older, older_version = first_release('release', 'deb')
    version = subprocess.run(['dpkg-deb', '-f', newer, 'Version'], capture_output=True,
                             text=True, check=True).stdout.strip()
    # A development build (X.Y.Z~dev+...) leads to the release X.Y.Z, which sorts after it.
    order = [older_version, version] + ([version.split('~')[0]] if '~' in version else [])
    for lower, higher in zip(order, order[1:]):
        assert subprocess.run(['dpkg', '--compare-versions', lower, 'lt', higher]).returncode \
            == 0, f'dpkg does not sort {lower} before {higher}'
    apt_get('update')
    try:
        apt_get('install', '--no-install-recommends', older)
        apt_get('install', '--no-install-recommends', newer)
        installed = subprocess.run(
            ['dpkg-query', '-W', '-f', '${Package} ${Version} ${Status}\n', 'orbitdots*'],
            capture_output=True, text=True).stdout.splitlines()
        assert [line for line in installed if line.endswith(' installed')] == \
            [f'orbitdots {version} install ok installed']
    finally:
        apt_get('purge', '--autoremove', 'orbitdots')
