"""The frames the program draws, from the program's own frame step: the build's frame_oracle,
given the answers a test types and the keys held in each frame. A window is right when it shows
exactly one of them."""
import functools
import subprocess

from pictures import Picture, parse_runs
from servers import environment_with

START_RADIUS = 30
PHASES = 120  # frames to a full turn of the orbiting dots, 3 degrees a frame
# The longest move of a frame: each velocity component stays within -50 ... 50.
LONGEST_MOVE = 50
FIELD = (793, 593)  # the play field's bounds, exclusive


class Frame:
    """One frame as the oracle draws it: its phase, where the steered dot is, its picture."""

    def __init__(self, line, width=800, height=600):
        phase, player, *runs = line.split()
        self.phase = int(phase)
        self.player = tuple(map(int, player.split(',')))
        self.picture = Picture(width, height, parse_runs(runs))


class Oracle:
    def __init__(self, command, environment):
        self.command = command  # the oracle, through the build's emulator where it has one
        self.environment = environment_with(environment)

    @functools.lru_cache(maxsize=256)
    def frames(self, answers, held):
        """The frames of a run with these answers (as typed) and the keys held in each frame
        (a tuple of frames, each a tuple of SDL's key names); the run ends where Escape is."""
        script = answers + ''.join(', '.join(keys) + '\n' for keys in held)
        done = subprocess.run(self.command, input=script, capture_output=True, text=True,
                              check=True, timeout=120, env=self.environment)
        return [Frame(line) for line in done.stdout.splitlines() if line != 'ended']

    def still_frames(self, x, y, DotNum, radius):
        """Every frame with the steered dot still at (x, y), DotNum dots at this radius: the
        phases of a full turn, in order, from 0."""
        widen = ('page up',) if radius > START_RADIUS else ('page down',)
        held = (widen,) * abs(radius - START_RADIUS)
        # The frames that set the radius move the phase on: a turn after them, it is 0 again.
        idle = (-len(held)) % PHASES
        frames = self.frames(f'{x} {y}\nn\n{DotNum}\n', held + ((),) * (idle + PHASES))
        return frames[-PHASES:]

    def phase_shown(self, picture, DotNum, radius):
        """The phase of the frame that the picture shows exactly, with the dot still, DotNum dots
        at this radius; None if it is no such frame. A frame in which the dot wraps around draws
        the dots around where it was before, a pixel off for some: it may look just like the
        still frame of another phase. So within a move of an edge, with dots to go by, a picture
        gives no phase."""
        dot = picture.find(0xFF0000)
        if dot is None or (DotNum > 0 and near_an_edge(dot)):
            return None
        for frame in self.still_frames(*dot, DotNum, radius):
            if frame.picture == picture:
                return frame.phase
        return None


def near_an_edge(dot):
    """Whether a dot shown there may have just wrapped around: from the left or top edge it comes
    in a move away from the far edge; at the right or bottom edge a move stops at the bound,
    which wraps to 0."""
    return any(at == 0 or at >= bound - LONGEST_MOVE for at, bound in zip(dot, FIELD))


def frames_between(from_phase, to_phase):
    """Frames from one phase to a later one, counted modulo a full turn."""
    return (to_phase - from_phase) % 360 // 3
