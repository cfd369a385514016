"""The browsers the web page is played and measured in, each driven from this process, in a
process group of its own that ends whole as it quits or as this process ends: Chromium through
chromedriver and WebKitGTK's MiniBrowser through WebKitWebDriver, both with Selenium; Firefox
through the WebDriver BiDi it speaks itself over a WebSocket, since Debian has no geckodriver.
They share one set of methods: open a page, run a script in it, key and touch actions, quit."""
import base64
import contextlib
import glob
import json
import os
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.service import Service as WebKitService

from servers import NotReady, end_group, ended_with_this_process, wait_until

# A service's driver and the browser it starts lead a process group of their own.
OWN_GROUP = {'popen_kw': {'start_new_session': True}}


def typing(text):
    """The key actions that type `text`: the Enter key at each line's end, since not every driver
    takes a line feed for it."""
    return [(down, Keys.ENTER if character == '\n' else character)
            for character in text for down in (True, False)]


class SeleniumBrowser:
    """A browser through its classic WebDriver, with Selenium."""

    def __init__(self, driver, service):
        self.driver = driver
        self.service = service
        self.watch = contextlib.ExitStack()
        self.watch.enter_context(ended_with_this_process(service.process.pid))

    def open(self, address):
        self.driver.get(address)

    def run(self, script):
        return self.driver.execute_script(script)

    def keys(self, actions):
        chain = ActionChains(self.driver)
        for down, key in actions:
            if down:
                chain.key_down(key)
            else:
                chain.key_up(key)
        chain.perform()

    def release_keys(self):
        ActionChains(self.driver).reset_actions()

    def quit(self):
        try:
            self.driver.quit()
        finally:
            end_group(self.service.process)
            self.watch.close()


