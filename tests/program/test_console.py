"""The program run as a user runs it from a console: answers piped to its standard input or typed
on a terminal of its own, on SDL's dummy video driver, ended by the signals a console sends. The
console's cases hold for the Linux program and, under Wine, the Windows one (Ctrl+C reaches a
Windows program under Wine as SIGINT); posix-console what only POSIX signals do; the end of the
input holds in the browsers too."""
import signal

import pytest

from program import PATIENCE, output_ends_with, shown_on_terminal
from servers import wait_until
from texts import (ASK_DOT_COUNT, ASK_INERTIA, ASK_POSITION, END_OF_INPUT, GUIDE_AND_PROMPTS,
                   HELP_MOVE, HELP_RADIUS, HELP_SPEED, INVALID_X, KEY_GUIDE, RESET_X,
                   VIDEO_INIT_FAILED, X_CORRECTED, Y_CORRECTED)

HEADLESS = {'SDL_VIDEODRIVER': 'dummy', 'LC_ALL': 'C.UTF-8'}
# As a user meets it, with no video driver named: SDL 1.2's own runtime would otherwise settle
# on drawing letters into the terminal.
NO_DISPLAY = {'DISPLAY': None, 'WAYLAND_DISPLAY': None, 'SDL_VIDEODRIVER': None,
              'LC_ALL': 'C.UTF-8'}


def in_frame_loop(run, correction):
    """Whether the program reaches its frame loop, and so catches the stop requests: the lines
    that correct an invalid start position come once the window is open. Every run that is to
    be stopped starts off the field for that reason."""
    return output_ends_with(run, correction)


def ends_cleanly(run):
    status = run.wait()
    assert (status, run.errors()) == (0, '')


def run_until_ctrl_c(program, environment, typed, correction):
    run = program.start(environment, typed)
    assert in_frame_loop(run, correction), f'output: {run.output()}\nerrors: {run.errors()}'
    run.send_signal(signal.SIGINT)
    ends_cleanly(run)
    return run


@pytest.mark.console
def test_ctrl_c_ends_a_running_program_with_status_zero(program, row):
    run = program.start(HEADLESS, '1 900 n 0', ['ignored', '--arguments'])
    assert in_frame_loop(run, Y_CORRECTED), run.errors()
    run.send_signal(signal.SIGINT)
    ends_cleanly(run)


def shown_prompt(prompt):
    """A prompt as a terminal shows it: its last blank may be drawn by moving the cursor."""
    return prompt[:-1]


def shows(terminal, text, timeout):
    """Whether the terminal shows the text within the time."""
    return bool(wait_until(lambda: text in shown_on_terminal(terminal.output()) or
                           not terminal.running(), timeout)) and \
        text in shown_on_terminal(terminal.output())


def answer(terminal, typed, following):
    """Types an answer and presses Enter until the terminal shows what follows it. Wine's
    console takes the terminal over only once the program reads from it, and an Enter that the
    terminal turned into a line feed before that is no Enter to it. Another Enter costs
    nothing: the dialogue passes over blank lines."""
    terminal.type(typed)
    wait_until(lambda: terminal.type('\r') or shows(terminal, following, 1), PATIENCE, 0)
    assert following in shown_on_terminal(terminal.output()), \
        f'the terminal does not show: {following}\nit shows:\n{terminal.output()}'


@pytest.mark.console
def test_a_terminal_shows_the_korean_texts_and_ctrl_c_ends_the_run(program, row):
    """In C.UTF-8 a Windows console has code page 437, on which the texts' UTF-8 bytes would
    show as other letters: they must reach it as UTF-16. Each answer is typed once its prompt
    shows."""
    terminal = program.start_on_terminal(HEADLESS)
    assert shows(terminal, shown_prompt(ASK_POSITION), PATIENCE), terminal.output()
    answer(terminal, '793 0', shown_prompt(ASK_INERTIA))
    answer(terminal, 'n', shown_prompt(ASK_DOT_COUNT))
    answer(terminal, '0', RESET_X)
    terminal.type('\x03')
    assert terminal.wait() == 0
    for line in (HELP_MOVE, HELP_SPEED, HELP_RADIUS, INVALID_X):
        assert line + '\n' in shown_on_terminal(terminal.output())


@pytest.mark.console
def test_writes_the_guide_and_prompts_in_utf8_on_a_utf8_console(program, row):
    run = run_until_ctrl_c(program, HEADLESS, '793 0\nn\n0\n', X_CORRECTED)
    assert run.output() == GUIDE_AND_PROMPTS + X_CORRECTED


