"""What the end-to-end scripts of the built client share: an X server of their own (Xvfb),
checks that record a failure and let the case go on, polling waits, and the case runner
(a case that raises is that case's failure; the others still run)."""
import os
import random
import shutil
import subprocess
import time

SKIP = 77
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def wait_for(predicate, timeout=60.0, what="condition", step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise TimeoutError("timed out after %.0f s waiting for %s" % (timeout, what))


def open_by_press(display, press, name, what, timeout=120.0, per_press=10.0):
    """Presses (a callable) until a visible window whose name matches `name` shows, giving each
    press `per_press` seconds, and activates it; returns the window. A window that opens only
    once the client is ready needs more than one press, but a press while the window is still
    on its way (a loaded machine) would raise the window pressed in over it."""
    deadline = time.monotonic() + timeout
    while True:
        press()
        try:
            found = wait_for(lambda: (windows(display, "--name", name) or [None])[0],
                             min(per_press, max(deadline - time.monotonic(), 0.1)), what, step=0.2)
        except TimeoutError:
            if time.monotonic() >= deadline:
                raise TimeoutError("timed out after %.0f s waiting for %s" % (timeout, what))
            continue
        xdo(display, "windowactivate", "--sync", found)
        return found


def private_user_folders(env, work):
    """env with the user's configuration, data and cache folders inside work. The client keeps
    its secret key and stored logins in the configuration folder ($XDG_CONFIG_HOME/Moravel):
    clients of tests side by side would share them (and race to make the key), and a test would
    leave them in the user's own home."""
    for variable, name in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache")):
        path = os.path.join(work, "user", name)
        os.makedirs(path, exist_ok=True)
        env[variable] = path
    return env


def print_stacks(pid):
    """Prints the threads' stacks of a process that seems stuck (when gdb is at hand)."""
    if not shutil.which("gdb"):
        return
    try:
        stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt 16"],
                                capture_output=True, text=True, timeout=120).stdout
    except subprocess.TimeoutExpired:
        stacks = "(gdb did not answer)"
    print("-- threads of pid %d:\n%s" % (pid, stacks[-8000:]), flush=True)


def wait_main_window(env, client, output_path, timeout=90.0):
    """Waits for the client's first named window on the display of env. A client that ends
    first, or one still without a window at the time-out, fails the wait with the end of its
    output (and, when gdb is at hand, its threads' stacks), so a rare start-up fault can be read
    from the test's log alone."""
    def shown():
        if client.poll() is not None:
            return "ended"
        return subprocess.run(["xdotool", "search", "--name", "."], env=env,
                              capture_output=True).returncode == 0
    try:
        state = wait_for(shown, timeout, "the main window", 0.1)
    except TimeoutError:
        state = "no window after %.0f s" % timeout
    if state is True:
        return
    if state == "ended":
        state = "the client ended (exit code %s) before it showed a window" % client.returncode
    else:
        print_stacks(client.pid)
    try:
        with open(output_path, errors="replace") as f:
            tail = f.read()[-4000:]
    except OSError as e:
        tail = str(e)
    print("-- end of the client's output:\n" + tail, flush=True)
    raise TimeoutError(state)


def missing_tool(tools):
    """The first of the programs not installed (printed as the reason to skip), or None."""
    for tool in tools:
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return tool
    return None


class Display:
    """An Xvfb server of our own (a crashed client's supervisor keeps its display), as a
    context manager; its name is the DISPLAY value. It never resets: by default an X server
    resets when its last client leaves and drops the connections that arrive meanwhile, so a
    client started just as a polling xdotool left could not connect (Qt then aborts)."""

    # Tries before giving up: a server whose display number is taken ends at once.
    ATTEMPTS = 40

    def __init__(self, width=1280, height=1024):
        self.width, self.height = width, height
        # The number is picked here, at random: -displayfd alone takes the lowest number whose
        # sockets are free, and sockets belong to the network namespace, so servers of tests in
        # namespaces of their own would all take :0 and race for the one lock file /tmp/.X0-lock.
        # A server that finds its number taken (socket or lock file) exits and another is tried.
        picker = random.Random()
        codes = []
        for _ in range(self.ATTEMPTS):
            number = picker.randrange(100, 30000)
            r, w = os.pipe()
            self.proc = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(w),
                                          "-screen", "0", "%dx%dx24" % (width, height),
                                          "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(w)
            ready = b""
            while not ready.endswith(b"\n"):
                chunk = os.read(r, 16)
                if not chunk:
                    break
                ready += chunk
            os.close(r)
            if ready.strip().isdigit():
                self.name = ":" + ready.decode().strip()
                return
            self.proc.kill()
            self.proc.wait()
            codes.append(self.proc.returncode)
        raise RuntimeError("Xvfb did not start in %d tries (exit codes %s)" % (self.ATTEMPTS, codes))

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=30)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def xdo(display, *args, check=False, timeout=30):
    """xdotool on the display; its standard output. With check, a call that fails raises."""
    return subprocess.run(["xdotool", *map(str, args)], env=dict(os.environ, DISPLAY=display.name),
                          capture_output=True, text=True, timeout=timeout, check=check).stdout