class Chromium(SeleniumBrowser):
    """Headless Chromium through its WebDriver, chromedriver, and its own DevTools commands."""

    def __init__(self, ratio=None):
        """On a screen of `ratio` device pixels a pixel, where given."""
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for argument in ('--headless=new', '--no-sandbox', '--disable-dev-shm-usage',
                         '--window-size=1366,900', '--disable-background-networking',
                         '--disable-component-update', '--no-first-run',
                         *([f'--force-device-scale-factor={ratio}'] if ratio else [])):
            options.add_argument(argument)
        service = ChromeService('/usr/bin/chromedriver', **OWN_GROUP)
        super().__init__(webdriver.Chrome(service=service, options=options), service)
        self.fingers = {}  # each finger down on the screen, and where
        self.finger_ids = {}  # each finger's number, the same for as long as it is down

    def devtools(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def show(self, width, height, scale, touch):
        """The page on a screen of this size (in CSS pixels), density (0: the screen's own), and
        touch or not."""
        self.devtools('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': touch})
        self.devtools('Emulation.setTouchEmulationEnabled',
                      {'enabled': touch, 'maxTouchPoints': 10 if touch else 1})

    def show_as_launched(self):
        self.devtools('Emulation.clearDeviceMetricsOverride', {})
        self.devtools('Emulation.setTouchEmulationEnabled', {'enabled': False})

    def touch(self, finger, selector, offset, action):
        """A finger down on, moved to or lifted from the middle of an element, `offset` away.
        Chromium's own touches (its driver's lose track of a finger between two actions): each
        event names every finger still down, and Chromium presses, moves and lifts fingers by
        what changed."""
        if action == 'up':
            self.fingers.pop(finger, None)
            self.finger_ids.pop(finger, None)
        else:
            self.finger_ids.setdefault(finger, max(self.finger_ids.values(), default=-1) + 1)
            x, y = self.run(f'''const box = document.querySelector({json.dumps(selector)})
                .getBoundingClientRect();
                return [box.left + box.width / 2, box.top + box.height / 2];''')
            self.fingers[finger] = (x + offset[0], y + offset[1])
        points = [{'x': x, 'y': y, 'id': self.finger_ids[name]}
                  for name, (x, y) in self.fingers.items()]
        kind = 'touchStart' if action == 'down' else 'touchMove' if points else 'touchEnd'
        self.devtools('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    def release_keys(self):
        super().release_keys()
        if self.fingers:
            self.fingers, self.finger_ids = {}, {}
            self.devtools('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def screen_png(self):
        """The page as the screen shows it, in its pixels, whole: an element's screenshot, cut at
        the page's pixels, would be resampled between the screen's."""
        return base64.b64decode(self.devtools('Page.captureScreenshot', {'format': 'png'})['data'])

    def installability(self):
        """What keeps the page from being installed as an app: nothing, where it can be."""
        errors = self.devtools('Page.getInstallabilityErrors', {})
        return [error['errorId'] for error in errors['installabilityErrors']]

    def no_http_cache(self):
        self.devtools('Network.enable', {})
        self.devtools('Network.setCacheDisabled', {'cacheDisabled': True})


class WebKit(SeleniumBrowser):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on the X server that `environment` names:
    WebKitGTK has no headless mode."""

    def __init__(self, environment):
        # Without compositing, what the page draws is what a screenshot shows.
        environment = dict(environment, WEBKIT_DISABLE_COMPOSITING_MODE='1')
        options = webdriver.WebKitGTKOptions()
        options.binary_location = glob.glob('/usr/lib/*/webkit2gtk-4.*/MiniBrowser')[0]
        options.add_argument('--automation')
        # The driver started here, as no Selenium since Debian 12's takes its environment.
        service = WebKitService('/usr/bin/WebKitWebDriver', env=environment, **OWN_GROUP)
        service.start()
        try:
            super().__init__(webdriver.Remote(service.service_url, options=options), service)
        except BaseException:
            end_group(service.process)
            raise


class Firefox:
    """Headless Firefox through the WebDriver BiDi it speaks itself: commands as JSON over a
    WebSocket, one answer each."""

    def __init__(self):
        import websocket  # only where Firefox is tested
        self.profile = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen(
            ['firefox-esr', '--headless', '--no-remote', '--profile', self.profile.name,
             '--remote-debugging-port=0', '--window-size=1366,900'], start_new_session=True,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.watch = contextlib.ExitStack()
        self.watch.enter_context(ended_with_this_process(self.process.pid))
        try:
            port = wait_until(self.port, 60, 0.1)
            if not port:
                raise NotReady('firefox: no WebDriver BiDi port within 60 s')
            # Firefox refuses a handshake that names an origin.
            self.socket = websocket.create_connection(f'ws://127.0.0.1:{port}/session',
                                                      suppress_origin=True)
            self.last_id = 0
            self.call('session.new', {'capabilities': {}})
            self.context = self.call('browsingContext.getTree', {})['contexts'][0]['context']
        except BaseException:
            self.end()
            raise

    def port(self):
        """The port that Firefox writes into the profile once it listens; until the file is
        whole, it does not parse."""
        try:
            with open(os.path.join(self.profile.name, 'WebDriverBiDiServer.json')) as file:
                return json.load(file)['ws_port']
        except (OSError, ValueError, KeyError):
            return None

    def call(self, method, parameters):
        self.last_id += 1
        self.socket.send(json.dumps({'id': self.last_id, 'method': method,
                                     'params': parameters}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == self.last_id:
                break
        if message['type'] != 'success':
            raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
        return message['result']

    def open(self, address):
        self.call('browsingContext.navigate',
                  {'context': self.context, 'url': address, 'wait': 'complete'})

    def evaluate(self, function):
        result = self.call('script.callFunction', {
            'functionDeclaration': function, 'awaitPromise': False,
            'target': {'context': self.context}})
        if result['type'] != 'success':
            raise RuntimeError(result['exceptionDetails']['text'])
        return result['result']

    def run(self, script):
        return plain_value(self.evaluate('function() {' + script + '}'))

    def keys(self, actions):
        self.call('input.performActions', {'context': self.context, 'actions': [{
            'type': 'key', 'id': 'keyboard',
            'actions': [{'type': 'keyDown' if down else 'keyUp', 'value': key}
                        for down, key in actions]}]})

    def release_keys(self):
        self.call('input.releaseActions', {'context': self.context})

    def touch(self, finger, selector, offset, action):
        """As Chromium.touch, through BiDi's touch pointers, one for each finger."""
        actions = []
        if action != 'up':
            element = self.evaluate(
                f'function() {{ return document.querySelector({json.dumps(selector)}); }}')
            actions.append({'type': 'pointerMove', 'x': round(offset[0]), 'y': round(offset[1]),
                            'origin': {'type': 'element',
                                       'element': {'sharedId': element['sharedId']}}})
        if action in ('down', 'up'):
            actions.append({'type': 'pointer' + action.capitalize(), 'button': 0})
        self.call('input.performActions', {'context': self.context, 'actions': [{
            'type': 'pointer', 'id': finger, 'parameters': {'pointerType': 'touch'},
            'actions': actions}]})

    def show(self, width, height, scale, _touch):
        self.call('browsingContext.setViewport', {
            'context': self.context, 'viewport': {'width': width, 'height': height},
            'devicePixelRatio': scale})

    def end(self):
        end_group(self.process)
        self.watch.close()
        self.profile.cleanup()

    def quit(self):
        try:
            self.call('browser.close', {})
            wait_until(lambda: self.process.poll() is not None, 30)
        finally:
            self.end()


def plain_value(remote):
    """A value as WebDriver BiDi sends it, as Python's: what the scripts here return."""
    if remote['type'] == 'array':
        return [plain_value(item) for item in remote['value']]
    if remote['type'] == 'object':
        return {key: plain_value(value) for key, value in remote['value']}
    if remote['type'] in ('null', 'undefined'):
        return None
    return remote['value']
