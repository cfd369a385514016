"""The web page as a page, in Chromium: it fits every window from a phone's to a 4K monitor's,
upright and sideways, never zoomed out; its touch controls give way to a game pad; and served
from a web host it installs as an app that plays with the host gone."""
import contextlib

import numpy
import pytest

import page
import pictures
from browsers import Chromium
from game import Game
from servers import wait_until, web_server


def fits(session, width, height, touch):
    """Nothing to scroll, the canvas 4:3 and wholly in the window, the console's text 12 px at
    least, and on a touch screen every key's control in the window too, large enough for a
    finger."""
    def fitted():
        layout = session.layout()
        inside = (layout['page']['width'] <= width and layout['page']['height'] <= height and
                  layout['canvas']['right'] <= width and layout['canvas']['bottom'] <= height and
                  layout['controls'].get('right', 0) <= width and
                  layout['controls'].get('bottom', 0) <= height)
        return inside and layout
    # The browser tells the page of its new window with a frame of its own: a second, even on a
    # loaded machine, is far more than the page needs to fit it.
    layout = wait_until(fitted, 1) or session.layout()
    where = f'{width} x {height}: {layout}'
    assert layout['window'] == {'width': width, 'height': height}, 'the page is zoomed: ' + where
    assert layout['page']['width'] <= width and layout['page']['height'] <= height, \
        'the page scrolls: ' + where
    canvas = layout['canvas']
    assert canvas['left'] >= 0 and canvas['top'] >= 0, where
    assert canvas['right'] <= width and canvas['bottom'] <= height, where
    # 4:3 to the screen's pixel, which the canvas's size is a whole number of
    assert abs((canvas['right'] - canvas['left']) * 3 / 4 - (canvas['bottom'] - canvas['top'])) \
        < 1, where
    assert layout['consoleTextSize'] >= 12, where
    controls = layout['controls']
    if not touch:
        assert controls['count'] == 0, 'touch controls without a touch screen: ' + where
        return
    assert controls['count'] == 11, 'a control for each of the game\'s keys: ' + where
    assert controls['smallest'] >= 40, where
    assert controls['left'] >= 0 and controls['top'] >= 0, where
    assert controls['right'] <= width and controls['bottom'] <= height, where


@contextlib.contextmanager
def shown_on(browser, width, height, scale, touch):
    """The page on a screen of this size, density and touch; the browser's own again after."""
    browser.show(width, height, scale, touch)
    try:
        yield
    finally:
        browser.show_as_launched()


def end_with_escape(game):
    game.press('Escape')
    game.expect_end_with_status_zero()
    game.release('Escape')


@pytest.mark.page
@pytest.mark.parametrize('width, height, scale, touch', [
    pytest.param(360, 640, 2, True, id='a small phone'),
    pytest.param(390, 844, 3, True, id='a phone'),
    pytest.param(768, 1024, 2, True, id='a tablet'),
    pytest.param(1024, 600, 1, False, id='a netbook'),
    pytest.param(1366, 625, 1, False, id='a laptop'),
    pytest.param(1920, 1080, 1, False, id='a desktop'),
    pytest.param(3840, 2160, 1, False, id='a 4K monitor')])
def test_fits_every_window_from_a_phone_to_a_4k_monitor_and_again_when_turned(
        row, game, width, height, scale, touch):
    with shown_on(game.session.browser, width, height, scale, touch):
        game.start('100 200\nn\n12\n', 12)
        fits(game.session, width, height, touch)
        # Turned, the screen's sides swap, and the page fits it again at once.
        game.session.browser.show(height, width, scale, touch)
        fits(game.session, height, width, touch)
        game.exact_read()
        end_with_escape(game)


# Holds the canvas at the next frame's start, so that the screen and the page's copy of the
# game's pixels both hold the frame before it, whole; run again, it holds a later one.
FREEZE = '''
const shown = document.getElementById('canvas').getContext('2d');
const draw = shown.draw || (shown.draw = shown.fillRect);
shown.frozen = false;
shown.fillRect = function(x, y, width, height) {
  this.frozen ||= width === 800 && height === 600;
  if (!this.frozen) draw.call(this, x, y, width, height);
};
'''


def frozen_frames(game, count):
    """The screen's pixels of `count` frames of the canvas, each with the game's own."""
    browser = game.session.browser
    for _ in range(count):
        browser.run(FREEZE)
        assert wait_until(lambda: browser.run(
            "return document.getElementById('canvas').getContext('2d').frozen"), 5)
        yield game.session.pixels(game.window), game.session.picture(game.window)


