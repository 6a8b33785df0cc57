"""python3 -m moravel_testkit.xvfb_run WIDTHxHEIGHT COMMAND [ARGS...]: runs the command with
DISPLAY on an Xvfb of its own and ends with the command's exit code. The server picks a free
display itself (-displayfd), so runs side by side never take the same one, as two
`xvfb-run -a` probing the lock files at the same moment can."""
import os
import signal
import subprocess
import sys

from moravel_testkit.xvfb_harness import Display


def main(argv):
    if len(argv) < 3:
        print("usage: xvfb_run WIDTHxHEIGHT COMMAND [ARGS...]", file=sys.stderr)
        return 2
    width, height = (int(v) for v in argv[1].split("x"))
    with Display(width, height) as display:
        proc = subprocess.Popen(argv[2:], env=dict(os.environ, DISPLAY=display.name))
        # ctest ends a test that overran with SIGTERM first: the command goes with it.
        signal.signal(signal.SIGTERM, lambda *_: proc.terminate())
        code = proc.wait()
    return 128 - code if code < 0 else code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
