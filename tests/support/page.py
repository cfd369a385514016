"""The web page in a browser as the real-window tests meet it: a program whose console is on the
page (PageRun), and a session whose window is the page's canvas, with keys held through the
browser's driver, by touch on the page's own controls, or by a game pad faked in the page. The
browser is one of harness/browsers.py's, shared by a test module's tests; a session starts and
ends with no page open, no key held and NumLock off."""
import json

from selenium.webdriver.common.keys import Keys

import pictures
from browsers import typing
from program import PATIENCE
from servers import wait_until

# WebDriver's keys, by the names X gives them; the keypad's with NumLock on, and off, where they
# stand for other keys.
KEYS = {'Right': Keys.ARROW_RIGHT, 'Left': Keys.ARROW_LEFT, 'Up': Keys.ARROW_UP,
        'Down': Keys.ARROW_DOWN, 'Prior': Keys.PAGE_UP, 'Next': Keys.PAGE_DOWN,
        'Escape': Keys.ESCAPE, 'KP_Add': Keys.ADD, 'KP_Subtract': Keys.SUBTRACT,
        'equal': '=', 'minus': '-'}
KEYPAD = {'KP_1': ('\ue01b', '\ue056'), 'KP_2': ('\ue01c', '\ue05b')}
# The page's controls for the keys, and the pad's direction for each arrow.
BUTTONS = {'KP_Add': '[+]', 'KP_Subtract': '[-]', 'KP_1': '[1]', 'KP_2': '[2]',
           'Prior': 'page up', 'Next': 'page down', 'Escape': 'escape'}
ARROWS = {'Right': (1, 0), 'Left': (-1, 0), 'Up': (0, -1), 'Down': (0, 1)}

# The game's pixels that are not white, as runs of one colour along a row, from the page's copy
# of them at 800 x 600: a whole picture through WebDriver takes longer than twenty frames.
CANVAS_RUNS = '''
const canvas = Module.gamePixels();
const {width, height} = canvas;
const data = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, width, height).data.buffer);
const runs = [];
for (let y = 0; y < height; ++y) {
  for (let x = 0; x < width;) {
    const pixel = data[y * width + x];
    let length = 1;
    while (x + length < width && data[y * width + x + length] === pixel) ++length;
    const colour = (pixel & 0xFF) << 16 | pixel & 0xFF00 | pixel >> 16 & 0xFF;
    if (colour !== 0xFFFFFF) runs.push([y, x, length, colour]);
    x += length;
  }
}
return {width, height, runs};
'''

LAYOUT = '''
const box = (element) => {
  const {left, top, right, bottom} = element.getBoundingClientRect();
  return {left, top, right, bottom};
};
const page = document.scrollingElement;
const shown = [...document.querySelectorAll('#controls button[data-key]')]
  .map(box).filter((control) => control.right > control.left);
const least = (side) => Math.min(...shown.map((control) => control[side]));
const most = (side) => Math.max(...shown.map((control) => control[side]));
return {
  window: {width: innerWidth, height: innerHeight},
  page: {width: page.scrollWidth, height: page.scrollHeight},
  canvas: box(document.getElementById('canvas')),
  consoleTextSize: parseFloat(getComputedStyle(document.getElementById('console')).fontSize),
  controls: shown.length === 0 ? {count: 0} : {
    count: shown.length, left: least('left'), top: least('top'), right: most('right'),
    bottom: most('bottom'), smallest: Math.min(...shown.map((control) =>
      Math.min(control.right - control.left, control.bottom - control.top)))},
};
'''

# The key events that reach the page (the touch controls' among them), counted from its start: a
# driver may answer before the page has the event.
COUNT_KEYS = '''
window.orbitdotsKeys = 0;
for (const type of ['keydown', 'keyup']) addEventListener(type, () => { orbitdotsKeys += 1; }, true);
'''

CONSOLE = '''
const texts = {out: '', err: ''};
for (const span of document.querySelectorAll('#output span')) {
  if (span.className in texts) texts[span.className] += span.textContent;
}
const status = document.documentElement.dataset.exitStatus;
return [texts.out, texts.err, status === undefined ? null : Number(status)];
'''

# A standard-mapping game pad in the page, as a browser shows one: its state at each look, its
# time stamp new with each change, and announced once, as a browser does when it is connected.
PAD = '''
const state = %s;
const announce = !window.orbitdotsPad;
window.orbitdotsPad = {id: 'orbitdots test pad', index: 0, connected: true, mapping: 'standard',
  timestamp: (window.orbitdotsPad ? window.orbitdotsPad.timestamp : 0) + 1, axes: state.axes,
  buttons: state.buttons.map((pressed) => ({pressed, touched: pressed, value: pressed ? 1 : 0}))};
Object.defineProperty(navigator, 'getGamepads',
  {configurable: true, value: () => [window.orbitdotsPad]});
if (announce) {
  dispatchEvent(Object.assign(new Event('gamepadconnected'), {gamepad: window.orbitdotsPad}));
}
'''


class PageRun:
    """The game in the page, as a run of the program: what its console shows, and the status the
    page shows once it has ended."""

    def __init__(self, browser):
        self.browser = browser

    def console(self):
        return self.browser.run(CONSOLE)

    def output(self):
        return self.console()[0]

    def errors(self):
        return self.console()[1]

    def running(self):
        return self.console()[2] is None

    def wait(self, timeout=PATIENCE):
        """The status the page shows once the game has ended; None if it still runs."""
        ended = wait_until(lambda: not self.running(), timeout, 0.05)
        return self.console()[2] if ended else None

    def end(self):
        pass


