"""mariadbd in a temporary folder on 127.0.0.1 at a free port, for the scripts that point the
built client at a database of the other system."""
import os
import shutil
import socket
import subprocess
import tempfile

from moravel_testkit.xvfb_harness import wait_for


class MariaDb:
    """mariadbd in a temporary folder on 127.0.0.1 at a free port, and its socket for the CLI."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="wim-mariadb-")
        tmp = os.path.join(self.dir, "tmp")
        os.makedirs(tmp)
        user = "root" if os.geteuid() == 0 else os.environ.get("USER", "")
        subprocess.run(["mariadb-install-db", "--no-defaults", "--datadir=" + self.dir + "/data",
                        "--auth-root-authentication-method=normal", "--skip-test-db", "--tmpdir=" + tmp,
                        "--user=" + user], check=True, capture_output=True, timeout=300)
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.port = probe.getsockname()[1]
        probe.close()
        self.socket = os.path.join(self.dir, "mysqld.sock")
        args = ["setpriv", "--pdeathsig", "KILL", "/usr/sbin/mariadbd", "--no-defaults", "--datadir=" + self.dir + "/data",
                "--socket=" + self.socket, "--bind-address=127.0.0.1", "--port=%d" % self.port, "--skip-name-resolve",
                "--pid-file=" + self.dir + "/mysqld.pid", "--log-error=" + self.dir + "/error.log", "--tmpdir=" + tmp,
                "--skip-log-bin", "--innodb-buffer-pool-size=64M"]
        if os.geteuid() == 0:
            args.append("--user=root")
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     env=dict(os.environ, TMPDIR=tmp))
        wait_for(lambda: self.sql("select 1", check_ok=False) is not None, timeout=120, what="mariadbd answering",
                 step=0.2)

    def sql(self, statements, database=None, check_ok=True):
        args = ["mariadb", "--no-defaults", "-uroot", "--socket=" + self.socket, "--batch", "--skip-column-names"]
        if database:
            args.append(database)
        r = subprocess.run(args + ["-e", statements], capture_output=True, text=True, timeout=120)
        if r.returncode != 0:
            if check_ok:
                raise RuntimeError(r.stderr)
            return None
        return r.stdout.strip()

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
