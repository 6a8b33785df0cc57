"""Helpers of the tests' Python scripts: the Xvfb harness of the end-to-end scripts
(xvfb_harness) and a MariaDB server of their own (mariadb). The test registration puts this
folder's parent on PYTHONPATH."""