def pointer(display):
    """Where the pointer is on the screen: (x, y)."""
    values = dict(field.split(":", 1) for field in xdo(display, "getmouselocation", check=True).split())
    return int(values["x"]), int(values["y"])


def move_to(display, x, y):
    """Moves the pointer to (x, y) and returns once the X server has it there: the events that
    follow (a click) reach the window after the motion. A --sync move waits for the pointer to
    leave where it was, so one to where it already is (or to the screen's edge it is pinned
    to) would never return: such a move is left out."""
    x, y = int(x), int(y)
    width, height = getattr(display, "width", None), getattr(display, "height", None)
    target = (min(max(x, 0), width - 1) if width else x, min(max(y, 0), height - 1) if height else y)
    if pointer(display) != target:
        xdo(display, "mousemove", "--sync", x, y, check=True)


def click(display, x, y, settle=0.2):
    """A left click at (x, y) on the screen once the pointer is there (a synced move). `settle`
    is accepted for the callers and no longer pauses: what a click should show is waited for
    by the caller."""
    move_to(display, x, y)
    xdo(display, "click", 1, check=True)


def windows(display, *query):
    """The visible windows xdotool's search finds."""
    return [w for w in xdo(display, "search", "--onlyvisible", *query).split() if w]


def geometry(display, window):
    """A window's x, y, width and height."""
    values = dict(line.split("=", 1) for line in xdo(display, "getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def wait_covering(display, timeout=120.0, margin=(50, 100)):
    """Waits until a visible window covers the display but for `margin` (the client's main
    window maximised); its id. Clicks at screen positions land where a script expects only
    then."""
    def covering():
        for window in windows(display, "--name", "."):
            try:
                _, _, width, height = geometry(display, window)
            except (KeyError, ValueError):
                continue  # gone meanwhile
            if width >= display.width - margin[0] and height >= display.height - margin[1]:
                return window
        return None
    return wait_for(covering, timeout, "a window covering the %dx%d screen" % (display.width, display.height), 0.2)


def region(display, crop):
    """The screen's region (x, y, width, height) in grey, one byte a pixel."""
    x, y, width, height = crop
    return subprocess.run(["import", "-display", display.name, "-window", "root", "-crop",
                           "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8", "gray:-"],
                          capture_output=True, check=True, timeout=60).stdout


def wait_tab_current(display, tab, timeout=30.0, what="the tab current"):
    """Waits until the client's title-bar tab whose label is at `tab` (x, y) is drawn as the
    current one: light at its left edge (70 pixels left of the label, row 42), where the other
    tabs are dark."""
    wait_for(lambda: region(display, (tab[0] - 70, 42, 1, 1))[0] > 200, timeout, what, 0.1)


def spread(pixels):
    """Standard deviation of grey bytes: text or a picture varies, an empty area does not."""
    if not pixels:
        return 0.0
    mean = sum(pixels) / len(pixels)
    return (sum((p - mean) ** 2 for p in pixels) / len(pixels)) ** 0.5


def wait_still(display, crop, timeout=60.0, what="the screen", tolerance=0):
    """Waits until two looks in a row at the region (x, y, width, height) find it alike: what a
    click or key changed there is drawn. TOLERANCE pixels may differ between the looks: a
    region holding a text field's blinking cursor is never alike on a loaded machine, where
    the looks come at the pace of the blink."""
    last = []

    def alike(a, b):
        if len(a) != len(b):
            return False
        if a == b:
            return True
        return tolerance > 0 and sum(x != y for x, y in zip(a, b)) <= tolerance

    def still():
        pixels = region(display, crop)
        same = bool(last) and alike(last[0], pixels)
        last[:] = [pixels]
        return same
    wait_for(still, timeout, what + " to settle", 0.3)


def wait_changed(display, crop, before, timeout=60.0, what="the screen"):
    """Waits until the region (x, y, width, height) no longer holds `before` (its pixels as
    region() read them earlier): what a click or key was to change there is drawn."""
    wait_for(lambda: region(display, crop) != before, timeout, what, 0.2)


def wait_redrawn(display, crop, before, timeout=60.0, what="the screen", tolerance=0):
    """wait_changed, then wait_still: the region shows its new look whole."""
    wait_changed(display, crop, before, timeout, what)
    wait_still(display, crop, timeout, what, tolerance)


def wait_drawn(display, crop, timeout=60.0, what="the window", tolerance=0, least_spread=8.0):
    """Waits until the region shows something (its greys vary, as text or a picture do; a
    window mapped but not painted yet is one flat colour) and two looks in a row find it
    alike."""
    def shown():
        return spread(region(display, crop)) > least_spread
    wait_for(shown, timeout, what, 0.2)
    wait_still(display, crop, timeout, what, tolerance)


def click_drawn(display, x, y, crop, what, timeout=60.0, tolerance=0):
    """A left click at (x, y) whose effect shows in the region crop: waits until the region
    changed and settled. The region is read once the pointer is there and what its arrival
    drew (a hovered button) has settled, so the change waited for is the click's."""
    move_to(display, x, y)
    wait_still(display, crop, timeout, what + ": the pointer's arrival", tolerance)
    before = region(display, crop)
    xdo(display, "click", 1, check=True)
    wait_redrawn(display, crop, before, timeout, what, tolerance)


def dialogs(display, size, name="^Dialog$"):
    """(x, y) of the visible windows of that name and size (width, height)."""
    found = []
    for window in windows(display, "--name", name):
        x, y, width, height = geometry(display, window)
        if (width, height) == size:
            found.append((x, y))
    return found


def screenshot(display, folder, name):
    """The whole screen as folder/name.png; its path."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".png")
    subprocess.run(["import", "-display", display.name, "-window", "root", path], check=True, timeout=60)
    print("screenshot: " + path, flush=True)
    return path


def grab(display, folder=None, name=None, crop=None):
    """The whole screen as an H x W x 3 array (numpy), cut to crop (x, y, width, height) when
    given; saved as folder/name.png when named."""
    import numpy
    ppm = subprocess.run(["import", "-display", display.name, "-window", "root", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True, timeout=60).stdout
    # P6 header: magic, width, height, maximum, then the samples.
    fields = ppm.split(maxsplit=4)
    w, h = int(fields[1]), int(fields[2])
    image = numpy.frombuffer(fields[4][:w * h * 3], dtype=numpy.uint8).reshape(h, w, 3)
    if crop:
        x, y, cw, ch = crop
        image = image[y:y + ch, x:x + cw]
    if name:
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name + ".png")
        out = b"P6 %d %d 255\n" % (image.shape[1], image.shape[0]) + numpy.ascontiguousarray(image).tobytes()
        subprocess.run(["convert", "ppm:-", path], input=out, check=True, timeout=60)
        print("screenshot: " + path, flush=True)
    return image


def run_cases(cases, names):
    """Runs the named cases (every case, in order, when none is named) and returns the exit
    code: 0 when every check held, 1 otherwise."""
    for name in names or list(cases):
        print("== " + name, flush=True)
        try:
            cases[name]()
        except Exception as e:  # a timeout in one case is that case's failure
            FAILURES.append("%s: %s: %s" % (name, type(e).__name__, e))
            print("FAIL: %s: %s" % (name, e), flush=True)
    if FAILURES:
        print("\n%d failure(s)" % len(FAILURES))
        return 1
    print("all passed")
    return 0


def run_cases_with(tools, cases, names):
    """SKIP (the reason printed) when one of the programs is not installed, else
    run_cases(cases, names)."""
    if missing_tool(tools):
        return SKIP
    return run_cases(cases, names)


def verdict(work):
    """The exit code of a script whose checks are done: 0 when every check held, and its work
    folder is removed; 1 otherwise, the folder kept for a look and named."""
    if FAILURES:
        print("%d failure(s); the client's folder and the peers' output stay in %s" % (len(FAILURES), work))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("all passed")
    return 0
