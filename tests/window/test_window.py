"""The game in a real window, read back and played as a user plays it, wherever matrix.py runs
it: in X and Wayland on each SDL 1.2 runtime, under Wine, as the page in each browser, and
installed from its package. Every picture read is exactly a frame of the program's frame step
(the oracle)."""
import signal
import time

import numpy
import pytest

import pictures
from game import MAX_RADIUS, MAX_SPEED, FIELD_WIDTH
from servers import wait_until
from texts import DISPLAY_LOST, GUIDE_AND_PROMPTS, X_CORRECTED

PATIENCE = 60


@pytest.mark.start_and_end
@pytest.mark.touch
def test_start_frames_are_exactly_those_the_frame_step_draws(row, game):
    game.start('100 200\nn\n12\n', 12)
    sample = game.exact_read()
    for _ in range(2):
        # The next frame the window shows: a program that froze shows none.
        earlier = sample.picture
        assert wait_until(lambda: game.capture().picture != earlier, PATIENCE, 0), \
            'the window shows the same picture all along'
        sample = game.exact_read()
        assert (sample.x, sample.y) == (100, 200)


@pytest.mark.keys
def test_the_window_is_named_after_the_game_and_carries_its_icon(row, game, sdl2_based):
    game.start('400 300\nn\n1\n', 1)
    labels = game.session.labels(game.window)
    assert labels['title'] == 'orbitdots'
    if not game.session.carries_icons:
        # A Wayland window names its application instead, and desktops find the icon of the
        # desktop entry of that name; the page names its icon.
        assert labels['application id'] == 'orbitdots'
        return
    # The SDL2-based runtime sets no icon name (SDL 2 has none); desktops then show the name.
    # Under Wine the Windows runtime is the classic one.
    assert labels['icon name'] == ('' if sdl2_based else 'orbitdots')
    assert labels['icon centre'] == pictures.RED, \
        "no icon, or not the game's: the red dot sits at its centre"


@pytest.mark.keys
@pytest.mark.touch
def test_held_right_moves_one_pixel_each_frame_and_stops_when_released(row, game):
    game.start('300 300\nn\n1\n', 1)
    game.press('Right')

    def moved_a_pixel_a_frame(earlier, later, frames):
        assert (later.x - earlier.x, later.y) == (frames, 300)
        return True
    # The frame under way may have read the keys just before the press; every later one sees it.
    assert game.pairs_of_reads(game.exact_read(), 2, moved_a_pixel_a_frame) == 2
    game.release('Right')
    stopped = game.read_after(game.exact_read(), 2)
    assert game.read_after(stopped, 3).x == stopped.x, 'the dot moves on without the key'


@pytest.mark.keys
@pytest.mark.touch
def test_held_up_and_right_move_diagonally_one_pixel_each_frame(row, game):
    """Two arrows at once, as a thumb on a diagonal of the page's pad holds them."""
    game.start('300 300\nn\n1\n', 1)
    game.press('Up')
    game.press('Right')

    def moved_diagonally(earlier, later, frames):
        assert (later.x - earlier.x, earlier.y - later.y) == (frames, frames)
        return True
    # The frame under way may have read the keys before the presses; every later one sees both.
    assert game.pairs_of_reads(game.read_after(game.exact_read(), 2), 2, moved_diagonally) == 2
    game.release('Right')
    game.release('Up')


@pytest.mark.keys
def test_passing_the_right_edge_comes_back_at_the_left(row, game):
    game.start('780 300\nn\n0\n', 0)
    game.press('Right')
    samples = [game.exact_read()]

    def came_in_at_the_left():
        samples.append(game.exact_read())
        assert samples[-1].y == 300
        return samples[-1].x < 100
    wait_until(came_in_at_the_left, PATIENCE, 0)
    game.release('Right')
    assert samples[-1].x < 100, 'moving right from 780, the dot never came in at the left'


