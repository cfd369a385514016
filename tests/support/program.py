"""The program under test as a process, as a user starts it: answers on its standard input (a
pipe, or a terminal of its own), its output and errors readable at any time, its exit status."""
import re
import shlex
import subprocess
import threading

from servers import environment_with, wait_until

PATIENCE = 60  # seconds: only a program that hangs reaches the end of a wait


class Process:
    """A program started with changes to this process's environment (a value of None removes the
    variable) and a standard input, kept open for more where asked. What it writes is gathered
    from pipes as it comes."""

    def __init__(self, argv, environment, input_text='', keep_input_open=False):
        self.process = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=environment_with(environment))
        self.written = [bytearray(), bytearray()]
        self.readers = [threading.Thread(target=self.gather, args=(pipe, into), daemon=True)
                        for pipe, into in zip((self.process.stdout, self.process.stderr),
                                              self.written)]
        for reader in self.readers:
            reader.start()
        self.type(input_text)
        if not keep_input_open:
            self.process.stdin.close()

    @staticmethod
    def gather(pipe, into):
        for chunk in iter(lambda: pipe.read1(65536), b''):
            into += chunk

    def type(self, text):
        """More of its standard input; the program may have stopped reading."""
        try:
            self.process.stdin.write(text.encode())
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    def output_bytes(self):
        return bytes(self.written[0])

    def errors_bytes(self):
        return bytes(self.written[1])

    def output(self):
        return self.output_bytes().decode(errors='replace')

    def errors(self):
        return self.errors_bytes().decode(errors='replace')

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=PATIENCE):
        """The exit status, or minus the signal that ended it; None if it still runs. Once it
        has ended, all it wrote has been gathered."""
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        for reader in self.readers:
            reader.join(timeout)
        return status

    def send_signal(self, number):
        if self.running():
            self.process.send_signal(number)

    def end(self):
        """Ends it at once if it still runs."""
        if self.running():
            self.process.kill()
        self.wait()
        for pipe in (self.process.stdin, self.process.stdout, self.process.stderr):
            pipe.close()


class Program:
    """How a row starts the desktop program: its command (through an emulator or Wine where the
    row has one) and what the row adds to its environment. Every run it starts ends with it."""

    def __init__(self, command, environment):
        self.command = command
        self.environment = environment
        self.runs = []

    def started(self, argv, environment, input_text, keep_input_open):
        run = Process(argv, {**self.environment, **environment}, input_text, keep_input_open)
        self.runs.append(run)
        return run

    def start(self, environment, input_text, arguments=(), keep_input_open=False):
        return self.started(self.command + list(arguments), environment, input_text,
                            keep_input_open)

    def start_on_terminal(self, environment):
        """The program on a terminal of its own, as from a console: `script` gives it one, what
        is typed goes to that terminal, and its output is what the terminal shows, control
        sequences included. The shell that script runs hands the terminal over (exec): one that
        stayed to wait, as dash does, would end on the Ctrl+C meant for the program."""
        return self.started(['script', '--quiet', '--flush', '--return', '--command',
                             'exec ' + shlex.join(self.command), '/dev/null'],
                            {**environment, 'SHELL': '/bin/sh'}, '', True)

    def end(self):
        for run in self.runs:
            run.end()


def output_ends_with(run, text, timeout=PATIENCE):
    """Whether, within the time, the run's output ends with the text."""
    return wait_until(lambda: run.output().endswith(text), timeout)


def shown_on_terminal(output):
    """What a terminal shows of its output: without control sequences and carriage returns."""
    return re.sub(r'\x1b\[[0-9;?]*[A-Za-z]|\r', '', output)
