"""Helpers of the tests' Python scripts: the Xvfb harness of the end-to-end scripts
(xvfb_harness), scripts/demo on a display of their own (demo), what a camera simulator
recorded (camsim_record), two network namespaces and the programs started in them (peers),
the client's processes (programs) and a MariaDB server of their own (mariadb). The test
registration puts this folder's parent on PYTHONPATH."""
