#!/usr/bin/python3
"""Measures the web page in headless Chromium, from outside the program: the page is opened as
the browser tests open it, the answers typed (12 dots, no keys held), and the canvas's drawing
calls timed. Each frame begins by filling the whole of the page's canvas; the time between those
fills is the frame period, and the first one after the third answer's Enter is the first frame.
CPU is the user and system time of the browser's processes over the run, after a second of
start-up.
Usage: browser_bench.py PAGE_FOLDER SECONDS. Prints one line: median and 95th percentile of the
frame period (ms), frames measured, the browser's CPU (% of one core), and the time from the
third answer to the first frame (ms)."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'harness'))
from browsers import Chromium, typing  # noqa: E402
from measure import group_ticks, percent_of_core, periods_summary  # noqa: E402

# Time stamps of the Enter keys and of the fills of the whole field, from before the first
# answer on.
TIMING = '''
window.benchTimes = {enter: [], frames: []};
addEventListener('keydown', (event) => {
  if (event.key === 'Enter') benchTimes.enter.push(performance.now());
}, true);
const fillRect = CanvasRenderingContext2D.prototype.fillRect;
CanvasRenderingContext2D.prototype.fillRect = function(x, y, width, height) {
  if (this.canvas.id === 'canvas' && x === 0 && y === 0 && width === this.canvas.width &&
      height === this.canvas.height) {
    benchTimes.frames.push(performance.now());
  }
  return fillRect.call(this, x, y, width, height);
};
'''


def browser_ticks(browser):
    """Clock ticks of every Chromium process so far: of the process group of its driver."""
    return group_ticks(browser.service.process.pid,
                       lambda name: name.startswith('chrom') and name != 'chromedriver')


def main():
    folder, seconds = sys.argv[1], float(sys.argv[2])
    browser = Chromium()
    try:
        browser.open('file://' + folder + '/index.html')
        browser.run(TIMING)
        browser.keys(typing('400 300\nn\n12\n'))
        time.sleep(1)
        before, started = browser_ticks(browser), time.monotonic()
        time.sleep(seconds)
        ticks, elapsed = browser_ticks(browser) - before, time.monotonic() - started
        enter, frames = browser.run('return [benchTimes.enter, benchTimes.frames]')
    finally:
        browser.quit()
    # The frames of the measured run: those a second after the first on.
    periods = [later - earlier for earlier, later in zip(frames, frames[1:])
               if earlier >= frames[0] + 1000]
    median, p95, count = periods_summary(periods)
    print(f'{median:.2f} {p95:.2f} {count} {percent_of_core(ticks, elapsed):.2f} '
          f'{frames[0] - enter[2]:.1f}')


if __name__ == '__main__':
    main()
