"""Pictures of the game as the tests compare them: a white field with the pixels that are not
white as runs of one colour along a row, (row, column, length, 0xRRGGBB), row by row. A frame
of the game is mostly white: so the oracle prints them, and so a window is read."""
import math

import numpy

WHITE, BLACK, RED = 0xFFFFFF, 0x000000, 0xFF0000


class Picture:
    def __init__(self, width, height, runs):
        self.width = width
        self.height = height
        self.runs = tuple(runs)

    def __eq__(self, other):
        return (self.width, self.height, self.runs) == (other.width, other.height, other.runs)

    def __hash__(self):
        return hash(self.runs)

    def __repr__(self):
        return f'Picture({self.width}x{self.height}, red at {self.find(RED)}, ' \
               f'{len(self.runs)} runs)'

    def find(self, colour):
        """The top-left pixel of the colour, as (x, y), scanning row by row; None if none."""
        return next(((column, row) for row, column, _, shown in self.runs if shown == colour),
                    None)

    def farthest(self, colour, origin):
        """The greatest distance of a pixel of the colour from the point."""
        return max((math.hypot(column + end - origin[0], row - origin[1])
                    for row, column, length, shown in self.runs if shown == colour
                    for end in (0, length - 1)), default=0)


def from_rgb(pixels):
    """A picture from an array of 0xRRGGBB values, one row of the array a row of the picture."""
    height, width = pixels.shape
    runs = []
    for row in numpy.flatnonzero((pixels != WHITE).any(axis=1)):
        line = pixels[row]
        starts = numpy.flatnonzero(numpy.diff(line, prepend=-1))
        lengths = numpy.diff(starts, append=width)
        runs += [(int(row), int(start), int(length), int(line[start]))
                 for start, length in zip(starts, lengths) if line[start] != WHITE]
    return Picture(width, height, runs)


def pixels_of(data, width, height, channels, order):
    """An array of 0xRRGGBB values from raw pixel bytes, `channels` bytes a pixel, its red, green
    and blue at the offsets that `order` gives."""
    bytes_ = numpy.frombuffer(data, numpy.uint8)[:width * height * channels]
    bytes_ = bytes_.reshape(height, width, channels).astype(numpy.uint32)
    red, green, blue = order
    return bytes_[..., red] << 16 | bytes_[..., green] << 8 | bytes_[..., blue]


def pixels_of_ppm(ppm):
    """The pixels of a picture in the PPM format (P6, 8 bits a channel), as grim writes it; None
    if it is none."""
    fields = ppm.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b'P6' or fields[3] != b'255':
        return None
    return pixels_of(fields[4], int(fields[1]), int(fields[2]), 3, (0, 1, 2))


def parse_runs(words):
    """Runs as the oracle prints them: ROW,COLUMN,LENGTH,RRGGBB."""
    runs = []
    for word in words:
        row, column, length, colour = word.split(',')
        runs.append((int(row), int(column), int(length), int(colour, 16)))
    return runs


def sharp_blocks(pixels, scale):
    """For an array of a picture shown `scale` times as large: the picture, if each of its
    pixels is a sharp scale x scale block of one colour, else how many are not."""
    height, width = pixels.shape[0] // scale, pixels.shape[1] // scale
    blocks = pixels[:height * scale, :width * scale].reshape(height, scale, width, scale)
    corner = blocks[:, :1, :, :1]
    blurred = int((blocks != corner).any(axis=(1, 3)).sum())
    return blurred, from_rgb(blocks[:, 0, :, 0])