def inks(pixels, picture, colour):
    """For each square of the colour in the game's picture: its ink on the screen (darkness, or
    redness, summed) across its middle row and its middle column, in the screen's pixels, and the
    most pixels in them that are neither the field's white nor the square's colour."""
    scale = pixels.shape[1] / 800, pixels.shape[0] / 600
    rgb = numpy.stack([pixels >> 16 & 0xFF, pixels >> 8 & 0xFF, pixels & 0xFF], -1) / 255
    depth = (1 - rgb.mean(-1)) if colour == pictures.BLACK else rgb[..., 0] - rgb[..., 1]
    runs = set(picture.runs)
    for row, column, side, _ in sorted(run for run in runs if run[3] == colour and
                                       (run[0] - 1, *run[1:]) not in runs):
        middle = [int((at + side / 2) * scale[axis]) for axis, at in enumerate((column, row))]
        reach = [range(max(0, int(at * scale[axis]) - 1),
                       min(pixels.shape[1 - axis], int((at + side) * scale[axis]) + 2))
                 for axis, at in enumerate((column, row))]
        lines = depth[middle[1], reach[0]], depth[reach[1], middle[0]]
        yield ([line.sum() for line in lines],
               max(int(((line > 0.1) & (line < 0.9)).sum()) for line in lines))


@pytest.mark.page
@pytest.mark.parametrize('width, height, ratio', [
    pytest.param(1366, 768, 1, id='a laptop at 100 %'),
    pytest.param(1093, 614, 1.25, id='the laptop at 125 %'),
    pytest.param(1280, 720, 1.5, id='a laptop at 150 %'),
    pytest.param(393, 851, 2.625, id='a phone'),
    pytest.param(1920, 1080, 2, id='a 4K monitor at 200 %'),
    pytest.param(390, 700, 1, id='a narrow window')])
def test_every_game_pixel_is_even_sharp_and_never_lost_on_the_screen(
        row, page_address, oracle, width, height, ratio):
    """While the steered dot moves right, and the dots around it with it, each dot has the same
    ink as every other within half a pixel of the screen's; where a game pixel takes a pixel of
    the screen or more, each edge turns from white to black within one; the steered dot is seen
    where its 2 x 2 take less than one. In a Chromium of the ratio's own: one emulated there is
    drawn at the screen's ratio and scaled, as no screen shows it."""
    browser = Chromium(ratio)
    try:
        browser.show(width, height, 0, False)
        session = page.PageSession(browser, page_address, ratio)
        game = Game(session, page.PageProgram(session), oracle, under_wine=False)
        game.start('400 300\nn\n12\n', 12)
        game.press('Right')
        black, red = [], []
        for pixels, picture in frozen_frames(game, 3):
            black += inks(pixels, picture, pictures.BLACK)
            red += inks(pixels, picture, pictures.RED)
        game.release('Right')
        end_with_escape(game)
    finally:
        browser.quit()
    shown = pixels.shape[1] / 800
    where = f'{pixels.shape[1]} x {pixels.shape[0]} pixels of the screen for 800 x 600'
    assert len(black) == 36 and len(red) == 3, where
    ink = [line for lines, _ in black for line in lines]
    assert max(ink) - min(ink) <= 0.5, f'uneven dots: inks from {min(ink)} to {max(ink)}; {where}'
    assert abs(numpy.mean(ink) - 7 * shown) <= 0.5, where
    if shown >= 1:
        assert max(blended for _, blended in black + red) <= 2, f'blurred edges; {where}'
    assert min(line for lines, _ in red for line in lines) >= 0.3, \
        f'the steered dot is lost; {where}'


@pytest.mark.page
def test_the_touch_controls_give_way_to_a_game_pad_at_its_first_input(row, game, pad):
    with shown_on(game.session.browser, 390, 844, 3, True):
        pad.plug_in()
        game.start('100 200\nn\n1\n', 1)
        assert game.session.layout()['controls']['count'] == 11
        game.hold_pad('stick-up', True)
        assert wait_until(lambda: game.session.layout()['controls']['count'] == 0, 1), \
            'the touch controls stay'
        fits(game.session, 390, 844, False)
        game.hold_pad('stick-up', False)
        end_with_escape(game)


@pytest.mark.page
def test_served_from_a_web_host_it_installs_and_plays_with_the_host_gone(row, game, page_folder):
    browser = game.session.browser
    # A web host of this test's own, which it can take away.
    with web_server(page_folder) as served:
        game.session.address = served + 'index.html'
        game.start('100 200\nn\n1\n', 1)
        assert wait_until(lambda: browser.run('return !!navigator.serviceWorker.controller'),
                          60), 'no service worker serves the page'
        assert browser.installability() == [], 'what keeps the page from being installed'
        end_with_escape(game)
    browser.no_http_cache()
    game.start('100 200\nn\n1\n', 1)
    sample = game.exact_read()
    assert (sample.x, sample.y) == (100, 200)
    end_with_escape(game)