@pytest.mark.console
@pytest.mark.parametrize('locale', ['ko_KR.CP949', 'ko_KR.EUC-KR'])
def test_korean_code_page_consoles_get_every_text_in_cp949(program, row, korean_locales, locale):
    environment = {'SDL_VIDEODRIVER': 'dummy', 'LC_ALL': locale}
    corrected = program.start(environment, '793 0\nn\n0\n')
    wanted = (GUIDE_AND_PROMPTS + X_CORRECTED).encode('cp949')
    assert wait_until(lambda: corrected.output_bytes() == wanted, PATIENCE), \
        corrected.output_bytes()
    corrected.send_signal(signal.SIGINT)
    ends_cleanly(corrected)

    ended = program.start(environment, '')
    assert ended.wait() == 1
    assert ended.output_bytes() == (KEY_GUIDE + ASK_POSITION + '\n').encode('cp949')
    assert ended.errors_bytes() == (END_OF_INPUT + '\n').encode('cp949')


@pytest.mark.console
@pytest.mark.parametrize('typed', [
    '100,900\nn\n0\n', '100, 900\nn\n0\n', 'yes\n100 900\nyes\n3\n',
    'abc\n100 900\nq1n\nabc\n13\n-1\n12\n', '99999999999 5\n100 900\nn\n99999999999\n4\n'])
def test_typed_answers_that_need_re_reading_still_start_the_run(program, row, typed):
    # Each start is (100, 900): only y is corrected, so x and y were both read as typed.
    run = run_until_ctrl_c(program, HEADLESS, typed, Y_CORRECTED)
    assert INVALID_X not in run.output()


@pytest.mark.end_of_input
@pytest.mark.parametrize('typed', ['', '100', '100 200\n', '1 2\nq\n', '1 2\ny\n13\n',
                                   '1 2\nyes\n', 'abc'])
def test_end_of_input_during_the_dialogue_ends_with_status_one(program, row, typed):
    run = program.start(HEADLESS, typed)
    assert run.wait() == 1
    assert run.errors() == END_OF_INPUT + '\n'


@pytest.mark.console
def test_no_display_ends_with_a_clear_line_and_status_one(program, row):
    run = program.start(NO_DISPLAY, '100 200\nn\n0\n')
    assert run.wait() == 1
    assert run.output() == GUIDE_AND_PROMPTS, "standard output is the dialogue's alone"
    # The libraries under the SDL2-based runtime may have their say first (Wayland's client
    # library on its missing runtime folder): the program's line is the last.
    errors = run.errors()
    assert errors.endswith('\n')
    line = errors.splitlines()[-1]
    assert line.startswith(VIDEO_INIT_FAILED), errors
    assert len(line) > len(VIDEO_INIT_FAILED), 'the reason follows'


@pytest.mark.console
@pytest.mark.parametrize('typed', ['900 -2147483648\nn\n12\n', '-1 2147483647\ny\n12\n',
                                   '-5 -2147483600\nn\n12\n'])
def test_starts_at_the_32_bit_limits_run_clean(program, row, typed):
    run_until_ctrl_c(program, HEADLESS, typed, X_CORRECTED)


@pytest.mark.posix_console
def test_sigterm_ends_a_running_program_with_status_zero(program, row):
    run = program.start(HEADLESS, '100 900\ny\n12\n')
    assert in_frame_loop(run, Y_CORRECTED), run.errors()
    run.send_signal(signal.SIGTERM)
    ends_cleanly(run)


@pytest.mark.posix_console
def test_no_display_leaves_the_terminal_as_it_was(program, row):
    """The same over ssh, on a terminal: it shows the dialogue and the line, and nothing takes
    the terminal over (its title, the alternate screen, mouse reporting), not even for a
    moment."""
    terminal = program.start_on_terminal({**NO_DISPLAY, 'TERM': 'xterm'})
    assert shows(terminal, shown_prompt(ASK_POSITION), PATIENCE), terminal.output()
    answer(terminal, '100 200', shown_prompt(ASK_INERTIA))
    answer(terminal, 'n', shown_prompt(ASK_DOT_COUNT))
    answer(terminal, '0', VIDEO_INIT_FAILED)
    assert terminal.wait() == 1
    assert '\x1b' not in terminal.output(), 'control sequences on the terminal'


@pytest.mark.posix_console
def test_signals_keep_their_default_during_the_dialogue(program, row):
    run = program.start(HEADLESS, '100 200\n', keep_input_open=True)
    assert output_ends_with(run, ASK_INERTIA), 'the dialogue did not ask the second question'
    run.send_signal(signal.SIGTERM)
    assert run.wait(5) == -signal.SIGTERM