class PageSession:
    """The page at ADDRESS in `browser`, which shows it at `scale` device pixels a pixel, on a
    touch screen where `touching`. Its one window is the canvas."""

    carries_icons = False  # the page's icon stands for the game
    environment = {}

    def __init__(self, browser, address, scale=1, touching=False):
        self.browser = browser
        self.address = address
        self.scale = scale
        self.touching = touching
        self.num_lock = False
        self.arrows = set()  # the arrows that the finger on the pad holds
        self.blank()

    def blank(self):
        """No page, and no key held."""
        self.browser.release_keys()
        self.num_lock = False
        self.arrows = set()
        self.browser.open('about:blank')

    close = blank

    def start(self, answers):
        """The page afresh, the answers typed into its console as a pipe hands them over, and
        Ctrl+D at their end."""
        self.blank()
        self.browser.open(self.address)
        self.browser.run(COUNT_KEYS)
        if self.touching:
            # As a person on a touch screen starts: a tap on the console, for its answer field.
            self.browser.touch('pad', '#console', (0, 0), 'down')
            self.browser.touch('pad', '#console', (0, 0), 'up')
        self.browser.keys(typing(answers))
        # A pipe's end: Ctrl+D sends a last line that has no line end, and ends the input.
        control_d = [(True, Keys.CONTROL), (True, 'd'), (False, 'd'), (False, Keys.CONTROL)]
        self.browser.keys(control_d * (1 if answers.endswith('\n') or not answers else 2))
        return PageRun(self.browser)

    def find_window(self):
        running = self.browser.run("return document.documentElement.dataset.game === 'running'")
        return 'canvas' if running else None

    def picture(self, _window):
        canvas = self.browser.run(CANVAS_RUNS)
        return pictures.Picture(canvas['width'], canvas['height'], map(tuple, canvas['runs']))

    def pixels(self, _window):
        """The canvas as the screen shows it, in the screen's pixels."""
        import io

        from PIL import Image
        screen = Image.open(io.BytesIO(self.browser.screen_png())).convert('RGB')
        box = self.browser.run('''const box = document.getElementById('canvas')
            .getBoundingClientRect();
            return [box.left, box.top, box.right, box.bottom].map((at) => at * devicePixelRatio);''')
        canvas = screen.crop(tuple(round(at) for at in box))
        return pictures.pixels_of(canvas.tobytes(), canvas.width, canvas.height, 3, (0, 1, 2))

    def hold(self, key, down):
        """Returns once the page has had the key's event, so that the program's next look at its
        events finds it; False if there is no such key."""
        if key == 'Num_Lock' and not self.touching:
            self.num_lock ^= down
            return True
        seen = self.browser.run('return window.orbitdotsKeys')
        if not (self.touch_key if self.touching else self.keyboard_key)(key, down):
            return False
        return wait_until(lambda: self.browser.run('return window.orbitdotsKeys') != seen, 10,
                          0.005)

    def keyboard_key(self, key, down):
        if key in KEYPAD:
            self.browser.keys([(down, KEYPAD[key][0 if self.num_lock else 1])])
        elif key in KEYS:
            self.browser.keys([(down, KEYS[key])])
        else:
            return False
        return True

    def touch_key(self, key, down):
        """A finger of its own on a button's control; for the arrows one finger on the pad, slid
        to the direction of those held (between the two buttons of a diagonal), and lifted once
        none is."""
        if key in BUTTONS:
            self.browser.touch(key, f'[data-key="{BUTTONS[key]}"]', (0, 0),
                               'down' if down else 'up')
            return True
        if key not in ARROWS:
            return False
        held = self.arrows | {key} if down else self.arrows - {key}
        dx = sum(ARROWS[arrow][0] for arrow in held)
        dy = sum(ARROWS[arrow][1] for arrow in held)
        assert not held or dx or dy, 'opposite arrows at once: no thumb does that'
        if not held:
            self.browser.touch('pad', '#pad', (0, 0), 'up')
        else:
            reach = 50 / len(held)
            self.browser.touch('pad', '#pad', (dx * reach, dy * reach),
                               'move' if self.arrows else 'down')
        self.arrows = held
        return True

    def num_lock_on(self):
        return self.num_lock

    def labels(self, _window):
        """The page's title, and the name of the icon the browser shows on its tab."""
        return self.browser.run('''return {title: document.title, 'application id':
            document.querySelector('link[rel=icon]').href.split('/').pop()
                .replace(/[.]svg$/, '')};''')

    def kill_server(self):
        return False

    def layout(self):
        """Where the page's parts are, as the browser measures them (LAYOUT)."""
        return self.browser.run(LAYOUT)


class PagePad:
    """A pad in the page: the browsers' standard mapping, its d-pad as buttons 12 to 15 and Select
    as button 8."""

    environment = {}

    def __init__(self, browser):
        self.browser = browser
        self.state = {'axes': [0.0] * 4, 'buttons': [False] * 17}

    def plug_in(self):
        """Announced at its first input, as browsers show a pad to a page."""

    def hold(self, control, held):
        if control == 'stick-up':
            self.state['axes'][1] = -1.0 if held else 0.0
        else:
            self.state['buttons'][{'dpad-right': 15, 'back': 8}[control]] = held
        self.browser.run(PAD % json.dumps(self.state))

    def close(self):
        pass


class PageProgram:
    """The page as the program: started afresh in the session's browser, its answers typed."""

    def __init__(self, session):
        self.session = session

    def start(self, _environment, input_text):
        return self.session.start(input_text)