@pytest.mark.keys
@pytest.mark.touch
def test_held_page_up_widens_the_orbit_to_its_limit(row, game):
    game.start('400 300\nn\n12\n', 12)
    game.press('Prior')
    game.radius = MAX_RADIUS

    def at_the_widest():
        # Only a picture that is wide enough is worth comparing with the frames at radius 200.
        sample = game.capture()
        return (sample.picture.farthest(pictures.BLACK, (sample.x, sample.y)) >= MAX_RADIUS
                and game.oracle.phase_shown(sample.picture, game.dots, game.radius) is not None)
    assert wait_until(at_the_widest, PATIENCE, 0), 'the orbit never reached radius 200 exactly'
    game.release('Prior')
    after = game.exact_read()
    assert (after.x, after.y) == (400, 300)


@pytest.mark.keys
@pytest.mark.parametrize('key', [pytest.param('KP_Add', marks=pytest.mark.touch), 'equal'])
def test_held_speed_key_raises_the_speed_to_thirty_pixels_a_frame(row, game, key):
    """Keypad + and, on keyboards without a keypad, the = key beside the main row's digits."""
    game.start('100 300\nn\n1\n', 1)
    game.press(key)
    game.read_after(game.exact_read(), MAX_SPEED + 2)
    game.release(key)
    game.press('Right')

    # A frame in which the dot wraps around is drawn around the unwrapped position, so it is no
    # still frame; pairs that cross the edge are passed over.
    def moved_thirty_a_frame(earlier, later, frames):
        if earlier.x + MAX_SPEED * frames >= FIELD_WIDTH:
            return False
        assert (later.x - earlier.x, later.y) == (MAX_SPEED * frames, 300)
        return True
    checked = game.pairs_of_reads(game.exact_read(), 2, moved_thirty_a_frame)
    game.release('Right')
    assert checked == 2, 'no two reads of the moving dot between the edges'


