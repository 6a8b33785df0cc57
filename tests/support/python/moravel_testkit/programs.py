"""The processes of one client run, found by the application folder (MORAVEL_APP_DIR) in
their environment: the client and its crash supervisor, which is the same program started
with --crash-supervisor."""
import os


def program_processes(app_dir, supervisor=True, program=None):
    """Live processes running with app_dir, oldest number first; without the supervisor when
    supervisor is False, and only those whose executable is program when it is given."""
    needle = ("MORAVEL_APP_DIR=" + app_dir).encode()
    program = os.path.realpath(program) if program else None
    found = []
    for pid in sorted((p for p in os.listdir("/proc") if p.isdigit()), key=int):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
            with open("/proc/%s/stat" % pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                args = f.read().split(b"\0")
            exe = os.readlink("/proc/%s/exe" % pid) if program else None
        except OSError:
            continue
        if needle not in env or state == "Z":
            continue
        if not supervisor and b"--crash-supervisor" in args:
            continue
        if program and os.path.realpath(exe) != program:
            continue
        found.append(int(pid))
    return found
