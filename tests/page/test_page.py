"""The web page as a page, in Chromium: it fits every window from a phone's to a 4K monitor's,
upright and sideways, never zoomed out; its touch controls give way to a game pad; and served
from a web host it installs as an app that plays with the host gone."""
import contextlib

import pytest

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
    assert abs((canvas['right'] - canvas['left']) * 3 - (canvas['bottom'] - canvas['top']) * 4) \
        <= 0.5, where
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
