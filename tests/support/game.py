"""The game in a real window of a session, as the real-window and the page's tests play it:
answers piped to the program, keys held through the session, and the window read back. Every
picture read must be exactly a frame that the program's frame step draws (the oracle). Nothing
depends on how fast the machine is: with one orbiting dot the phase a picture shows counts the
frames, so motion is checked frame by frame, and a wait ends early only when what it waits for
has happened."""
import time

import pictures
from oracle import frames_between
from program import PATIENCE
from servers import wait_until

START_RADIUS, MAX_RADIUS, MAX_SPEED = 30, 200, 30
FIELD_WIDTH = 793
# Frames are at least 20 ms apart, so fewer than a turn of 120 frames fits into this: a phase
# difference measured within it is the exact number of frames.
COUNTABLE_SPAN = 2.3


class Sample:
    """One read of the window, with the frame it shows: the steered dot where the picture has it
    (-1, -1 if nowhere), and the phase of the still frame it is exactly, if any."""

    def __init__(self, picture, before, after):
        self.picture = picture
        self.before = before
        self.after = after
        self.x, self.y = (picture and picture.find(pictures.RED)) or (-1, -1)
        self.phase = None

    def __repr__(self):
        return f'the dot at {self.x},{self.y}, phase {self.phase}'


def frames_apart(earlier, later):
    """Frames from one still frame to a later one, if the reads were close enough together to
    count them exactly; else None."""
    if later.after - earlier.before >= COUNTABLE_SPAN:
        return None
    return frames_between(earlier.phase, later.phase)


class Game:
    def __init__(self, session, program, oracle, under_wine):
        self.session = session
        self.program = program
        self.oracle = oracle
        self.under_wine = under_wine
        self.pad = None  # where a test plugs one in, before it starts the program
        self.run = None
        self.window = None
        self.dots = 0
        self.radius = START_RADIUS

    def start(self, answers, DotNum):
        """Starts the program with these answers and waits for its first frame. DotNum and the
        radius describe the frames it will show."""
        self.dots = DotNum
        environment = {**self.session.environment, 'SDL_VIDEODRIVER': None,
                       'LC_ALL': 'C.UTF-8', **(self.pad.environment if self.pad else {})}
        self.run = self.program.start(environment, answers)

        # The runtime may replace its first window while it sets the mode: one that shows a
        # frame is the game's.
        def window_with_a_frame():
            window = self.session.find_window()
            shown = window is not None and self.picture(window)
            return window if shown and shown.find(pictures.RED) else None

        wait_until(lambda: not self.run.running() or self.found(window_with_a_frame()),
                   PATIENCE)
        assert self.window is not None, \
            f'no 800 x 600 window with a first frame; errors: {self.run.errors()}'

    def found(self, window):
        self.window = window
        return window is not None

    def picture(self, window):
        if hasattr(self.session, 'picture'):
            return self.session.picture(window)
        pixels = self.session.pixels(window)
        return None if pixels is None else pictures.from_rgb(pixels)

    def press(self, key):
        assert self.session.hold(key, True), f'the session has no key {key}'

    def release(self, key):
        assert self.session.hold(key, False), f'the session has no key {key}'

    def hold_pad(self, control, held):
        self.pad.hold(control, held)

    def capture(self):
        """Reads the window, without judging the picture."""
        before = time.monotonic()
        picture = self.picture(self.window)
        return Sample(picture, before, time.monotonic())

    def read(self):
        """Reads the window; the phase stays None if the picture is no still frame."""
        sample = self.capture()
        if sample.picture is not None:
            sample.phase = self.oracle.phase_shown(sample.picture, self.dots, self.radius)
        return sample

    def exact_read(self):
        """Reads the window; the picture must be exactly a frame of the frame step. Under Wine,
        on a loaded machine, about one read in two hundred showed a picture that was no frame at
        all: there Wine, not SDL, hands the window's pixels to the X server. The next read must
        then be a frame."""
        sample = self.read()
        if sample.phase is None and self.under_wine:
            print(f'passed over a picture that is no frame, {sample}')
            sample = self.read()
        assert sample.phase is not None, f'the window shows no frame the frame step draws: {sample}'
        return sample

    def still_reads(self):
        """Reads of the window that show still frames, one after another, for as long as a test
        waits; pictures that are none (the dot wrapping around) are passed over."""
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            sample = self.read()
            if sample.phase is not None:
                yield sample

    def read_still_frame(self):
        sample = next(self.still_reads(), None)
        assert sample, 'the window shows no frame that the frame step draws'
        return sample

    def read_after(self, earlier, frames):
        """Reads the window until it shows a frame at least `frames` after the earlier one."""
        counted = 0
        for sample in self.still_reads():
            # Reads further apart than a turn count fewer frames than there were, never more,
            # so the wait is never cut short.
            counted += frames_between(earlier.phase, sample.phase)
            earlier = sample
            if counted >= frames:
                return sample
        raise AssertionError(f'the program did not show {frames} more frames')

    def pairs_of_reads(self, after, pairs, check):
        """Hands pairs of successive still frames, all later than `after` by a frame at least and
        with the frames between them counted exactly, to `check(earlier, later, frames)`, until
        it has accepted `pairs` of them; returns how many it accepted."""
        accepted, earlier = 0, None
        for later in self.still_reads():
            frames = frames_apart(earlier, later) if earlier else None
            if frames and check(earlier, later, frames):
                accepted += 1
                if accepted == pairs:
                    break
            # Counted modulo a turn, a difference of a frame or more is never too many.
            if frames_between(after.phase, later.phase) > 0:
                earlier = later
        return accepted

    def expect_end_with_status_zero(self):
        status = self.run.wait()
        assert status == 0, f'status {status}; errors: {self.run.errors()}'
        assert wait_until(lambda: self.session.find_window() is None, 10), \
            'the window is still there'