@pytest.mark.keys
def test_comma_answer_and_yes_give_the_position_and_inertia(row, game):
    game.start('100,200\nyes\n1\n', 1)
    first = game.exact_read()
    assert (first.x, first.y) == (100, 200)
    game.press('Right')
    wait_until(lambda: game.capture().x >= 104, PATIENCE, 0)
    game.release('Right')
    # Without the key the dot keeps one velocity, the same in every pair of reads.
    velocities = set()

    def kept_its_velocity(earlier, later, frames):
        if later.x <= earlier.x:
            return False
        assert (later.x - earlier.x) % frames == 0 and later.y == 200
        velocities.add((later.x - earlier.x) // frames)
        return True
    assert game.pairs_of_reads(game.read_still_frame(), 2, kept_its_velocity) == 2, \
        'with inertia the dot should keep moving'
    assert len(velocities) == 1, f'the dot changed its velocity: {velocities}'


@pytest.mark.start_and_end
@pytest.mark.touch
def test_escape_ends_with_status_zero_and_closes_the_window(row, game):
    game.start('793 0\nn\n3\n', 3)
    game.press('Escape')
    game.expect_end_with_status_zero()
    game.release('Escape')
    assert game.run.output() == GUIDE_AND_PROMPTS + X_CORRECTED


@pytest.mark.pad
def test_the_dpad_and_the_stick_steer_one_pixel_each_frame_and_back_ends(row, game, pad):
    """A game pad, one more way to hold the keys: faked below SDL, as SDL reads a pad."""
    pad.plug_in()
    game.start('300 300\nn\n1\n', 1)
    game.hold_pad('dpad-right', True)

    def moved_right(earlier, later, frames):
        assert (later.x - earlier.x, later.y) == (frames, 300)
        return True
    assert game.pairs_of_reads(game.exact_read(), 2, moved_right) == 2
    game.hold_pad('dpad-right', False)
    game.hold_pad('stick-up', True)
    turned = game.read_after(game.exact_read(), 2)

    def moved_up(earlier, later, frames):
        assert earlier.y - later.y == frames
        assert later.x == turned.x, 'the d-pad still holds Right'
        return True
    assert game.pairs_of_reads(turned, 2, moved_up) == 2
    game.hold_pad('stick-up', False)
    game.hold_pad('back', True)
    game.expect_end_with_status_zero()


def speed_shown(game, arrow):
    """The speed, from the dot held to the right or to the left: the same pixels in every frame,
    counted over two pairs of reads; None where it is not. (Where reads are slow the dot goes far
    between them: there and back, it stays clear of the edges, where a picture tells no frame.)"""
    moved = set()
    sign = 1 if arrow == 'Right' else -1

    def step(earlier, later, frames):
        moved.add(sign * (later.x - earlier.x) / frames)
        return True
    game.press(arrow)
    game.pairs_of_reads(game.read_after(game.exact_read(), 2), 2, step)
    game.release(arrow)
    game.read_after(game.exact_read(), 2)
    return moved.pop() if len(moved) == 1 else None


@pytest.mark.hotplug
def test_a_pad_plugged_in_late_plays_pulled_out_lets_go_and_plugged_in_again_plays(row, game,
                                                                                   pad):
    """Plugged in while the game runs, the pad plays from the frame after the system tells of
    it; pulled out while it holds Right and A (faster), it lets go of both: the dot stays, and
    the speed stays what it was; plugged in again, it plays again."""
    # Low in the field, with room above for the pad to move the dot up at the end.
    game.start('300 450\nn\n1\n', 1)
    pad.plug_in()
    pad.hold('dpad-right', True)

    def one_pixel_right(earlier, later, frames):
        assert (later.x - earlier.x, later.y) == (frames, 450)
        return True
    assert game.pairs_of_reads(game.read_after(game.exact_read(), 2), 2, one_pixel_right) == 2
    pad.hold('a', True)
    pad.pull_out()
    stopped = game.read_after(game.exact_read(), 2)
    assert game.read_after(stopped, 3).x == stopped.x, 'the pad pulled out still holds Right'
    speed = speed_shown(game, 'Right')
    assert speed is not None and speed == speed_shown(game, 'Left') < 30, \
        'the pad pulled out still holds A: the speed rises'
    pad.plug_in()
    pad.hold('stick-up', True)

    def up_at_that_speed(earlier, later, frames):
        assert earlier.y - later.y == speed * frames
        return True
    assert game.pairs_of_reads(game.read_after(game.exact_read(), 2), 2, up_at_that_speed) == 2


@pytest.mark.keys
@pytest.mark.parametrize('num_lock', [pytest.param(False, id='off', marks=pytest.mark.touch),
                                      pytest.param(True, id='on')])
def test_keypad_two_keeps_the_dot_moving_and_keypad_one_stops_it(row, game, num_lock):
    """Inertia on with keypad 2, off with keypad 1: with NumLock off, as on a fresh X server, the
    keypad sends its other keys (End, Down), which must still count as keypad 1 and 2."""
    game.start('300 300\nn\n1\n', 1)
    if num_lock:
        game.press('Num_Lock')
        game.release('Num_Lock')
    assert game.session.num_lock_on() == num_lock
    game.press('KP_2')
    # The frame under way may have read the keys just before the press: two frames on, one
    # that read them after it has been drawn.
    game.read_after(game.exact_read(), 2)
    game.release('KP_2')
    game.press('Right')
    wait_until(lambda: game.capture().x != 300, PATIENCE, 0)
    game.release('Right')
    # Nothing is held now: with inertia on, the dot keeps moving.
    released = game.read_after(game.read_still_frame(), 1)
    assert game.read_after(released, 2).x != released.x, 'keypad 2 did not switch inertia on'
    game.press('KP_1')
    stopped = game.read_after(game.read_still_frame(), 2)
    game.release('KP_1')
    assert game.read_after(stopped, 3).x == stopped.x, 'keypad 1 did not switch inertia off'


@pytest.mark.hidpi
def test_at_scale_two_each_pixel_of_the_game_is_a_sharp_block_of_four(row, game):
    """On a HiDPI display, a Wayland output or a browser's screen at scale 2: the window keeps
    its 800 x 600 as the desktop (the page) counts it, and each pixel of the game is a sharp
    2 x 2 block of the screen's, no smoothed edge anywhere."""
    game.start('100 200\nn\n12\n', 12)
    pixels = game.session.pixels(game.window)
    assert pixels.shape == (1200, 1600)
    blurred, picture = pictures.sharp_blocks(pixels, 2)
    assert blurred == 0, 'game pixels that are no sharp 2 x 2 block'
    assert game.oracle.phase_shown(picture, game.dots, game.radius) is not None, \
        'no frame of the frame step'
    game.press('Escape')
    game.expect_end_with_status_zero()
    game.release('Escape')


@pytest.mark.fractional_scale(1.5)
def test_at_scale_one_and_a_half_each_pixel_of_the_game_stays_sharp(row, game):
    """At a fractional scale the window keeps its 800 x 600 as the desktop counts it, 1200 x 900
    of the output's pixels, and shows the game unblurred: only the game's colours, a 7-pixel dot
    10 or 11 of the output's pixels wide as it stands (SDL scales the frame itself, nearest
    neighbour) and the 2-pixel dot 3."""
    game.start('100 200\nn\n12\n', 12)
    pixels = game.session.pixels(game.window)
    game.press('Escape')
    game.expect_end_with_status_zero()
    game.release('Escape')
    assert pixels.shape == (900, 1200)
    shown = pictures.from_rgb(pixels)
    # Every colour but white: a blended one fails the comparison too.
    widths = {colour: {length for _, _, length, run in shown.runs if run == colour}
              for colour in numpy.unique(pixels).tolist() if colour != pictures.WHITE}
    assert widths == {pictures.BLACK: {10, 11}, pictures.RED: {3}}


def back_up_the_queue(game):
    """100 events of a key the game ignores, in the queue from which each frame takes one: fewer
    than the 128 it holds, so that a close request after them finds room behind them."""
    for _ in range(50):
        game.press('a')
        game.release('a')


@pytest.mark.close_request
def test_a_close_request_behind_a_backed_up_queue_does_nothing_and_costs_nothing(row, game):
    """The window's close button does nothing, and the frames keep their pace all the while the
    request waits in the queue. At 20 ms a frame, 50 frames take a second; a program that spent
    a fifth of a second on each frame for the request would take ten."""
    game.start('100 200\nn\n1\n', 1)
    back_up_the_queue(game)
    game.session.request_close(game.window)
    started = time.monotonic()
    game.read_after(game.read_still_frame(), 50)
    assert time.monotonic() - started < 5, 'the frames slowed down for the close request'
    assert game.run.running() and game.session.find_window() is not None
    game.press('Escape')
    game.expect_end_with_status_zero()


@pytest.mark.lost_display
@pytest.mark.parametrize('queue', ['idle', 'backed up', 'backed up behind a close request'])
def test_losing_the_display_ends_the_run_with_status_one(row, game, queue):
    """As when the session crashes or ends under the program: a line and status 1, soon, and
    neither a crash nor a hang, whatever waits in the queue."""
    game.start('100 200\nn\n3\n', 3)
    if queue != 'idle':
        back_up_the_queue(game)
    if queue.endswith('close request'):
        game.session.request_close(game.window)
    assert game.session.kill_server(), "this session's server cannot be killed"
    assert game.run.wait(10) == 1, game.run.errors()
    # The program's line is the last: the libraries under it may have their say first (Xlib's
    # own line, as it ends the program when its X server has gone).
    assert game.run.errors().splitlines(keepends=True)[-1] == DISPLAY_LOST + '\n', \
        f'no line that says why: {game.run.errors()}'


@pytest.mark.sigterm
def test_sigterm_ends_with_status_zero_and_closes_the_window(row, game):
    game.start('100 200\nn\n3\n', 3)
    game.run.send_signal(signal.SIGTERM)
    game.expect_end_with_status_zero()


@pytest.mark.oracle
@pytest.mark.parametrize('frames_before, looks_like', [(60, [180]), (62, [189])])
def test_a_frame_in_which_the_dot_wraps_around_gives_no_phase(row, oracle, frames_before,
                                                              looks_like):
    """Drawn around the position before the wrap-around, such a frame may look just like the
    still frame of another phase, and would count a frame too few; so it counts as none. A
    still frame beside the edge counts."""
    frames = oracle.frames('792 300\nn\n1\n', ((),) * frames_before + (('right',),))
    wrapping = frames[-1]
    assert (wrapping.phase, wrapping.player) == (3 * frames_before, (0, 300))
    assert [frame.phase for frame in oracle.still_frames(0, 300, 1, 30)
            if frame.picture == wrapping.picture] == looks_like
    assert oracle.phase_shown(wrapping.picture, 1, 30) is None
    still = oracle.still_frames(1, 300, 1, 30)[frames_before]
    assert oracle.phase_shown(still.picture, 1, 30) == 3 * frames_before
